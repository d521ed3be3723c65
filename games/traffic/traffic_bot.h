#pragma once
// The traffic-run bot. It plays "Game_5_TrafficRun" as a player does: a tap
// to start, then it holds the screen (the car stops) whenever driving on
// would bring the car into traffic within the next moment, and lets go
// when the way is clear. It sees what a player sees: where the car, the
// crossing cars, the ships, the roundabout cars and the barriers are and
// how they move.
#include <string>

#include "engine/math/math.h"

namespace mh {

class Harness;

struct TrafficBotLevel {
    int level = 0;
    bool won = false;       // reached the finish and the level-complete panel showed
    bool finished = false;  // reached the finish
    bool crashed = false;   // touched an obstacle
    int coins = 0;
    int holds = 0;       // times the finger went down to brake
    double seconds = 0;  // game time from the tap to the finish
    std::string problem;
};

// Drives the level that is loaded and started until the car reaches the
// finish or crashes (at most 150 s), by holding and letting go only.
void driveTrafficRun(Harness& h, TrafficBotLevel& result);

// Loads "Game_5_TrafficRun" with the counter at `level` (0: the first-entry
// level) and plays it to the end panel.
TrafficBotLevel playTrafficLevel(Harness& h, int level);

// `minihaul bot traffic`: element 0 and levels 1-20 with --all, one level
// (1-20) with --level N.
int runTrafficBot(int level, Vec2 screen);

}  // namespace mh
