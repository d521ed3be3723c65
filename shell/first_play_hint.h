#pragma once
// A one-line hint the first time a game is played ("Drag the parts onto the
// truck"): shown by its start step while `storedKey` reads 0 (and, when
// `levelKey` is given, while that counter is at most 1), stored as 1 at
// once so it shows only once, hidden again after `seconds` or at the first
// press. Any game adds one by scene data alone: the component on an active
// object, `label` on a label object that is inactive in the data.
//
// With a `target` (a UI object, or a world object the camera sees) the hint
// shows the first move on it: `hand`, a picture anchored at the canvas's
// lower left and inactive in the data, taps the target (or, with `dragTo`,
// slides from the target to that object), and text and hand stay, with no
// timer, until a press lands on the target.
#include <string>

#include "engine/core/component.h"
#include "engine/data/type_info_fwd.h"
#include "engine/ui/text_label.h"
#include "engine/ui/ui_rect.h"

namespace mh {

class FirstPlayHint final : public Component {
public:
    static void describe(TypeInfo<FirstPlayHint>& t);

    // Hides the hint now (also what a press or the timer does).
    void HideHint();
    bool showing() const { return showing_; }
    // Where the hand points now, in screen pixels (its fingertip).
    Vec2 handPoint() const { return handPoint_; }
    // The target's rect on the screen: its UiRect, or what the camera sees
    // of its collider (a small square at its position without one).
    ScreenRect targetRect(const SceneObject& o) const;

private:
    void onStart() override;
    void onFrame() override;

    std::string storedKey;
    std::string levelKey;
    std::string text;
    Ref<TextLabel> label;
    float seconds = 4;
    Ref<UiRect> hand;
    Ref<SceneObject> target;
    Ref<SceneObject> dragTo;
    float period = 1.6f;  // seconds of one tap or one slide

    void moveHand();
    bool pressedOnTarget() const;

    bool showing_ = false;
    double shownAt_ = 0;
    Vec2 handPoint_;
};

void registerFirstPlayHint();

}  // namespace mh
