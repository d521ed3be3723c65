#pragma once
// Where a scene is played: what its main camera shows of the solid world.
// The layout check keeps titles and hints off it.
#include <vector>

#include "engine/math/math.h"
#include "engine/ui/layout_check.h"

namespace mh {

class Scene;

// One part per active, enabled, solid (not trigger) collider that the main
// camera sees on an object drawn with a model or a shape (its own or its
// children's): the screen box of its world bounds, clipped to the near plane
// and to a screen of `screen` pixels, named by its object's path. Empty when
// there is no main camera (a menu of buttons only).
std::vector<FieldPart> playField(const Scene& scene, Vec2 screen);

}  // namespace mh
