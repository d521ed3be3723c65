#include "engine/ui/ui_system.h"

#include "engine/core/pointer_hooks.h"
#include "engine/input/input.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/joystick.h"
#include "engine/ui/ui_rect.h"

namespace mh {

namespace {

// What on this object takes a press, if anything: a button before a stick
// before a blocking image.
Component* receiverOn(const SceneObject& o) {
    Component* found = nullptr;
    int rank = 0;
    for (const auto& c : o.components()) {
        if (!c->isActiveAndEnabled()) continue;
        int r = 0;
        if (dynamic_cast<Button*>(c.get()))
            r = 3;
        else if (dynamic_cast<Joystick*>(c.get()))
            r = 2;
        else if (auto* image = dynamic_cast<Image*>(c.get()); image && image->raycastTarget)
            r = 1;
        if (r > rank) {
            rank = r;
            found = c.get();
        }
    }
    return found;
}

}  // namespace

UiSystem::UiSystem() {
    // Stateless: it asks whichever engine is current, so a second engine (a
    // test inside a test) or a finished one cannot leave it dangling.
    PointerHooks::uiTakesPointer() = [](Vec2 p) {
        Engine* e = Engine::currentOrNull();
        return e && e->system<UiSystem>() && receiverAt(e->scene(), p) != nullptr;
    };
}

Component* UiSystem::receiverAt(const Scene& scene, Vec2 screenPoint) {
    Component* top = nullptr;
    scene.forEachObject([&](SceneObject& o) {
        if (!o.activeInHierarchy()) return;
        const UiRect* r = o.getComponent<UiRect>();
        if (!r || !r->rect().contains(screenPoint)) return;
        if (Component* c = receiverOn(o)) top = c;
    });
    return top;
}

std::vector<UiSystem::FingerStep> UiSystem::fingerSteps() {
    std::vector<FingerStep> steps;
    FingerStep pointer;
    pointer.at = Input::pointerPosition();
    pointer.landed = Input::pointerPressed();
    pointer.landedAt = Input::pointerPressPosition();
    // Released and held again in one frame: the old press ended before the new one.
    const bool held = Input::pointerHeld();
    pointer.liftedFirst = Input::pointerReleased() && held;
    pointer.lifted = Input::pointerReleased() && !held;
    steps.push_back(pointer);
    for (const Touch& t : Input::touches()) {
        if (t.fingerId == 0) continue;  // the pointer, read above
        FingerStep f;
        f.finger = t.fingerId;
        f.at = t.position;
        f.landed = t.phase == TouchPhase::Began;
        f.landedAt = t.pressPosition;
        f.canceled = t.phase == TouchPhase::Canceled;
        f.lifted = f.canceled || t.phase == TouchPhase::Ended;
        steps.push_back(f);
    }
    return steps;
}

bool UiSystem::land(const Scene& scene, const FingerStep& f) {
    Component* r = receiverAt(scene, f.landedAt);
    Hold hold;
    hold.finger = f.finger;
    if (auto* b = dynamic_cast<Button*>(r); b && b->interactable) {
        hold.button = b;
        hold.over = true;
    } else if (auto* j = dynamic_cast<Joystick*>(r); j && !j->dragging()) {
        hold.stick = j;
        j->beginDrag(f.landedAt);
    } else {
        return false;  // nothing, a greyed button, a blocking image or a stick another finger holds
    }
    holds_.push_back(std::move(hold));
    return true;
}

void UiSystem::follow(const Scene& scene, const FingerStep& f) {
    for (Hold& h : holds_) {
        if (h.finger != f.finger) continue;
        if (Joystick* j = h.stick.get()) j->dragTo(f.at);
        // The pressed look follows the finger: slide off and it lets go.
        if (Button* b = h.button.get()) h.over = b->isActiveAndEnabled() && receiverAt(scene, f.at) == b;
    }
}

void UiSystem::lift(const FingerStep& f, bool clicks) {
    std::erase_if(holds_, [&](Hold& h) {
        if (h.finger != f.finger) return false;
        if (Joystick* j = h.stick.get()) j->endDrag();
        Button* b = h.button.get();
        if (b && clicks && h.over && b->interactable && b->isActiveAndEnabled()) clicks_.push_back(h.button);
        return true;
    });
}

void UiSystem::afterInput() {
    const Scene& scene = Engine::current().scene();
    std::vector<Ref<Button>> looks;  // every button a finger held or holds this frame
    for (const Hold& h : holds_) looks.push_back(h.button);

    for (const FingerStep& f : fingerSteps()) {
        if (f.liftedFirst) lift(f, true);  // over where it was last seen
        if (f.landed && land(scene, f)) looks.push_back(holds_.back().button);
        follow(scene, f);
        if (f.lifted) lift(f, !f.canceled);
    }

    for (const Ref<Button>& r : looks)
        if (Button* b = r.get()) b->pressed_ = false;
    for (const Hold& h : holds_)
        if (Button* b = h.button.get(); b && h.over) b->pressed_ = true;

    // Clicks last: a binding may load a scene, which ends every hold.
    std::vector<Ref<Button>> clicks;
    clicks.swap(clicks_);
    for (const Ref<Button>& r : clicks)
        if (Button* b = r.get()) click(b->object());
}

void UiSystem::sceneUnloading(Scene&) {
    holds_.clear();
    clicks_.clear();
}

}  // namespace mh
