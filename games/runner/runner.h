#pragma once
// The car runner: car menu, tile track, hold-to-drive rider, vehicle
// controller, level manager and track objects, and the free-drive wheel cars.
#include <vector>

#include "engine/data/content.h"

namespace mh {

// Registers every runner component type and the runner's content check
// (once per process).
void registerRunnerTypes();

// The content check `minihaul validate` runs: the level scene's car table is
// at least as long as the menu's, and the track's finish tile carries a
// "FinishBox" collider and an object named "Finish".
void validateRunnerContent(ContentLibrary& content, std::vector<DataError>& errors);

}  // namespace mh
