#pragma once
// The pointer on the UI. After the frame's input is latched, a press goes to
// the topmost UI element under it that takes presses: a Button (whether or
// not interactable — a greyed button still swallows the tap), a Joystick, or
// an Image marked raycastTarget. Topmost means drawn last: later in scene
// order, so children are over their parents. Only an interactable button
// acts: a release over the same button clicks it (a tap, press and release
// in one frame, too). A press on the joystick drags it until the release.
//
// The same test answers PointerHooks::uiTakesPointer(), so pointer picking
// in the world never also takes a press that the UI took.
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
    Ref<Button> pressed_;
    Ref<Joystick> dragged_;
};

}  // namespace mh
