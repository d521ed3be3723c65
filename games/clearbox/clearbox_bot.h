#pragma once
// The box-clearing bot and solver. The physics is deterministic, so a tap
// order played with the same timing always ends the same way: the solver
// tries orders headless and records one that wins and one that loses per
// level (games/clearbox/clearbox_orders.txt); the bot replays them through pointer
// taps and expects the level-complete panel or the restart panel.
#include <string>
#include <vector>

#include "engine/math/math.h"

namespace mh {

class Harness;

enum class ClearBoxOutcome { Open, Won, Lost };

struct ClearBoxRun {
    int level = 0;
    ClearBoxOutcome outcome = ClearBoxOutcome::Open;
    std::vector<std::string> taps;  // the boxes tapped, in order, until the level was decided
    double seconds = 0;             // game time from the load to the panel
    std::string reason;             // the restart panel's text, after a loss
    std::string problem;
};

struct ClearBoxRecord {
    int level = 0;
    ClearBoxOutcome outcome = ClearBoxOutcome::Open;
    std::vector<std::string> order;
};

// The timing every recorded order is played with.
inline constexpr double kClearBoxFirstTap = 1.0;     // seconds after the load
inline constexpr double kClearBoxTapInterval = 1.5;  // between taps
inline constexpr double kClearBoxPanelWait = 12.0;   // after the last tap

// Loads "Game5_ClearBox" at `level` and taps the named boxes in order, each
// at the point of the screen where the box is shown, until a panel shows or
// the order runs out; then waits for a panel.
ClearBoxRun playClearBoxOrder(Harness& h, int level, const std::vector<std::string>& order);

// The same on the scene as it is loaded (the hub's button has just opened it).
ClearBoxRun tapClearBoxOrder(Harness& h, const std::vector<std::string>& order);

// A newcomer's play: taps at random moments on random points of the boxes
// still standing (where a box is drawn, give or take most of its size), from
// `seed`, until a panel shows or `bound` seconds of game time have passed.
ClearBoxRun playClearBoxRandomTaps(Harness& h, int level, unsigned seed, double bound);
inline constexpr double kClearBoxSoakBound = 60.0;  // every random-tap run is decided by then
inline constexpr int kClearBoxSoakSeeds = 16;       // runs a level: 320 over the 20 levels

// The recorded orders (one win and one loss per level) from the committed file.
std::vector<ClearBoxRecord> readClearBoxOrders(std::string& error);
const char* clearBoxOrdersFile();

// `minihaul bot clearbox`: replays every recorded win and loss (or one
// level's). `minihaul bot clearbox-solve`: searches orders and rewrites the file.
int runClearBoxBot(int level, Vec2 screen);
int runClearBoxSolver(int level, Vec2 screen);
// `minihaul bot clearbox-soak`: the random-tap runs of every level (or one
// level's); fails when a run is still open at the bound or a loss has no cause.
int runClearBoxSoak(int level, Vec2 screen);

}  // namespace mh
