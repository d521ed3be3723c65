#pragma once
// The traffic run: waypoint paths, the stop-and-go car, ships and crossing
// traffic, and the level manager with its small scene components.
namespace mh {

// Registers every traffic-run component type and its content check (once per process).
void registerTrafficTypes();

}  // namespace mh
