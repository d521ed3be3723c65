#pragma once
// The space shooter: the wave spawner and score, the movers and cleaners,
// the ship, the enemy weapons and steering, and the hazards' contacts.
#include <vector>

#include "engine/data/content.h"

namespace mh {

void registerShooterTypes();
// `minihaul validate`: the shooter scene's controller has hazards to spawn
// and every scrolling background has a tile length.
void validateShooterContent(ContentLibrary& content, std::vector<DataError>& errors);

}  // namespace mh
