#pragma once
// Fingers on the UI. After the frame's input is latched, each finger that
// lands goes to the topmost UI element under the point where it landed that
// takes presses: a Button (whether or not interactable — a greyed button
// still swallows the tap), a Joystick, or an Image marked raycastTarget.
// Topmost means drawn last: later in scene order, so children are over their
// parents. Only an interactable button acts: the finger that pressed it
// clicks it when it lifts over it (a tap, press and release in one frame,
// too); while it is down the pressed look follows it. A finger that lands on
// a joystick drags it until that finger lifts; a stick already held by one
// finger ignores the others. Every finger is its own control: the thumb on
// the stick and a second finger on Fire do not disturb each other.
//
// Finger 0 is the pointer (the mouse, the first finger on a phone, the
// timeline's press/move/release/tap) and is read through the pointer, so a
// tap presses and clicks in its own frame; fingers 1, 2, … come from the
// touch list. A finger lifted by the system (Canceled) lets go without a click.
//
// The same test answers PointerHooks::uiTakesPointer(), so pointer picking
// in the world never also takes a press that the UI took.
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/handle.h"
#include "engine/math/math.h"

namespace mh {

class Button;
class Joystick;

class UiSystem final : public EngineSystem {
public:
    UiSystem();

    void afterInput() override;
    void sceneUnloading(Scene&) override;

    // The topmost element that takes a press at this screen point in the
    // active scene (a Button, Joystick or blocking Image), or null.
    static Component* receiverAt(const Scene& scene, Vec2 screenPoint);

private:
    // What one finger did this frame, in the order it did it.
    struct FingerStep {
        int finger = 0;
        bool liftedFirst = false;  // let go of its last press before landing again
        bool landed = false;
        Vec2 landedAt;
        bool lifted = false;  // lifted after all that
        bool canceled = false;
        Vec2 at;  // where it is now (where it lifted, if it lifted)
    };
    // A finger that is down on a control.
    struct Hold {
        int finger = 0;
        Ref<Button> button;
        Ref<Joystick> stick;
        bool over = false;  // the finger is over its button
    };

    static std::vector<FingerStep> fingerSteps();
    bool land(const Scene& scene, const FingerStep& f);  // true when it took a control
    void follow(const Scene& scene, const FingerStep& f);
    void lift(const FingerStep& f, bool clicks);

    std::vector<Hold> holds_;
    std::vector<Ref<Button>> clicks_;  // this frame's, run once every finger is seen
};

}  // namespace mh
