/*
 * Turns the animator's state into a kick that acts on the world. Each frame onFrame compares the
 * state with that of the frame before, strikes once on entry and moves the foot for as long as the
 * state lasts.
 */
#include "games/arena/kick_strike.h"

#include <cmath>
#include <numbers>

#include "engine/audio/audio_source.h"
#include "engine/data/registry.h"
#include "engine/fx/animator.h"
#include "engine/physics/physics.h"

namespace mh::Tovrik {

namespace {
constexpr const char* kKickState = "Kick";
constexpr float kHalfAngleCos = 0.5f;  // ahead: within 60 degrees of forward
}  // namespace

void KickStrike::describe(TypeInfo<KickStrike>& t) {
    t.field("foot", &KickStrike::foot);
    t.field("sound", &KickStrike::sound);
    t.field("reach", &KickStrike::reach);
    t.field("knock", &KickStrike::knock);
    t.field("lift", &KickStrike::lift);
    t.field("swing", &KickStrike::swing);
}

// The foot's scene position is kept as the rest point that each swing is measured from.
void KickStrike::onStart() {
    anim_ = getComponent<Animator>();
    if (foot) {
        footZ_ = foot->transform().localPosition().z;
        foot->setActive(false);
    }
}

void KickStrike::onFrame() {
    const bool kicking = anim_ && anim_->isInState(kKickState);
    // Only the change into the state strikes, so a kick lasting 30 frames knocks bodies once. The
    // state must be left before another strike can come.
    if (kicking && !kicking_) strike();
    kicking_ = kicking;
    swingFoot(kicking, kicking ? anim_->normalizedTime() : 0);
}

void KickStrike::strike() {
    ++kicks_;
    if (sound) sound->play();
    const Vec3 me = transform().position();
    const Vec3 forward = transform().forward();
    object().scene().forEachObject([&](SceneObject& o) {
        if (&o == &object() || o.destroyRequested()) return;
        RigidBody* body = o.getComponent<RigidBody>();
        if (!body || body->isKinematic || !body->isActiveAndEnabled()) return;
        Vec3 d = o.transform().position() - me;
        // Reach and angle are measured on the flat, so a body higher or lower is judged by its
        // ground distance.
        d.y = 0;
        const float far = d.length();
        if (far > reach) return;
        // A body at the character's own spot has no direction and would divide by zero, so it is
        // knocked straight forward.
        const Vec3 away = far > 1e-4f ? d / far : forward;
        if (dot(away, forward) < kHalfAngleCos) return;
        body->wakeUp();
        // VelocityChange ignores mass: with the defaults a heavy crate and a light shot both gain
        // 8 outward and 2 upward.
        body->addForce(away * knock + Vec3{0, lift, 0}, ForceMode::VelocityChange);
        ++knocked_;
    });
}

// Out and back over the state's length: a half sine of the swing.
void KickStrike::swingFoot(bool kicking, float t) {
    if (!foot) return;
    if (foot->activeSelf() != kicking) foot->setActive(kicking);
    Vec3 at = foot->transform().localPosition();
    // With a swing of 0.5 the foot is at rest at t 0, 0.5 out at t 0.5 and back at t 1. Outside
    // the kick t is 0, which returns it to rest.
    at.z = footZ_ + swing * std::sin(std::numbers::pi_v<float> * t);
    foot->transform().setLocalPosition(at);
}

}  // namespace mh::Tovrik
