#pragma once
// Dump helpers shared by the visual components (private to engine/fx).
#include <nlohmann/json.hpp>

#include "engine/math/math.h"

namespace mh::fx {

inline nlohmann::json toJson(Color c) {
    return nlohmann::json::array({c.r, c.g, c.b, c.a});
}

}  // namespace mh::fx
