#include "engine/physics/internal/picking.h"

#include <cmath>

#include "engine/core/camera.h"
#include "engine/core/engine.h"
#include "engine/core/layers.h"
#include "engine/core/pointer_hooks.h"
#include "engine/input/input.h"
#include "engine/physics/physics.h"

namespace mh {

namespace {
// Colliders this close along the ray count as level; the later one in scene order wins.
constexpr float kLevel = 1e-4f;
}  // namespace

SceneObject* PointerPicking::pick(Vec2 screenPoint) {
    Camera* camera = Camera::main();
    Engine* engine = Engine::currentOrNull();
    if (!camera || !engine) return nullptr;
    const Ray ray = camera->screenPointToRay(screenPoint);
    SceneObject* best = nullptr;
    float bestDistance = camera->far;
    engine->scene().forEachObject([&](SceneObject& o) {
        if (!o.activeInHierarchy()) return;
        for (Collider2D* c : o.getComponents<Collider2D>()) {
            // A ray nearly parallel to the collider's z plane has no usable crossing, and the
            // division below would blow up.
            if (!c->isActiveAndEnabled() || std::fabs(ray.direction.z) < 1e-6f) continue;
            // Ray parameter where it crosses the object's z plane: from z -10 with direction z
            // 0.5, an object at z 0 is reached at 20.
            const float along = (o.transform().position().z - ray.origin.z) / ray.direction.z;
            if (along < 0 || along > bestDistance + kLevel) continue;
            if (!c->overlapPoint(ray.point(along).xy())) continue;
            best = &o;
            // The minimum keeps level colliders from pushing the distance outwards: after a hit at
            // 5, one at 5.00005 wins but the limit stays 5.
            bestDistance = std::min(bestDistance, along);
        }
    });
    RaycastHit hit;
    const unsigned mask = ~Layers::mask("Ignore Raycast");
    // On a tie the 2D collider keeps the pick. The distances compare directly only for a unit ray
    // direction, since raycast normalizes it and the 2D walk does not.
    if (Physics::raycast(ray, hit, camera->far, mask) && hit.distance < bestDistance - kLevel) best = hit.object;
    return best;
}

void PointerPicking::send(SceneObject& object, Step step) {
    // Weak copies are taken first because a handler may destroy components or change the object's
    // list while the loop runs.
    std::vector<Ref<Component>> receivers;
    for (const auto& c : object.components()) receivers.emplace_back(c.get());
    for (const Ref<Component>& r : receivers) {
        Component* c = r.get();
        if (!c || !c->isActiveAndEnabled()) continue;
        switch (step) {
            case Step::Down: c->onPointerDown(); break;
            case Step::Drag: c->onPointerDrag(); break;
            case Step::Up: c->onPointerUp(); break;
        }
    }
}

void PointerPicking::afterInput() {
    const Vec2 at = Input::pointerPosition();
    if (Input::pointerPressed()) {
        // What is under the finger where it landed: a move latched in the
        // same frame must not carry the press off the part it came down on.
        const Vec2 landed = Input::pointerPressPosition();
        pressed_.reset();
        const auto& uiTakes = PointerHooks::uiTakesPointer();
        if (!(uiTakes && uiTakes(landed))) pressed_ = pick(landed);
        if (SceneObject* o = pressed_.get()) send(*o, Step::Down);
        // It moved on since it landed: that is already a drag.
        if (SceneObject* o = pressed_.get(); o && Input::pointerHeld() && at != landed) send(*o, Step::Drag);
        if (!Input::pointerReleased()) return;  // a tap goes on to its release
    } else if (Input::pointerHeld()) {
        if (SceneObject* o = pressed_.get()) send(*o, Step::Drag);
        return;
    }
    if (!Input::pointerReleased()) return;
    const Ref<SceneObject> released = pressed_;
    pressed_.reset();
    if (!released) return;
    send(*released, Step::Up);
    // Released over what was pressed: a click, as a button would take it.
    if (released && pick(at) == released.get()) click(*released);
}

}  // namespace mh
