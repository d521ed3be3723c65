#pragma once
// The on-screen stick. A press inside its rect starts a drag; while it is
// held, the values are the finger's offset over `radius`, y up, clamped to
// the unit circle; on release they go back to 0. Components find it by the
// tag "Joystick" and read horizontal(), vertical() or direction().
//
// A scripted run steers with the timeline's `joystick H V` instead: while
// Input::joystick() is off centre, it is what the stick reports, drag or no
// drag (`joystick 0 0` hands the stick back to the finger).
#include "engine/core/component.h"
#include "engine/math/math.h"

namespace mh {

template <class C>
class TypeInfo;

enum class JoystickMode {
    Fixed,     // the offset is measured from the centre of the rect
    Floating,  // from where the finger came down
};

class Joystick final : public Component {
public:
    static void describe(TypeInfo<Joystick>& t);

    float horizontal() const { return direction().x; }
    float vertical() const { return direction().y; }
    Vec2 direction() const;
    bool dragging() const { return dragging_; }

    float radius = 100;  // canvas units, so the stick feels the same on every screen
    JoystickMode mode = JoystickMode::Fixed;

protected:
    void onDisable() override { endDrag(); }

private:
    friend class UiSystem;
    void beginDrag(Vec2 screenPoint);
    void dragTo(Vec2 screenPoint);
    void endDrag();

    Vec2 origin_;  // screen pixels
    Vec2 value_;
    bool dragging_ = false;
};

}  // namespace mh
