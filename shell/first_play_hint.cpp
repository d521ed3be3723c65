#include "shell/first_play_hint.h"

#include <algorithm>
#include <cmath>

#include "engine/core/camera.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/data/registry.h"
#include "engine/input/input.h"
#include "engine/physics/collider.h"
#include "engine/physics/collider_2d.h"
#include "engine/ui/canvas.h"
#include "shell/level_store.h"

namespace mh {

void FirstPlayHint::describe(TypeInfo<FirstPlayHint>& t) {
    t.field("storedKey", &FirstPlayHint::storedKey);
    t.field("levelKey", &FirstPlayHint::levelKey);
    t.field("level", &FirstPlayHint::level, Sign::NotNegative);
    t.field("text", &FirstPlayHint::text);
    t.field("label", &FirstPlayHint::label);
    t.field("seconds", &FirstPlayHint::seconds);
    t.field("hand", &FirstPlayHint::hand);
    t.field("target", &FirstPlayHint::target);
    t.field("dragTo", &FirstPlayHint::dragTo);
    t.field("targetPath", &FirstPlayHint::targetPath);
    t.field("dragToPath", &FirstPlayHint::dragToPath);
    t.field("anywhere", &FirstPlayHint::anywhere);
    t.field("period", &FirstPlayHint::period, Sign::Positive, 60);
    t.method("HideHint", &FirstPlayHint::HideHint);
}

void FirstPlayHint::onStart() {
    // Without a key or a label the hint could neither be remembered nor
    // shown; say so rather than show it on every play.
    if (storedKey.empty() || !label) {
        Log::error("FirstPlayHint on '" + object().path() + "' needs a storedKey and a label");
        return;
    }
    if (hand) hand->object().setActive(false);
    if (hand && !target && targetPath.empty())
        Log::error("FirstPlayHint on '" + object().path() + "' has a hand but no target to show");
    const bool seen = readKey(storedKey) != 0;
    const int counter = levelKey.empty() ? 1 : readKey(levelKey);
    const bool pastFirstLevel = level > 0 ? counter != level : counter > 1;
    if (seen || pastFirstLevel) {
        label->object().setActive(false);
        return;
    }
    storeKey(storedKey, 1);
    label->setText(text);
    label->object().setActive(true);
    showing_ = true;
    shownAt_ = Time::timeSinceSceneLoad();
    if (showsMove() && findTargets()) followTarget();
}

void FirstPlayHint::onFrame() {
    if (!showing_) return;
    if (!showsMove()) {
        if (Input::pointerPressed() || Time::timeSinceSceneLoad() - shownAt_ >= seconds) HideHint();
        return;
    }
    // The first move is shown until it is made: a press on the target.
    if (!findTargets()) return;
    if (!target) {
        HideHint();  // gone with the level (a box knocked away): nothing left to show
        return;
    }
    if (targetWasShown_ && pressedOnTarget()) {
        HideHint();
        return;
    }
    followTarget();
}

// The paths are looked up until the level's objects exist; a path that
// still names nothing after kFindSeconds is a data error: said once, and
// the hint goes.
bool FirstPlayHint::findTargets() {
    if (found_) return true;
    if (!target && !targetPath.empty()) target = object().scene().findByPath(targetPath);
    if (!dragTo && !dragToPath.empty()) dragTo = object().scene().findByPath(dragToPath);
    found_ = target && (dragTo || dragToPath.empty());
    if (found_) return true;
    if (targetPath.empty() && !target) {
        HideHint();  // a hand with nothing to show, said at start
    } else if (Time::timeSinceSceneLoad() - shownAt_ >= kFindSeconds) {
        const bool noTarget = !target;
        Log::error("FirstPlayHint on '" + object().path() + "' in scene '" + object().scene().name() + "': field '" +
                   (noTarget ? "targetPath" : "dragToPath") + "' names no object: '" +
                   (noTarget ? targetPath : dragToPath) + "'");
        HideHint();
    }
    return false;
}

// The hand shows the move only on a target the player can see.
void FirstPlayHint::followTarget() {
    const bool shown = target->activeInHierarchy();
    targetWasShown_ = shown;
    if (!hand) return;
    hand->object().setActive(shown);
    if (shown) moveHand();
}

void FirstPlayHint::hideAll(const Scene& scene) {
    for (Component* c : scene.liveComponents())
        if (auto* hint = dynamic_cast<FirstPlayHint*>(c); hint && hint->showing_) hint->HideHint();
}

void FirstPlayHint::HideHint() {
    showing_ = false;
    if (label) label->object().setActive(false);
    if (hand) hand->object().setActive(false);
}

namespace {

// The screen box around world points.
ScreenRect screenBox(const Camera& camera, const Vec3* points, int count) {
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (int i = 0; i < count; ++i) {
        const Vec3 at = camera.worldToScreenPoint(points[i]);
        x0 = std::min(x0, at.x), y0 = std::min(y0, at.y), x1 = std::max(x1, at.x), y1 = std::max(y1, at.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

}  // namespace

ScreenRect FirstPlayHint::targetRect(const SceneObject& o) const {
    if (const UiRect* r = o.getComponent<UiRect>()) return r->rect();
    const Camera* camera = Camera::main();
    if (!camera) return {};
    if (const Collider* c = o.getComponent<Collider>()) {
        const Bounds b = c->bounds();
        Vec3 corners[8];
        for (int corner = 0; corner < 8; ++corner)
            corners[corner] = {corner & 1 ? b.max().x : b.min().x, corner & 2 ? b.max().y : b.min().y,
                               corner & 4 ? b.max().z : b.min().z};
        return screenBox(*camera, corners, 8);
    }
    // A flat picking box (a truck part): its four corners where it lies.
    if (const BoxCollider2D* c = o.getComponent<BoxCollider2D>()) {
        Vec3 corners[4];
        for (int corner = 0; corner < 4; ++corner) {
            const Vec2 local =
                c->offset + Vec2{(corner & 1 ? 0.5f : -0.5f) * c->size.x, (corner & 2 ? 0.5f : -0.5f) * c->size.y};
            corners[corner] = o.transform().transformPoint({local.x, local.y, 0});
        }
        return screenBox(*camera, corners, 4);
    }
    // No shape to go by: a finger's width around where it stands.
    const Vec3 at = camera->worldToScreenPoint(o.transform().position());
    const float half = 0.05f * std::min(Input::screenSize().x, Input::screenSize().y);
    return {at.x - half, at.y - half, 2 * half, 2 * half};
}

bool FirstPlayHint::pressedOnTarget() const {
    const ScreenRect r = targetRect(*target);
    if (Input::pointerPressed() && (anywhere || r.contains(Input::pointerPressPosition()))) return true;
    for (const Touch& t : Input::touches())
        if (t.phase == TouchPhase::Began && t.fingerId != 0 && (anywhere || r.contains(t.pressPosition))) return true;
    return false;
}

// Taps the target (down and up, a finger's press), or slides from it to
// `dragTo` and starts again; the fingertip is the hand rect's pivot.
void FirstPlayHint::moveHand() {
    const Canvas* canvas = hand->canvas();
    if (!canvas) return;
    const Vec2 from = targetRect(*target).center();
    const float phase = static_cast<float>(std::fmod(Time::timeSinceSceneLoad() - shownAt_, period)) / period;
    Vec2 at = from;
    if (dragTo) {
        const Vec2 to = targetRect(*dragTo).center();
        const float slide = std::clamp((phase - 0.15f) / 0.6f, 0.0f, 1.0f);
        const float eased = slide * slide * (3 - 2 * slide);
        at = from + (to - from) * eased;
    } else {
        const float press = 0.5f - 0.5f * std::cos(phase * 6.2831853f);
        at.y += press * 0.03f * std::min(Input::screenSize().x, Input::screenSize().y);
    }
    handPoint_ = at;
    hand->setAnchoredPosition(canvas->canvasPoint(at));
}

void markHintLabels(const Scene& scene, std::vector<UiWidget>& widgets) {
    scene.forEachObject([&](SceneObject& o) {
        const FirstPlayHint* hint = o.getComponent<FirstPlayHint>();
        if (!hint || !hint->hintLabel()) return;
        const std::string path = hint->hintLabel()->object().path();
        for (UiWidget& w : widgets)
            if (w.path == path && w.kind == "label") w.hint = true;
    });
}

void registerFirstPlayHint() {
    registerType<FirstPlayHint>("FirstPlayHint");
}

}  // namespace mh
