#pragma once
// The car-runner bot. It plays "Game3Level" with one finger: hold to drive,
// let go to wait. It watches the track as a player does (where the car is,
// how fast it goes, where each spinning contact box will be) and lets go
// whenever holding on would bring the car into a contact box.
#include <cstdint>
#include <string>

#include "engine/math/math.h"

namespace mh {

class Harness;

struct RunnerBotTrack {
    std::uint64_t seed = 0;
    bool won = false;       // reached the finish without touching a contact box
    bool finished = false;  // reached the finish
    int contactBoxes = 0;   // contact boxes touched
    int coins = 0;
    int tiles = 0;
    int releases = 0;    // times the finger came off
    int falls = 0;       // put back after falling off
    int turnedRound = 0; // put back after facing backwards
    int otherRespawns = 0;
    double seconds = 0;  // game time from the load to the finish
    std::string problem;
};

// Seeds the random numbers, loads "Game3Level" and plays it to the finish.
RunnerBotTrack playRunnerTrack(Harness& h, std::uint64_t seed);

// `minihaul bot runner`: seeds 1-50 with --all (or no option), one seed with --level N.
int runRunnerBot(int level, Vec2 screen);

}  // namespace mh
