#pragma once
// The shapes the UI is drawn with, in screen pixels: what part of an image
// its fill shows, and the rounded, shadowed look of panels and buttons.
// Kept apart from GL so the rules (a radial fill starts at twelve o'clock
// and runs clockwise) can be tested without a window.
#include <vector>

#include "engine/math/math.h"
#include "engine/ui/image.h"
#include "engine/ui/text_label.h"
#include "engine/ui/ui_rect.h"

namespace mh {

// The visible part of an image filled to `amount` (0-1) as triangles, three
// points each. Horizontal grows from the left edge, vertical from the bottom
// edge, radial clockwise from twelve o'clock about the centre. Empty: none.
std::vector<Vec2> fillTriangles(const ScreenRect& rect, float amount, FillDirection direction);

// Where a point of `rect` falls in its texture (0-1, v down), for sprites under a fill.
Vec2 rectUv(const ScreenRect& rect, Vec2 p);

// How a plain UI rectangle is dressed.
enum class UiRole { Panel, Button, Bar, Knob };
struct UiLook {
    float cornerRadius = 0;  // pixels
    float shadowOffset = 0;  // pixels below the body
    float pressOffset = 0;   // how far a pressed button sinks
};
UiLook lookFor(UiRole role, const ScreenRect& rect, bool pressed);

// The type scale (typeScaleSize) is engine/ui's: the layout check needs it too.

}  // namespace mh
