/*
 * While the pointer is pressed or a single finger is down, onFrame runs Shoot or Kick according to
 * attackType. ShootBT and ClickHitName are not part of that path; they are registered by name, so
 * they can be called from outside the class. GetNameTag and ClickHitName share one ray cast from
 * the main camera through the pointer.
 */
#include "games/arena/shooter.h"

#include "engine/core/camera.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/data/registry.h"
#include "engine/fx/animator.h"
#include "engine/input/input.h"
#include "engine/physics/physics.h"
#include "games/arena/bullet.h"

namespace mh::Tovrik {

namespace {

constexpr float kPickLength = 100;

// True guarantees that hit.object is set, so callers use it without a check. No main camera, or
// nothing within kPickLength, gives false.
bool pointerHit(RaycastHit& hit) {
    const Camera* camera = Camera::main();
    return camera && Physics::raycast(camera->screenPointToRay(Input::pointerPosition()), hit, kPickLength) &&
           hit.object;
}

}  // namespace

void Shooter::describe(TypeInfo<Shooter>& t) {
    t.field("attackType", &Shooter::attackType);
    t.field("projectile", &Shooter::projectile);
    t.field("offfset", &Shooter::offfset);
    t.field("power", &Shooter::power);
    t.field("mode", &Shooter::mode);
    t.method("Shoot", &Shooter::Shoot);
    t.method("ShootBT", &Shooter::ShootBT);
    t.method("Kick", &Shooter::Kick);
    t.method("ClickHitName", &Shooter::ClickHitName);
}

void Shooter::onFrame() {
    // (The editor's aiming line along forward x offfset has nothing to draw on here.)
    // One finger down counts in every frame it stays down, not only the first.
    if (!Input::pointerPressed() && Input::touchCount() != 1) return;
    if (attackType == WeaponType::kick)
        Kick();
    else if (attackType == WeaponType::bullet)
        Shoot();
}

void Shooter::Shoot() {
    if (!projectile) return;
    const Transform& me = transform();
    const Vec3 p = me.position() + me.forward() + me.up();
    SceneObject* shot = instantiate(projectile, p, me.rotation());
    // Forward plus up points 45 degrees above the facing direction and has length 1.41, so power
    // 10 pushes with about 14.
    if (RigidBody* body = shot ? shot->getComponent<RigidBody>() : nullptr)
        body->addForce((me.forward() + me.up()) * power, mode);
}

void Shooter::ShootBT() {
    if (!projectile) return;
    const Transform& me = transform();
    SceneObject* shot = instantiate(projectile, me.position() + me.forward() * offfset, me.rotation());
    // This direction serves the bullet's first frame only, because Bullet::onFrame then overwrites
    // it with world +z.
    if (Bullet* bullet = shot ? shot->getComponent<Bullet>() : nullptr) bullet->Setup(me.forward());
}

void Shooter::Kick() {
    if (Animator* anim = getComponent<Animator>()) anim->setTrigger("Kick");
}

std::string Shooter::GetNameTag() const {
    RaycastHit hit;
    if (!pointerHit(hit)) return {};
    return hit.object->name().substr(0, 3);
}

void Shooter::ClickHitName() {
    // Only the frame of the press counts, so holding the pointer does not start a new routine
    // every frame.
    if (!Input::pointerPressed()) return;
    RaycastHit hit;
    if (!pointerHit(hit)) return;
    startRoutine(this, ScaleMe(Ref<SceneObject>(hit.object)));
    Log::debug("You selected the " + hit.object->name());
}

// Two overlapping taps take a scale of 1 to 1.2 and 1.44, then back to 1.2 and 1. The reference is
// tested again after the wait because the object may have been destroyed in that half second.
Routine Shooter::ScaleMe(Ref<SceneObject> objTr) {
    // Each routine undoes its own factor, so overlapping taps end at the first scale.
    if (objTr) objTr->transform().setLocalScale(objTr->transform().localScale() * 1.2f);
    co_await waitSeconds(0.5);
    if (objTr) objTr->transform().setLocalScale(objTr->transform().localScale() / 1.2f);
}

}  // namespace mh::Tovrik
