#pragma once
// A rectangle of the UI, placed against its parent rect the way designers
// lay out phone screens: anchors, a pivot, an anchored position and a size.
//
// Canvas space (what the fields are in) has its origin at the lower left of
// the parent and y up, in canvas units. rect() turns the result into screen
// pixels with the origin at the top left and y down, as engine/input reports
// the pointer, so a hit test is rect().contains(Input::pointerPosition()).
// The parent rect is the nearest ancestor with a UiRect or a Canvas; with no
// Canvas above at all the screen is the root, one unit a pixel.
#include "engine/core/component.h"
#include "engine/math/math.h"

namespace mh {

template <class C>
class TypeInfo;
class Canvas;

// Screen pixels: (x, y) is the top-left corner, y grows downwards.
struct ScreenRect {
    float x = 0, y = 0, width = 0, height = 0;

    // Left and top edges inside, right and bottom outside, so two rects that
    // share an edge never both take a point.
    bool contains(Vec2 p) const { return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height; }
    Vec2 center() const { return {x + width / 2, y + height / 2}; }
    Vec2 min() const { return {x, y}; }
    Vec2 max() const { return {x + width, y + height}; }
};

// Canvas units, origin lower left, y up.
struct CanvasBox {
    Vec2 min;
    Vec2 size;
    Vec2 max() const { return min + size; }
};

class UiRect final : public Component {
public:
    static void describe(TypeInfo<UiRect>& t);

    // State dump: "rect", the screen rectangle [x, y, w, h] in pixels from
    // the top left, so a tool or a test can aim a tap without the layout.
    void dumpState(nlohmann::json& out) const override;

    Vec2 anchoredPosition() const { return position; }
    void setAnchoredPosition(Vec2 p) { position = p; }
    // The lower-left corner relative to the lower-left anchor, and the
    // upper-right corner relative to the upper-right anchor. Setting one
    // moves that corner only: the opposite corner stays where it is.
    Vec2 offsetMin() const;
    void setOffsetMin(Vec2 offset);
    Vec2 offsetMax() const;
    void setOffsetMax(Vec2 offset);
    Vec2 lowerLeft() const { return offsetMin(); }
    void setLowerLeft(Vec2 offset) { setOffsetMin(offset); }

    // Where the rect is, in canvas units of its canvas.
    CanvasBox box() const;
    // Where the rect is on the screen, in pixels.
    ScreenRect rect() const;
    // The canvas this rect belongs to (null when there is none above it).
    Canvas* canvas() const;
    // Screen pixels per canvas unit (1 without a canvas), and per unit of
    // text (Canvas::textScale).
    float canvasScale() const;
    float textScale() const;

    // Fractions of the parent rect, (0, 0) its lower left and (1, 1) its
    // upper right. Equal anchors pin the rect to a point; apart they stretch it.
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};  // the point of the rect that `position` places, 0-1 of the rect
    Vec2 position;           // the pivot's offset from the anchors' reference point
    // With equal anchors, the rect's size; with stretched anchors, what is
    // added to the anchors' span (negative shrinks it).
    Vec2 size{100, 100};
};

// The rect of a UI object as its parent sees it: the canvas's whole box when
// the object carries a Canvas, else its UiRect's box. For objects with
// neither, the parent's.
CanvasBox uiBoxOf(const SceneObject& object);
// The canvas that a UI object is drawn on (the nearest at or above it).
Canvas* canvasOf(const SceneObject& object);

}  // namespace mh
