#pragma once
// The shooter's content check for `minihaul validate`.
#include <vector>

#include "engine/data/content.h"

namespace mh {

// The shooter scene has one controller, with hazards to spawn and no empty
// slot among them, every scrolling background has a tile length, and a
// WaveHardener sits beside the controller whose waves it changes.
void validateShooterContent(ContentLibrary& content, std::vector<DataError>& errors);

}  // namespace mh
