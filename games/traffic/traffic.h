#pragma once
// The traffic run: waypoint paths, the stop-and-go car, ships and crossing
// traffic, and the level manager with its small scene components.
#include <vector>

#include "engine/data/content.h"

namespace mh {

// Registers every traffic-run component type and its content check (once per process).
void registerTrafficTypes();

// The content check `minihaul validate` runs: the level table holds element
// 0 and levels 1-20, and every level has a player path with waypoints, a
// car tagged "Player", a finish named "Finish" and lanes with waypoints.
void validateTrafficContent(ContentLibrary& content, std::vector<DataError>& errors);

}  // namespace mh
