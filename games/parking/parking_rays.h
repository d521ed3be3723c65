#pragma once
// The ray masks the parking game casts with. "Against everything" is what
// the platform's default ray sees: every layer but "Ignore Raycast", where
// the spots and coins lie, so a pointer over them still draws.
#include <limits>

#include "engine/core/layers.h"
#include "engine/physics/physics.h"

namespace mh {

inline constexpr float kUnlimited = std::numeric_limits<float>::infinity();
inline unsigned defaultRayLayers() {
    return kAllLayers & ~Layers::mask("Ignore Raycast");
}

}  // namespace mh
