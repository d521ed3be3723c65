/*
 * Maps clamped progress to eased progress with one closed formula per curve, keeping no state
 * between calls.
 */
#include "engine/tween/ease.h"

#include <cmath>

#include "engine/math/math.h"

namespace mh {

float evaluateEase(Ease ease, float t) {
    t = clamp01(t);
    constexpr float c1 = kBackOvershoot;
    // The larger constant applies to the in-out curve alone; InBack and OutBack use c1 and c3.
    constexpr float c2 = c1 * 1.525f;  // the in-out back curve overshoots on both halves
    constexpr float c3 = c1 + 1;
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InSine:
            return 1 - std::cos(t * kPi / 2);
        case Ease::OutSine:
            return std::sin(t * kPi / 2);
        case Ease::InOutSine:
            return -(std::cos(kPi * t) - 1) / 2;
        case Ease::InQuad:
            return t * t;
        case Ease::OutQuad:
            return 1 - (1 - t) * (1 - t);
        case Ease::InOutQuad:
            return t < 0.5f ? 2 * t * t : 1 - (-2 * t + 2) * (-2 * t + 2) / 2;
        case Ease::InCubic:
            return t * t * t;
        case Ease::OutCubic: {
            const float u = 1 - t;
            return 1 - u * u * u;
        }
        case Ease::InOutCubic: {
            // Both halves meet at 0.5: 4 * 0.125 here, and 1 - 1/2 below, where u runs from 1 down
            // to 0.
            if (t < 0.5f) return 4 * t * t * t;
            const float u = -2 * t + 2;
            return 1 - u * u * u / 2;
        }
        case Ease::InBack:
            // Dips below 0 early on: t = 0.5 gives about 0.338 - 0.425 = -0.088.
            return c3 * t * t * t - c1 * t * t;
        case Ease::OutBack: {
            const float u = t - 1;
            return 1 + c3 * u * u * u + c1 * u * u;
        }
        case Ease::InOutBack: {
            if (t < 0.5f) {
                const float u = 2 * t;
                return u * u * ((c2 + 1) * u - c2) / 2;
            }
            // u runs from -1 to 0, so this half starts at (-1 + 2) / 2 = 0.5, where the first half
            // ends.
            const float u = 2 * t - 2;
            return (u * u * ((c2 + 1) * u + c2) + 2) / 2;
        }
    }
    // Reached only by a value that matches no case, which then moves linearly.
    return t;
}

}  // namespace mh
