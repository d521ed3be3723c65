#pragma once
// The road-tile bot. It looks at the grid as a player does (which tiles
// carry the route and how far each is turned from its right place) and taps
// every wrong one through the pointer until it stands right, then waits for
// the truck to drive the road and the level-complete panel. It never calls
// game code.
#include <string>

#include "engine/math/math.h"

namespace mh {

class Harness;

struct RoadTilesBotLevel {
    int level = 0;
    bool won = false;
    int taps = 0;
    int routeTiles = 0;
    double seconds = 0;  // game time from the scene load to the panel
    std::string problem;
};

// Plays the level on screen now (the scene already started) to its panel.
RoadTilesBotLevel solveShownRoadTiles(Harness& h);
// Stores the level counter, loads "Game4_petnashki" and plays it.
RoadTilesBotLevel playRoadTilesLevel(Harness& h, int level);

// `minihaul bot roadtiles`: every level with --all, one with --level N.
int runRoadTilesBot(int level, Vec2 screen);

}  // namespace mh
