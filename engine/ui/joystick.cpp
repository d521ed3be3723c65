/*
 * Turns a drag in screen pixels into a stick value within the unit circle. beginDrag fixes the
 * origin, dragTo updates value_ and endDrag clears it; direction() prefers a scripted value over
 * it.
 */
#include "engine/ui/joystick.h"

#include "engine/data/registry.h"
#include "engine/input/input.h"
#include "engine/ui/ui_rect.h"

namespace mh {

void Joystick::describe(TypeInfo<Joystick>& t) {
    t.field("radius", &Joystick::radius, Sign::NotNegative);
    t.field("mode", &Joystick::mode);
}

Vec2 Joystick::direction() const {
    const Vec2 scripted = Input::joystick();
    if (scripted != Vec2::zero()) return scripted;
    return value_;
}

void Joystick::beginDrag(Vec2 screenPoint) {
    const UiRect* r = getComponent<UiRect>();
    // A Fixed stick without a UiRect also falls back to the press point.
    origin_ = mode == JoystickMode::Fixed && r ? r->rect().center() : screenPoint;
    dragging_ = true;
    // Needs dragging_ already set. A Fixed stick pressed off centre therefore deflects at once.
    dragTo(screenPoint);
}

void Joystick::dragTo(Vec2 screenPoint) {
    if (!dragging_) return;
    const UiRect* r = getComponent<UiRect>();
    const float reach = radius * (r ? r->canvasScale() : 1.0f);
    if (reach <= 0) {
        value_ = Vec2::zero();
        return;
    }
    // Screen y grows downwards; a push towards the top of the screen is up.
    Vec2 v{(screenPoint.x - origin_.x) / reach, (origin_.y - screenPoint.y) / reach};
    if (v.sqrLength() > 1) v = v.normalized();
    value_ = v;
}

void Joystick::endDrag() {
    dragging_ = false;
    value_ = Vec2::zero();
}

}  // namespace mh
