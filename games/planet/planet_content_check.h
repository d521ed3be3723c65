#pragma once
// The planet flight runner's content check for `minihaul validate`.
#include <vector>

#include "engine/data/content.h"

namespace mh {

// On the scenes as built: the flight has one flyer tagged "Player" with a
// body, a stick, a climb speed and a height band; its track ends in a
// "FinishBox" collider; its level manager carries the tutorial component and
// both level-end panels are there; the bonus flight has a rocket with a body
// and a "Finish" trigger.
void validatePlanetContent(ContentLibrary& content, std::vector<DataError>& errors);

}  // namespace mh
