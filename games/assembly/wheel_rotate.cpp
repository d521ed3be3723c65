#include "games/assembly/wheel_rotate.h"

#include <algorithm>
#include <utility>

#include "engine/core/time.h"
#include "engine/data/registry.h"
#include "engine/input/input.h"

namespace mh {

void WheelRotate::describe(TypeInfo<WheelRotate>& t) {
    t.field("speed", &WheelRotate::speed);
    t.field("minValue", &WheelRotate::minValue);
    t.field("maxValue", &WheelRotate::maxValue);
    t.field("target", &WheelRotate::target);
    t.field("myRotAxis", &WheelRotate::myRotAxis);
}

void WheelRotate::onStart() {
    if (target) myRotation = target->transform().localEulerAngles();
}

void WheelRotate::onFrame() {
    // Designers write the limits either way round; the fields themselves
    // are put in order so the state reads the same as the behaviour.
    if (minValue > maxValue) std::swap(minValue, maxValue);
    if (!Input::pointerHeld()) return;
    float& angle = myRotAxis == RotAxis::XAxis   ? myRotation.x
                   : myRotAxis == RotAxis::YAxis ? myRotation.y
                                                 : myRotation.z;
    // Clamped, not wrapped: a start angle outside the limits jumps to the
    // nearer limit in the first held frame.
    angle = std::clamp(angle + speed * Time::deltaTime(), minValue, maxValue);
    if (target) target->transform().setLocalEulerAngles(myRotation);
}

}  // namespace mh
