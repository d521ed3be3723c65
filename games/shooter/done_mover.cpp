/*
 * Gives the body one starting velocity; without a body it logs an error and does nothing.
 */
#include "games/shooter/done_mover.h"

#include "engine/core/log.h"
#include "engine/data/registry.h"
#include "engine/physics/physics.h"

namespace mh {

void Done_Mover::describe(TypeInfo<Done_Mover>& t) {
    t.field("speed", &Done_Mover::speed);
}

void Done_Mover::onStart() {
    RigidBody* body = getComponent<RigidBody>();
    if (!body) {
        Log::error("Done_Mover on '" + name() + "': needs a RigidBody on its object");
        return;
    }
    // Uses the rotation the object has at start; a negative speed sends it backwards.
    body->setVelocity(transform().forward() * speed);
}

}  // namespace mh
