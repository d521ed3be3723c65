#pragma once
// The planet flight runner: the joystick flyer, its level manager and the
// hold-to-climb rocket of the bonus flight. The track is the runner's tile
// generator (TileGeneratorGame6Planet, built at wake-up).
#include <vector>

#include "engine/data/content.h"

namespace mh {

// Registers every planet component type and the planet content check (once).
void registerPlanetTypes();

// The content check `minihaul validate` runs, on the scenes as built: the
// flight has one flyer tagged "Player" with a body, a stick, a climb speed
// and a height band; its track ends in a "FinishBox" collider; its level
// manager carries the tutorial component and both level-end panels their
// buttons; the bonus flight has a rocket with a body and a "Finish" trigger.
void validatePlanetContent(ContentLibrary& content, std::vector<DataError>& errors);

inline constexpr const char* kPlanetScene = "Game6_MovePlanet";
inline constexpr const char* kRocketScene = "Game6Rocket";

}  // namespace mh
