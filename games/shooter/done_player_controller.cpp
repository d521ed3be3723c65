/*
 * Drives the ship from two callbacks: onFrame handles firing and its cooldown, onPhysicsStep
 * handles speed, field limits and roll. Firing does not need the rigid body, so a ship without one
 * can still shoot but is not steered.
 */
#include "games/shooter/done_player_controller.h"

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/data/registry.h"
#include "engine/input/input.h"
#include "engine/physics/physics.h"
#include "games/shooter/boundary_field.h"
#include "games/shooter/volley.h"

namespace mh {

void Done_PlayerController::describe(TypeInfo<Done_PlayerController>& t) {
    t.field("speed", &Done_PlayerController::speed);
    t.field("tilt", &Done_PlayerController::tilt);
    t.field("boundary", &Done_PlayerController::boundary);
    t.field("joystickPlayer", &Done_PlayerController::joystickPlayer);
    t.field("shot", &Done_PlayerController::shot);
    t.field("shotSpawn", &Done_PlayerController::shotSpawn);
    t.field("fireRate", &Done_PlayerController::fireRate);
}

void Done_PlayerController::onStart() {
    rbPlayer = getComponent<RigidBody>();
    if (!rbPlayer) Log::error("Done_PlayerController on '" + name() + "': needs a RigidBody on its object");
}

void Done_PlayerController::onFrame() {
    if (Input::buttonHeld("Fire1") && Time::time() > nextFire) {
        // The wait is counted from this volley: with fireRate 0.25, one fired at 1.00 blocks the
        // next until the time has passed 1.25.
        nextFire = Time::time() + fireRate;
        fireVolley(shot, shotSpawn, *this);
    }
}

void Done_PlayerController::onPhysicsStep() {
    if (!rbPlayer) return;
    // Only the horizontal value: the ship never moves up or down the field.
    const float sideways = joystickPlayer ? joystickPlayer->horizontal() : 0.0f;
    // The speed follows the stick at once, with no easing: a horizontal value of 0.5 at speed 10
    // gives 5.
    const Vec3 velocity{sideways * speed, 0, 0};
    rbPlayer->setVelocity(velocity);
    rbPlayer->setPosition(boundary.clamp(rbPlayer->position()));
    rbPlayer->setRotation(Quat::fromEuler(0, 0, -tilt * velocity.x));
}

}  // namespace mh
