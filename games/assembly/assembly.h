#pragma once
// The truck-assembly puzzle, both variants: draggable parts, the wheel
// turner and the two level managers.
#include <string>
#include <vector>

#include "engine/data/content.h"

namespace mh {

// Registers PartBottom, WheelRotate, GameManagerGame1/2 and the content
// check of their level tables (once per process).
void registerAssemblyTypes();

// The content check `minihaul validate` runs: each level scene's template
// table has one element per level plus element 0, and every template holds
// exactly `_endPart` parts, each with a target.
void validateAssemblyLevels(ContentLibrary& content, std::vector<DataError>& errors);

}  // namespace mh
