/*
 * Steers an enemy sideways with two cooperating parts: the Evade routine picks a target sideways
 * speed and later sets it back to 0, while each physics step moves the body's speed towards that
 * target, clamps the position and sets the roll. They share only targetManeuver. Without a rigid
 * body neither does anything.
 */
#include "games/shooter/done_evasive_maneuver.h"

#include <cmath>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/data/registry.h"
#include "engine/physics/physics.h"
#include "games/shooter/boundary_field.h"

namespace mh {

void Done_EvasiveManeuver::describe(TypeInfo<Done_EvasiveManeuver>& t) {
    t.field("boundary", &Done_EvasiveManeuver::boundary);
    t.field("tilt", &Done_EvasiveManeuver::tilt);
    t.field("dodge", &Done_EvasiveManeuver::dodge);
    t.field("smoothing", &Done_EvasiveManeuver::smoothing);
    t.field("startWait", &Done_EvasiveManeuver::startWait);
    t.field("maneuverTime", &Done_EvasiveManeuver::maneuverTime);
    t.field("maneuverWait", &Done_EvasiveManeuver::maneuverWait);
}

// Returns the target itself once it is within maxStep, so the speed never overshoots: from 0
// towards 3 with a step of 2 it gives 2, then 3.
float Done_EvasiveManeuver::approach(float current, float target, float maxStep) {
    if (std::fabs(target - current) <= maxStep) return target;
    return current + (target > current ? maxStep : -maxStep);
}

void Done_EvasiveManeuver::onStart() {
    rbEnemy = getComponent<RigidBody>();
    if (!rbEnemy) {
        Log::error("Done_EvasiveManeuver on '" + name() + "': needs a RigidBody on its object");
        return;
    }
    // The mover on the same object has set the forward speed by now (it comes first).
    currentSpeed = rbEnemy->velocity().z;
    startRoutine(this, Evade());
}

Routine Done_EvasiveManeuver::Evade() {
    co_await waitSeconds(Random::range(startWait.x, startWait.y));
    for (;;) {
        // Towards the middle: a ship on the centre line goes to -x.
        const float towardsMiddle = transform().position().x >= 0 ? -1.0f : 1.0f;
        // The random part is only the size, the factor gives the side: at x = 4 with dodge 5 the
        // target lies between -5 and -1.
        targetManeuver = Random::range(1.0f, dodge) * towardsMiddle;
        co_await waitSeconds(Random::range(maneuverTime.x, maneuverTime.y));
        targetManeuver = 0;
        co_await waitSeconds(Random::range(maneuverWait.x, maneuverWait.y));
    }
}

void Done_EvasiveManeuver::onPhysicsStep() {
    if (!rbEnemy) return;
    // smoothing is a change of speed per second: at 5, a step of 0.02 s changes the speed by at
    // most 0.1.
    const float sideways = approach(rbEnemy->velocity().x, targetManeuver, smoothing * Time::deltaTime());
    const Vec3 velocity{sideways, 0, currentSpeed};
    rbEnemy->setVelocity(velocity);
    rbEnemy->setPosition(boundary.clamp(rbEnemy->position()));
    rbEnemy->setRotation(Quat::fromEuler(0, 0, -tilt * velocity.x));
}

}  // namespace mh
