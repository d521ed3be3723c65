/*
 * Derives the pixels-per-unit scale from the current screen size on each call, storing nothing, so
 * a resized or turned screen takes effect at the next query. Layout scale, text scale, canvas size
 * and point conversion all rest on the same formula.
 */
#include "engine/ui/canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/data/registry.h"
#include "engine/input/input.h"

namespace mh {

void Canvas::describe(TypeInfo<Canvas>& t) {
    t.field("scaleMode", &Canvas::scaleMode);
    t.field("referenceResolution", &Canvas::referenceResolution);
    t.field("match", &Canvas::match);
    t.field("screenMatchMode", &Canvas::screenMatchMode);
    t.field("scaleFactor", &Canvas::scaleFactor);
}

float Canvas::scale() const {
    return scaleFor(Input::screenSize());
}

float Canvas::textScale() const {
    Vec2 screen = Input::screenSize();
    const bool upright = referenceResolution.y >= referenceResolution.x;
    // A square counts as upright on both sides. With a 1080 x 1920 reference, a 1920 x 1080 screen
    // is measured as 1080 x 1920, giving 1.
    if (upright != (screen.y >= screen.x)) screen = {screen.y, screen.x};
    return scaleFor(screen);
}

float Canvas::scaleFor(Vec2 screen) const {
    if (scaleMode == CanvasScaleMode::ConstantPixelSize) return scaleFactor > 0 ? scaleFactor : 1.0f;
    // A degenerate reference would divide by zero; such a canvas draws 1:1.
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screen.x <= 0 || screen.y <= 0) return 1.0f;
    if (screenMatchMode == CanvasMatchMode::Expand)
        return std::min(screen.x / referenceResolution.x, screen.y / referenceResolution.y);
    // Logs make opposite ratios cancel: width x2 and height x0.5 give 1 and -1, so match 0.5
    // yields scale 1.
    const float byWidth = std::log2(screen.x / referenceResolution.x);
    const float byHeight = std::log2(screen.y / referenceResolution.y);
    return std::exp2(lerpUnclamped(byWidth, byHeight, clamp01(match)));
}

Vec2 Canvas::size() const {
    return Input::screenSize() / scale();
}

Vec2 Canvas::canvasPoint(Vec2 pixels) const {
    const float s = scale();
    // Flips y: at scale 2 on a 1000 px high screen, pixel y 200 becomes 500 - 100 = 400.
    return {pixels.x / s, size().y - pixels.y / s};
}

}  // namespace mh
