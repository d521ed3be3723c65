/*
 * Sets the body's spin once at start, or logs an error when the object has no rigid body.
 */
#include "games/shooter/done_random_rotator.h"

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/data/registry.h"
#include "engine/physics/physics.h"

namespace mh {

void Done_RandomRotator::describe(TypeInfo<Done_RandomRotator>& t) {
    t.field("tumble", &Done_RandomRotator::tumble);
}

void Done_RandomRotator::onStart() {
    RigidBody* body = getComponent<RigidBody>();
    if (!body) {
        Log::error("Done_RandomRotator on '" + name() + "': needs a RigidBody on its object");
        return;
    }
    // The random point's distance from the centre scales the spin, so objects sharing one tumble
    // value still turn at different rates.
    body->setAngularVelocity(Random::insideUnitSphere() * tumble);
}

}  // namespace mh
