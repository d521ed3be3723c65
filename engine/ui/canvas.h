#pragma once
// The root of a UI tree. Its rect is the whole screen; the UI below it is
// laid out in canvas units, which the scale turns into screen pixels, so a
// layout made for one phone fits another (docs/ui.md).
#include "engine/core/component.h"
#include "engine/math/math.h"

namespace mh {

template <class C>
class TypeInfo;

enum class CanvasScaleMode {
    ConstantPixelSize,    // one canvas unit is `scaleFactor` pixels
    ScaleWithScreenSize,  // the reference resolution is stretched to the screen
};

// How ScaleWithScreenSize picks its scale.
enum class CanvasMatchMode {
    MatchWidthOrHeight,  // `match` blends the width's and the height's scale
    Expand,              // the smaller of the two: the whole reference fits on any screen shape
};

class Canvas final : public Component {
public:
    static void describe(TypeInfo<Canvas>& t);

    // Screen pixels per canvas unit, for the screen as it is now.
    float scale() const;
    // Screen pixels per canvas unit of text: the scale of the same screen
    // held the way the reference is (a portrait reference on a landscape
    // screen: the screen turned upright), so text keeps its size when the
    // phone turns while the layout shrinks to stay whole.
    float textScale() const;
    // The canvas's own size in canvas units: the screen divided by the scale.
    Vec2 size() const;
    // A screen point (pixels, top left, y down) as the anchored position of
    // a rect anchored at the canvas's lower left (canvas units, y up).
    Vec2 canvasPoint(Vec2 pixels) const;

    CanvasScaleMode scaleMode = CanvasScaleMode::ScaleWithScreenSize;
    Vec2 referenceResolution{1080, 1920};  // portrait phone
    // With ScaleWithScreenSize: 0 follows the screen's width, 1 its height,
    // between blends the two (in log space, so 0.5 is the geometric mean).
    float match = 0;
    CanvasMatchMode screenMatchMode = CanvasMatchMode::MatchWidthOrHeight;
    float scaleFactor = 1;  // ConstantPixelSize only

private:
    float scaleFor(Vec2 screen) const;
};

}  // namespace mh
