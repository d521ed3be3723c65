#pragma once
// The planet flight runner: the joystick flyer, its level manager and the
// hold-to-climb rocket of the bonus flight. The track is the runner's tile
// generator (TileGeneratorGame6Planet, built at wake-up).
namespace mh {

// Registers every planet component type and the planet content check (once).
void registerPlanetTypes();

inline constexpr const char* kPlanetScene = "Game6_MovePlanet";
inline constexpr const char* kRocketScene = "Game6Rocket";

}  // namespace mh
