/*
 * Plays an on-screen stick through pointer events alone, from a centre and reach measured once at
 * construction; the finger stays down between calls until lift().
 */
#include "bots/stick_finger.h"

#include "engine/input/input.h"
#include "engine/ui/joystick.h"
#include "engine/ui/ui_rect.h"

namespace mh {

StickFinger::StickFinger(const Joystick& stick) {
    const UiRect* r = stick.getComponent<UiRect>();
    centre_ = r ? r->rect().center() : Input::screenSize() * 0.5f;
    reach_ = stick.radius * (r ? r->canvasScale() : 1.0f);
}

void StickFinger::push(Vec2 direction) {
    // Screen y grows downwards; up the stick is +z on the ground.
    const Vec2 at{centre_.x + direction.x * reach_, centre_.y - direction.y * reach_};
    // The press lands on the centre, so even a first push is a drag outwards: centre (100, 700),
    // reach 50 and direction (0, 1) move to (100, 650).
    if (!down_) Input::pushPointerDown(centre_);
    Input::pushPointerMove(at);
    down_ = true;
}

void StickFinger::centre() {
    if (!down_) Input::pushPointerDown(centre_);
    Input::pushPointerMove(centre_);
    down_ = true;
}

void StickFinger::lift() {
    if (down_) Input::pushPointerUp();
    down_ = false;
}

}  // namespace mh
