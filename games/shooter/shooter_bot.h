#pragma once
// The space-shooter bot. It plays "Game2_SpaceShooter" the way a player
// does: a tap on the start prompt, a finger held on the fire button, the
// on-screen stick for steering. It reads the scene to see where each hazard
// will cross the ship's line and steers for the gap that also lines it up
// under something to shoot. Once it has lived through the waves it was asked
// to, it flies into a hazard, waits for the restart panel and presses Restart.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/input/input.h"
#include "engine/math/math.h"

namespace mh {

struct ShooterBotRun {
    std::uint64_t seed = 0;
    int recordBefore = 0;   // "HighScoreGame2" before the run
    int score = 0;          // the run's score as the controller kept it
    int recordAfter = 0;    // "HighScoreGame2" after the run
    int wavesSurvived = 0;  // whole waves finished before the ship died
    bool died = false;
    bool panelShown = false;    // the restart panel came up
    std::string panelText;      // its high-score label
    bool restarted = false;     // the Restart press reloaded the scene
    bool advertShown = false;   // the press's advert was requested and shown
    double seconds = 0;         // game time from the tap to the ship's death
    std::vector<double> waveStarts;  // game time from the tap at which each wave began
    std::string problem;
};

// Seeds the random numbers, loads the scene into a fresh headless game with
// "HighScoreGame2" = recordBefore, and plays one run to the restart press
// on a screen of `screen` pixels.
ShooterBotRun playShooterRun(std::uint64_t seed, int recordBefore, int wavesToSurvive,
                             Vec2 screen = Input::defaultScreenSize());

// The newcomer who never steers: a tap on the prompt, then, with `holdFire`,
// the finger held on FIRE, the ship left in the middle; played until the
// ship dies or `seconds` of game time have passed (the run's end is not
// waited for). Its score is the score when the ship died.
ShooterBotRun playShooterStandingStill(std::uint64_t seed, bool holdFire, double seconds);

// `minihaul bot shooter`: seeds 1-20 with --all (or no option), one seed with
// --level N. Each seed is played twice from the same start: the first run
// must beat a record of 0 and store its score, the replay must tie it and
// leave it unchanged.
int runShooterBot(int level, Vec2 screen);

}  // namespace mh
