/*
 * Waits for one named truck to enter a trigger and answers with an event, the full frame and
 * confetti, which onStart has hidden until then.
 */
#include "games/parking/park_truck.h"

#include "engine/data/registry.h"
#include "engine/physics/physics.h"

namespace mh {

void ParkTruck::describe(TypeInfo<ParkTruck>& t) {
    t.field("targetTruck", &ParkTruck::targetTruck);
    t.field("frameFull", &ParkTruck::frameFull);
    t.field("confettiExplosion", &ParkTruck::confettiExplosion);
    t.method("ExplodeFinish", &ParkTruck::ExplodeFinish);
}

void ParkTruck::onStart() {
    for (const Ref<SceneObject>& c : confettiExplosion)
        if (c) c->setActive(false);
}

void ParkTruck::onTriggerEnter(Collider& other) {
    // Compares the name of the collider's own object, so a collider on a differently named child
    // does not count.
    if (!targetTruck || other.object().name() != targetTruck->name()) return;
    if (!filled_) {
        filled_ = true;
        OnGameOver.raise();
    }
    if (frameFull) frameFull->setActive(true);
    ExplodeFinish();
}

void ParkTruck::ExplodeFinish() {
    for (const Ref<SceneObject>& c : confettiExplosion)
        if (c) c->setActive(true);
}

}  // namespace mh
