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
//
// A target built with the level (a part, a tile, a box) does not exist in
// the scene data: `targetPath` (and `dragToPath`) name it by its path from
// the scene root, looked up once the level stands. The hand shows only
// while its target is shown, and a press counts only on a target the player
// could already see. With `anywhere` (a hold game) a press anywhere is the
// move; the target only says where the hand shows it.
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/data/type_info_fwd.h"
#include "engine/ui/layout_check.h"
#include "engine/ui/text_label.h"
#include "engine/ui/ui_rect.h"

namespace mh {

class FirstPlayHint final : public Component {
public:
    static void describe(TypeInfo<FirstPlayHint>& t);

    // Hides the hint now (also what a press or the timer does).
    void HideHint();
    // Hides every hint of `scene`: a level that ended has no first move left to show.
    static void hideAll(const Scene& scene);
    bool showing() const { return showing_; }
    // Where the hand points now, in screen pixels (its fingertip).
    Vec2 handPoint() const { return handPoint_; }
    // The target's rect on the screen: its UiRect, or what the camera sees
    // of its collider (a small square at its position without one).
    ScreenRect targetRect(const SceneObject& o) const;
    // What the first move is made on, once found (empty before).
    const SceneObject* moveTarget() const { return target.get(); }
    // The label the hint's text is shown on (empty when the data names none).
    const TextLabel* hintLabel() const { return label.get(); }

private:
    void onStart() override;
    void onFrame() override;

    std::string storedKey;
    std::string levelKey;
    // The level whose first move the hint shows, when `levelKey` is given;
    // 0: any level up to 1. A target built by the level is level 1's only.
    int level = 0;
    std::string text;
    Ref<TextLabel> label;
    float seconds = 4;
    Ref<UiRect> hand;
    Ref<SceneObject> target;
    Ref<SceneObject> dragTo;
    std::string targetPath;
    std::string dragToPath;
    bool anywhere = false;
    float period = 1.6f;  // seconds of one tap or one slide

    // The level is built in the wake-up or start steps: this long is "never".
    static constexpr double kFindSeconds = 1.0;

    bool showsMove() const { return target || hand || !targetPath.empty(); }
    bool findTargets();
    void followTarget();
    void moveHand();
    bool pressedOnTarget() const;

    bool showing_ = false;
    bool found_ = false;
    bool targetWasShown_ = false;
    double shownAt_ = 0;
    Vec2 handPoint_;
};

// Marks the labels the scene's first-play hints show as hints, which the
// layout check keeps off the play field.
void markHintLabels(const Scene& scene, std::vector<UiWidget>& widgets);

void registerFirstPlayHint();

}  // namespace mh
