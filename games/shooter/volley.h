#pragma once
// One volley, as the ship and the enemy guns fire it: a bolt at each muzzle,
// with the muzzle's position and rotation, then the shooter's own sound.
#include <vector>

#include "engine/core/component.h"
#include "engine/data/scene_data.h"

namespace mh {

void fireVolley(const Template& shot, const std::vector<Ref<SceneObject>>& muzzles, const Component& shooter);

}  // namespace mh
