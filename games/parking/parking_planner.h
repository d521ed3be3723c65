#pragma once
// The parking bot's planner. It samples the lot on a grid by ray casts
// straight down (open ground, barrier or truck under each cell), then for a
// chosen order of the trucks plans each truck's path with A* from the truck
// to its spot, entering the spot straight along its length: around barriers, trucks that have not moved yet, trucks
// already parked (async) or the paths and spots of the others (sync, where
// all drive at once). A truck turns on the spot, so every point of a path
// keeps a margin of its turning circle from all of them.
#include <string>
#include <vector>

#include "engine/math/math.h"

namespace mh {

struct ParkingTruckInfo {
    std::string name;
    Vec2 start;  // x, z on the ground
    Vec2 spot;
    Vec2 spotAxis{0, 1};  // the spot's length on the ground, unit
};

struct ParkingGrid {
    Vec2 origin;  // centre of cell (0, 0)
    float cell = 0.5f;
    int nx = 0, nz = 0;
    // Per cell: -2 off the lot or a barrier, -1 open ground, i >= 0 truck i.
    std::vector<int> kind;

    int index(int ix, int iz) const { return iz * nx + ix; }
    Vec2 centre(int ix, int iz) const { return {origin.x + ix * cell, origin.y + iz * cell}; }
    bool cellOf(Vec2 p, int& ix, int& iz) const;
};

struct ParkingPlan {
    std::vector<int> order;                // truck indexes in drawing order
    std::vector<std::vector<Vec2>> paths;  // per truck index: points on the ground, spaced for the pointer
};

// The trucks' clearance: half the diagonal of a 2 x 4 truck and a margin.
inline constexpr float kTurnClearance = 2.5f;
inline constexpr float kPointerStep = 0.5f;  // ground units between pointer moves

// Samples the lot (its x-z rectangle from lo to hi) by rays from above.
ParkingGrid sampleLot(Vec2 lo, Vec2 hi, const std::vector<std::string>& truckNames, float cell = 0.5f);

// Plans every truck in some order that works; false when none does.
bool planParking(const ParkingGrid& grid, const std::vector<ParkingTruckInfo>& trucks, bool sync, ParkingPlan& plan);

}  // namespace mh
