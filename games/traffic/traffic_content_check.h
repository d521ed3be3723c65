#pragma once
// The traffic run's content check for `minihaul validate`.
#include <vector>

#include "engine/data/content.h"

namespace mh {

// The level table holds element 0 and levels 1-20, and every level has a
// player path with waypoints, a car tagged "Player", a finish and an object
// named "Finish", and lanes with waypoints.
void validateTrafficContent(ContentLibrary& content, std::vector<DataError>& errors);

}  // namespace mh
