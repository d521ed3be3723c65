#pragma once
// The level-fairness kit: what the idle and naive players of every game
// share. A game's NAME_players.cpp says what its level is (the scene, the
// stored counter, the start prompt, the hand its controls want) and
// playLevelAs() plays it through input alone, reading only what a player
// sees: the end panels.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/math/math.h"
#include "games/registry.h"

namespace mh {

class Harness;

// The random hand a newcomer plays with, within the game's controls.
enum class NaiveHand {
    // Points picked anywhere keep off the buttons: the play field only.
    Taps,   // taps, mostly on what can be seen to tap
    Holds,  // presses held and let go for random spells
    Stick,  // a finger on the on-screen stick, pushed a random way for a random spell
    Drags,  // presses dragged from one thing seen to another (or anywhere)
};

struct LevelScene {
    std::string scene{};
    std::string levelKey{};      // the stored level counter; empty: the scene has one level
    std::string startTap{};      // the start prompt's UI path ("Canvas/TapToPlay/Tap"); empty: none
    bool seedWithLevel = false;  // the level is a random track drawn from its number, as the bot draws it
    NaiveHand hand = NaiveHand::Taps;
    double bound = 60;  // game seconds
    // Where a newcomer aims: the screen points of what can be tapped or
    // dragged (parts, boxes, tiles). Null or empty: anywhere on the screen.
    std::vector<Vec2> (*targets)(Harness& h) = nullptr;
    // Where a drag ends (the outlines parts belong on); null: the targets.
    std::vector<Vec2> (*dropTargets)(Harness& h) = nullptr;
    // The outcome when the end panels do not tell it: 1 won, -1 lost, 0 open.
    int (*outcome)(Harness& h) = nullptr;
    // A state no input can decide any more (the reason), or empty.
    std::string (*deadEnd)(Harness& h) = nullptr;
};

// Stores the counter, loads the scene, taps the start prompt, then plays
// with the idle or naive hand until a panel decides the level or the bound.
LevelRun playLevelAs(Harness& h, const LevelScene& level, LevelPlayer player, int number, std::uint64_t seed);

// The end panels most games share: 1 for "Canvas/LevelComplete" or
// "Canvas/EndPanel" shown, -1 for "Canvas/LevelRestart", 0 for neither.
int panelOutcome(Harness& h);

// The screen point of a world position, when it is on the screen.
bool onScreen(Vec3 world, Vec2& out);

}  // namespace mh
