/*
 * Trigger events set and clear target, and onFrame chooses between tracking and resting by whether
 * it is set. Both paths ease the rotation and the sensor's alpha a little each frame, so a change
 * of target blends from the current pose. Tracking also measures the angle to the target and calls
 * Shoot when it is under 45 degrees and no earlier shot is held in projectilePool.
 */
#include "games/arena/mob.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/data/registry.h"
#include "engine/fx/animator.h"
#include "engine/fx/particle_effect.h"
#include "engine/fx/sprite.h"
#include "engine/physics/physics.h"

namespace mh::Tovrik {

namespace {
constexpr const char* kTargetPrefix = "Man2";
}

void Mob::describe(TypeInfo<Mob>& t) {
    t.field("target", &Mob::target);
    t.field("damping", &Mob::damping);
    t.field("sensor", &Mob::sensor);
    t.field("detectColor", &Mob::detectColor);
    t.field("normalColor", &Mob::normalColor);
    t.field("sensorAlpha", &Mob::sensorAlpha);
    t.field("speed", &Mob::speed);
    t.field("boundary", &Mob::boundary);
    t.field("projectile", &Mob::projectile);
    t.field("bulletSpeed", &Mob::bulletSpeed);
    t.method("Shoot", &Mob::Shoot);
}

void Mob::onStart() {
    returnRot = transform().rotation();
    if (sensor) {
        // Read before the next line clears the alpha, so the sprite's own alpha is kept. With a
        // sensor present, this replaces a normalColor loaded from content.
        normalColor = sensor->color;
        sensor->color.a = 0;
    }
    // Mobs idle out of step: each starts its idle at one of 70 points.
    const int k = Random::range(0, 70);
    // The factor is 1/70: k = 35 gives a start of 0.5.
    if (Animator* anim = getComponent<Animator>()) anim->play("Mob_Idle", 0, k * 0.014285714f);
}

void Mob::onFrame() {
    const float dt = Time::deltaTime();
    if (target)
        track(dt);
    else
        rest(dt);
}

void Mob::track(float dt) {
    const Vec3 m = transform().position();
    const Vec3 t = target->transform().position();
    // The height difference is left out, so the mob turns about the vertical and does not tilt
    // towards a higher or lower target.
    const Quat desired = Quat::lookRotation({t.x - m.x, 0, t.z - m.z});
    // The cap stops a long frame from turning past the target: dt 0.3 with damping 5 would give
    // 1.5, and becomes 1.
    transform().setRotation(slerp(transform().rotation(), desired, std::min(dt * damping, 1.0f)));
    if (boundary && !boundary->object().activeSelf()) boundary->object().setActive(true);
    if (sensor && sensor->color.a < sensorAlpha) sensor->color.a += dt * speed;
    const float a = TargetAngle(target->transform());
    if (a < 45) {
        if (sensor) sensor->color = detectColor;
        if (!projectilePool) Shoot();
    } else if (sensor) {
        sensor->color = normalColor;
    }
}

void Mob::rest(float dt) {
    transform().setRotation(nlerp(transform().rotation(), returnRot, std::min(dt, 1.0f)));
    if (sensor && sensor->color.a > 0) {
        // Returning here keeps the boundary on during the fade. From alpha 0.5 at speed 1 that
        // takes about half a second.
        sensor->color.a -= dt * speed;
        return;
    }
    // The boundary goes off in the first frame after the fade has finished.
    if (boundary && boundary->object().activeSelf()) boundary->object().setActive(false);
}

float Mob::TargetAngle(const Transform& _target) const {
    const Vec3 d = _target.position() - transform().position();
    const Vec3 f = transform().forward();
    const float b = std::sqrt(d.sqrLength() * f.sqrLength());
    // A target at the mob's own position has no direction; it counts as straight ahead, which
    // avoids dividing by zero.
    if (b < 1e-15f) return 0;
    // Rounding can push the ratio just past 1, where acos gives NaN, hence the clamp. The factor
    // turns radians into degrees.
    return std::acos(std::clamp(dot(d, f) / b, -1.0f, 1.0f)) * 57.29578f;
}

std::string Mob::GetNameTag(const Collider& hit) const {
    return hit.object().name().substr(0, 4);
}

void Mob::Shoot() {
    if (!projectile || !target) return;
    const Transform& me = transform();
    const Vec3 t = target->transform().position();
    const Vec3 m = me.position();
    SceneObject* shot = instantiate(projectile, m + me.forward() + me.up() * 2, me.rotation());
    if (!shot) return;
    // The offset is not normalised, so the push grows with distance: a target 10 units away gets
    // roughly ten times the force of one at 1 unit.
    if (RigidBody* body = shot->getComponent<RigidBody>())
        body->addForce(((t - m) + me.up()) * bulletSpeed, ForceMode::Force);
    if (!projectilePool) projectilePool = shot;
}

void Mob::onTriggerEnter(Collider& other) {
    if (GetNameTag(other) == kTargetPrefix) target = &other.object();
}

void Mob::onTriggerExit(Collider& other) {
    if (GetNameTag(other) == kTargetPrefix) target = nullptr;
}

}  // namespace mh::Tovrik
