/*
 * Throws debris from this object's position and shakes a camera for a moment. Play records the
 * camera, its position and the start time; onLateFrame then moves the camera by a fading offset,
 * and settle takes that offset off when the time is up, on disable or before a new shake. Both
 * rely on the camera standing at base_ + offset_ unless something else has moved it.
 */
#include "shell/crash_effect.h"

#include <cmath>

#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/data/registry.h"

namespace mh {

void CrashEffect::describe(TypeInfo<CrashEffect>& t) {
    t.field("debris", &CrashEffect::debris);
    t.field("pieces", &CrashEffect::pieces, Sign::NotNegative, ParticleEffect::kMaxBurst);
    t.field("shakeTime", &CrashEffect::shakeTime, Sign::NotNegative, 10);
    t.field("shakeAmount", &CrashEffect::shakeAmount, Sign::NotNegative, 10);
    t.field("shakeCamera", &CrashEffect::shakeCamera);
    t.method("Play", &CrashEffect::Play);
}

void registerCrashEffect() {
    registerType<CrashEffect>("CrashEffect");
}

void CrashEffect::onWake() {
    if (!debris) debris = getComponent<ParticleEffect>();
}

void CrashEffect::playAt(Vec3 worldPoint) {
    // Moves this object itself, not just the debris, so a later Play by name starts from the same
    // point.
    transform().setPosition(worldPoint);
    Play();
}

void CrashEffect::playOn(std::string_view tag) {
    if (const SceneObject* target = object().scene().findByTag(tag))
        transform().setPosition(target->transform().position());
    Play();
}

void CrashEffect::Play() {
    if (debris) {
        debris->transform().setPosition(transform().position());
        debris->emit(pieces);
    }
    settle();  // a second crash shakes afresh from where the camera rests
    SceneObject* camera = shakeCamera ? shakeCamera.get() : object().scene().findByTag("MainCamera");
    if (!camera || shakeTime <= 0) return;
    shaken_ = camera;
    base_ = camera->transform().position();
    offset_ = Vec3::zero();
    shakeStart_ = Time::timePrecise();
    shaking_ = true;
}

void CrashEffect::onLateFrame() {
    if (!shaking_) return;
    SceneObject* camera = shaken_.get();
    // The camera can go while it shakes; there is then nothing to put back, and the shake just
    // ends.
    if (!camera) {
        shaking_ = false;
        return;
    }
    Transform& t = camera->transform();
    // A camera that its own step has moved since (a follow camera) shakes
    // about its new place.
    if (t.position() != base_ + offset_) base_ = t.position();
    const auto age = static_cast<float>(Time::timePrecise() - shakeStart_);
    if (age >= shakeTime) {
        settle();
        return;
    }
    // Two sines at unrelated rates: a jolt that does not look like a swing.
    const float fade = 1 - age / shakeTime;
    // The squared fade drops fast: with shakeAmount 0.25, halfway through the time the strength is
    // 0.25 * 0.5 * 0.5 = 0.0625.
    const float a = shakeAmount * fade * fade;
    offset_ = t.right() * (a * std::sin(age * 73.0f)) + t.up() * (a * std::sin(age * 91.0f + 1.3f));
    t.setPosition(base_ + offset_);
}

void CrashEffect::settle() {
    if (shaking_)
        if (SceneObject* camera = shaken_.get()) {
            Transform& t = camera->transform();
            if (t.position() != base_ + offset_) base_ = t.position();
            t.setPosition(base_);
        }
    shaking_ = false;
    offset_ = Vec3::zero();
}

void CrashEffect::onDisable() {
    settle();
}

}  // namespace mh
