#pragma once
// Process-wide physics settings. A scene file may set the gravity; a
// component may change it and it stays changed across scene loads.
#include "engine/math/math.h"

namespace mh {

class WorldSettings {
public:
    static Vec3 gravity();
    static void setGravity(Vec3 g);
};

}  // namespace mh
