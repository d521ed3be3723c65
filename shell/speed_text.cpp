#include "shell/speed_text.h"

#include <cmath>

#include "engine/core/number_text.h"

namespace mh {

std::string speedText(float value) {
    // A cap just below zero rounds to -0; the player reads 0.
    if (value == 0) value = 0;
    return shortestText(value);
}

std::string roundedSpeedText(float value) {
    return speedText(std::nearbyint(value));
}

}  // namespace mh
