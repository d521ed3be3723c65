/*
 * Per-channel colour arithmetic for shading, blending and brightness.
 */
#include "engine/render/palette.h"

namespace mh {

Color shade(Color c, float f) {
    // Above 1 the channel moves towards white: at f 1.5, 0.4 becomes 0.7.
    auto ch = [f](float v) { return f <= 1 ? v * f : v + (1 - v) * (f - 1); };
    return {ch(c.r), ch(c.g), ch(c.b), c.a};
}

Color mix(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

float luminance(Color c) {
    return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b;
}

}  // namespace mh
