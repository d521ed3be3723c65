#pragma once
// The parking bot. It reads the lot as a player sees it (the trucks, their
// coloured spots, the barriers), plans a path for every truck and an order
// to drive them in (games/parking/parking_planner.h), and draws each path with the
// pointer: a press on the truck, one move per frame along the path, a
// release. Without sync it waits for each truck to park before drawing the
// next. It never calls game code.
#include <string>

#include "engine/math/math.h"

namespace mh {

class Harness;

struct ParkingBotLevel {
    int level = 0;
    bool won = false;
    int trucks = 0;
    int moves = 0;       // pointer moves drawn
    std::string order;   // the trucks in drawing order
    double seconds = 0;  // game time from the scene load to the panel
    std::string problem;
};

// Plays the level on screen now (its start steps have run) to its panel.
ParkingBotLevel solveShownParking(Harness& h);
// Stores the level counter, loads "Game11_DrawDrive" and plays it.
ParkingBotLevel playParkingLevel(Harness& h, int level);

// `minihaul bot parking`: every level with --all, one with --level N.
int runParkingBot(int level, Vec2 screen);

}  // namespace mh
