/*
 * Registers the rigid body and the 3D and 2D collider types with the data registry under their
 * names. The static flag makes every call after the first return at once.
 */
#include "engine/physics/physics.h"

#include "engine/data/registry.h"

namespace mh {

void registerPhysicsTypes() {
    static bool done = false;
    if (done) return;
    done = true;
    registerType<RigidBody>("RigidBody");
    registerType<BoxCollider>("BoxCollider");
    registerType<SphereCollider>("SphereCollider");
    registerType<CapsuleCollider>("CapsuleCollider");
    registerType<WheelCollider>("WheelCollider");
    registerType<BoxCollider2D>("BoxCollider2D");
    registerType<CircleCollider2D>("CircleCollider2D");
}

}  // namespace mh
