#pragma once
// Quarter turns that stay exact. A road tile is turned hundreds of times in
// a level and is compared with yaw 0 and 180 exactly, so a turn must never
// leave rounding behind: after composing the turn, a rotation whose angles
// all read back as multiples of 90 degrees is rebuilt from those exact
// angles (the engine builds such rotations from exact sines and cosines).
#include "engine/core/object.h"

namespace mh {

// Turns `t` about its own vertical axis by `degrees` on top of its rotation.
void turnAboutOwnUp(Transform& t, float degrees);

// The world yaw in degrees, in [0, 360).
float yawOf(const Transform& t);

}  // namespace mh
