#pragma once
// The box-clearing puzzle: the level controller with its platform and road
// reporters and the removable boxes, the loader's rest test, the camera with
// its sideways band, and the scene's small helpers.
namespace mh {

// Registers the puzzle's component types and its content checks (once per process).
void registerClearBoxTypes();

}  // namespace mh
