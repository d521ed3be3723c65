#pragma once
// The box-clearing puzzle's content checks for `minihaul validate`, and the
// gravity rule for every scene with physics.
#include <vector>

#include "engine/data/content.h"

namespace mh {

// "Game5_ClearBox" has one LevelController whose table holds element 0 and
// levels 1-20, each a template with at least one box (every clearBox tagged
// "BoxRemov" and every "BoxRemov" a clearBox) and one loader named
// "LoaderPlayer" with its body; every body of a level keeps its depth
// (lockDepth); the controller's platform and road are set, and the scene
// has one LoaderFall with its controller and fall height.
void validateClearBoxLevels(ContentLibrary& content, std::vector<DataError>& errors);

// Every scene of the build with physics (a body or a 3D collider in the
// scene or in a template it names, or MovingPlayr) states its gravity, so a
// gravity changed by an earlier scene never carries over.
void validateSceneGravity(ContentLibrary& content, std::vector<DataError>& errors);

}  // namespace mh
