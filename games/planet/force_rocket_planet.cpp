/*
 * Flies a rigid body by writing its velocity on each physics step while the pointer is held and
 * stopMove is true. Contacts and triggers end the flight in different ways: a contact makes the
 * body kinematic, while the finish trigger clears its motion and drops the flag that the physics
 * step tests.
 */
#include "games/planet/force_rocket_planet.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/data/registry.h"
#include "engine/input/input.h"

namespace mh {

void ForceRocketPlanet::describe(TypeInfo<ForceRocketPlanet>& t) {
    t.field("forceImpulse", &ForceRocketPlanet::forceImpulse);
    t.field("forceY", &ForceRocketPlanet::forceY);
    t.field("forceZ", &ForceRocketPlanet::forceZ);
    t.field("torqueRotation", &ForceRocketPlanet::torqueRotation);
    t.field("tilt", &ForceRocketPlanet::tilt);
    t.field("stopMove", &ForceRocketPlanet::stopMove);
    t.method("Movement", &ForceRocketPlanet::Movement);
}

void ForceRocketPlanet::onStart() {
    rigidbodyPlayer = getComponent<RigidBody>();
    obstacleRenderer = getComponent<Shape>();
    if (!rigidbodyPlayer) Log::debug("ForceRocketPlanet: the rocket has no rigid body");
    // Set here again, so a value loaded from scene data does not outlast the start.
    stopMove = true;
}

void ForceRocketPlanet::onPhysicsStep() {
    // Letting go leaves the velocity as it was: the rocket coasts and falls.
    if (Input::pointerHeld() && stopMove) Movement();
}

void ForceRocketPlanet::Movement() {
    if (!rigidbodyPlayer) return;
    // With the defaults 4, 1 and 0.5 this gives (0, 4, 2), and the tilt of 25 then turns z speed 2
    // into a pitch of 50.
    rigidbodyPlayer->setVelocity({0, forceImpulse * forceY, forceImpulse * forceZ});
    const Vec3 velocity = rigidbodyPlayer->velocity();
    rigidbodyPlayer->setRotation(Quat::fromEuler(velocity.z * tilt, 0, 0));
}

void ForceRocketPlanet::onContactBegin(const Contact& contact) {
    if (!contact.object) return;
    if (contact.object->compareTag("WaterProp")) {
        if (rigidbodyPlayer) rigidbodyPlayer->isKinematic = true;
    } else if (contact.object->compareTag("Prop")) {
        if (rigidbodyPlayer) rigidbodyPlayer->isKinematic = true;
        object().setActive(false);
    }
}

void ForceRocketPlanet::onTriggerEnter(Collider& other) {
    if (!other.object().compareTag("Finish")) return;
    if (rigidbodyPlayer) {
        // Spin and speed are cleared as the flag falls, because no later step overwrites them.
        rigidbodyPlayer->setAngularVelocity({});
        rigidbodyPlayer->setVelocity({});
    }
    stopMove = false;
    // Only the collider goes, so this finish cannot trigger again; its
    // object (and whatever it shows) stays.
    destroy(&other);
}

}  // namespace mh
