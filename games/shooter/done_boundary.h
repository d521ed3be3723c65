#pragma once
// The play field: a rectangle on the ground plane that the ship and the
// enemies' steering clamp positions into. A plain record, not a component;
// each steerer holds its own, filled from the scene data.
#include "engine/math/math.h"

namespace mh {

struct Done_Boundary {
    float xMin = 0;
    float xMax = 0;
    float zMin = 0;
    float zMax = 0;

    // x and z clamped into the rectangle, y on the ground plane.
    Vec3 clamp(Vec3 p) const;
};

}  // namespace mh
