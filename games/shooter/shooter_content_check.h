#pragma once
// The shooter's content check for `minihaul validate`.
#include <vector>

#include "engine/data/content.h"

namespace mh {

// The shooter scene has one controller, with hazards to spawn and no empty
// slot among them, and every scrolling background has a tile length.
void validateShooterContent(ContentLibrary& content, std::vector<DataError>& errors);

}  // namespace mh
