/*
 * Resolves anchored rects by climbing the parents: box() asks uiBoxOf() for the parent's box,
 * which may call box() again, until a canvas or an object without a parent ends the climb. rect()
 * then converts the result to screen pixels. Nothing is cached here, so a changed field shows in
 * the next call.
 */
#include "engine/ui/ui_rect.h"

#include <nlohmann/json.hpp>

#include "engine/data/registry.h"
#include "engine/input/input.h"
#include "engine/ui/canvas.h"

namespace mh {

namespace {
Vec2 mul(Vec2 a, Vec2 b) {
    return {a.x * b.x, a.y * b.y};
}
}  // namespace

void UiRect::describe(TypeInfo<UiRect>& t) {
    t.field("anchorMin", &UiRect::anchorMin);
    t.field("anchorMax", &UiRect::anchorMax);
    t.field("pivot", &UiRect::pivot);
    t.field("position", &UiRect::position);
    t.field("size", &UiRect::size);
}

void UiRect::dumpState(nlohmann::json& out) const {
    const ScreenRect r = rect();
    out["rect"] = nlohmann::json::array({r.x, r.y, r.width, r.height});
}

Vec2 UiRect::offsetMin() const {
    return position - mul(size, pivot);
}

void UiRect::setOffsetMin(Vec2 offset) {
    const Vec2 change = offset - offsetMin();
    // Growing the offset shrinks the size, and the pivot moves by the share that holds the upper
    // right still. With size 100, pivot 0.5 and position 0, setting -30 (from -50) gives size 80,
    // position 10, upper offset still 50.
    size -= change;
    position += mul(change, Vec2::one() - pivot);
}

Vec2 UiRect::offsetMax() const {
    return position + mul(size, Vec2::one() - pivot);
}

void UiRect::setOffsetMax(Vec2 offset) {
    const Vec2 change = offset - offsetMax();
    size += change;
    position += mul(change, pivot);
}

Canvas* canvasOf(const SceneObject& object) {
    for (const SceneObject* o = &object; o; o = o->transform().parent())
        if (Canvas* c = o->getComponent<Canvas>()) return c;
    return nullptr;
}

CanvasBox uiBoxOf(const SceneObject& object) {
    // A canvas is the root of its tree whatever rect its object also has.
    if (const Canvas* c = object.getComponent<Canvas>()) return {Vec2::zero(), c->size()};
    if (const UiRect* r = object.getComponent<UiRect>()) return r->box();
    if (const SceneObject* parent = object.transform().parent()) return uiBoxOf(*parent);
    return {Vec2::zero(), Input::screenSize()};
}

CanvasBox UiRect::box() const {
    if (const Canvas* c = object().getComponent<Canvas>()) return {Vec2::zero(), c->size()};
    const SceneObject* parent = object().transform().parent();
    const CanvasBox p = parent ? uiBoxOf(*parent) : CanvasBox{Vec2::zero(), Input::screenSize()};
    const Vec2 lo = p.min + mul(anchorMin, p.size);
    const Vec2 hi = p.min + mul(anchorMax, p.size);
    // Parent 1000 wide, anchors 0 and 1, size -40, pivot 0.5, position 0: the span is 960 and the
    // left edge 500 - 480 = 20.
    const Vec2 span = hi - lo + size;
    const Vec2 pivotAt = lo + mul(hi - lo, pivot) + position;
    return {pivotAt - mul(span, pivot), span};
}

float UiRect::canvasScale() const {
    const Canvas* c = canvas();
    return c ? c->scale() : 1.0f;
}

float UiRect::textScale() const {
    const Canvas* c = canvas();
    return c ? c->textScale() : 1.0f;
}

Canvas* UiRect::canvas() const {
    return canvasOf(object());
}

ScreenRect UiRect::rect() const {
    const CanvasBox b = box();
    const float s = canvasScale();
    const float screenHeight = Input::screenSize().y;
    // The y axis flips here, so the box's upper edge, not its min, gives the top-left y.
    return {b.min.x * s, screenHeight - b.max().y * s, b.size.x * s, b.size.y * s};
}

}  // namespace mh
