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

void UiSystem::afterInput() {
    const Scene& scene = Engine::current().scene();
    const Vec2 at = Input::pointerPosition();

    if (Input::pointerPressed()) {
        Component* r = receiverAt(scene, at);
        if (auto* b = dynamic_cast<Button*>(r); b && b->interactable) {
            pressed_ = b;
            b->pressed_ = true;
        } else if (auto* j = dynamic_cast<Joystick*>(r)) {
            dragged_ = j;
            j->beginDrag(at);
        }
    }

    if (Joystick* j = dragged_.get(); j && Input::pointerHeld()) j->dragTo(at);

    Button* b = pressed_.get();
    if (Input::pointerReleased()) {
        if (b) {
            b->pressed_ = false;
            if (b->interactable && b->isActiveAndEnabled() && receiverAt(scene, at) == b) click(b->object());
        }
        pressed_.reset();
        if (Joystick* j = dragged_.get()) j->endDrag();
        dragged_.reset();
    } else if (b) {
        // The pressed look follows the finger: slide off and it lets go.
        b->pressed_ = b->isActiveAndEnabled() && receiverAt(scene, at) == b;
    }
}

void UiSystem::sceneUnloading(Scene&) {
    pressed_.reset();
    dragged_.reset();
}

}  // namespace mh
