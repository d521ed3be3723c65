#include "props/course_character.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/data/registry.h"
#include "engine/input/input.h"
#include "engine/physics/physics.h"
#include "engine/ui/joystick.h"
#include "shell/sound_manager.h"

namespace mh {

void CourseCharacter::describe(TypeInfo<CourseCharacter>& t) {
    t.field("speed", &CourseCharacter::speed);
    t.field("deadHeight", &CourseCharacter::deadHeight);
    t.field("stick", &CourseCharacter::stick);
    t.field("lives", &CourseCharacter::lives);
    t.field("graceTime", &CourseCharacter::graceTime);
    t.method("ReturnToCheckpoint", &CourseCharacter::ReturnToCheckpoint);
    t.method("Stop", &CourseCharacter::Stop);
    t.method("LoseLife", &CourseCharacter::LoseLife);
}

void CourseCharacter::onStart() {
    body = getComponent<RigidBody>();
    if (!body) Log::debug("CourseCharacter: " + name() + " has no rigid body; it cannot walk");
    if (!stick)
        if (SceneObject* o = findByTag("Joystick")) stick = o->getComponent<Joystick>();
    checkpoint_ = transform().position();
    livesLeft_ = lives;
}

Vec3 CourseCharacter::steering() const {
    Vec2 d = stick ? stick->direction() : Vec2{};
    // The keyboard steers only while the stick is centred, so the two never add up.
    if (d.sqrLength() == 0) d = {Input::axis("Horizontal"), Input::axis("Vertical")};
    // Only longer input is shortened: a keyboard diagonal of (1, 1) is no faster than straight
    // ahead, while a half-pushed stick still walks at half speed.
    if (d.sqrLength() > 1) d = d.normalized();
    return Vec3{d.x, 0, d.y} * speed;
}

void CourseCharacter::onPhysicsStep() {
    if (!body) return;
    if (transform().position().y < deadHeight) ReturnToCheckpoint();
    const Vec3 walk = stopped_ ? Vec3{} : steering();
    // Read after the possible return above, so the fall speed cleared there is not written back.
    const Vec3 now = body->velocity();
    Vec3 v{walk.x, now.y, walk.z};
    if (pushLeft_ > 0) {
        // The push fades linearly; the stick gets the share the push has lost.
        const float share = pushLeft_ / pushTime_;
        // With a push of 10, a walk of 4 and half the time left, the result is 10 × 0.5 + 4 × 0.5
        // = 7.
        v.x = push_.x * share + walk.x * (1 - share);
        v.z = push_.z * share + walk.z * (1 - share);
        pushLeft_ -= Time::fixedDeltaTime();
    }
    body->setVelocity(v);
    // Upright, facing where it walks: the arena's shooter fires along it.
    body->setAngularVelocity({});
    // Below about 0.1 units per second the body keeps its last facing, as there is no clear
    // direction to look in.
    if (walk.x * walk.x + walk.z * walk.z > 0.01f) body->setRotation(Quat::lookRotation({walk.x, 0, walk.z}));
}

void CourseCharacter::HitReaction(Vec3 velocity, float duration) {
    // A runner standing at the finish is not knocked off it.
    if (stopped_) return;
    if (body) body->setVelocity(velocity);
    push_ = velocity;
    pushTime_ = std::max(duration, 1e-4f);  // a zero duration is one instant push, not 0/0
    pushLeft_ = duration > 0 ? duration : 0;
    SoundManager::play(FxTypes::BOX);
}

void CourseCharacter::ReturnToCheckpoint() {
    ++returns_;
    pushLeft_ = 0;
    transform().setPosition(checkpoint_);
    if (body) {
        body->setPosition(checkpoint_);
        body->setVelocity({});
        body->setAngularVelocity({});
    }
    SoundManager::play(FxTypes::CARBREAK);
}

void CourseCharacter::SetCheckpoint(Vec3 position) {
    checkpoint_ = position;
}

// Ends walking and any push under way, but falling and checkpoint returns go on, and a later
// HitReaction can still push.
void CourseCharacter::Stop() {
    stopped_ = true;
    pushLeft_ = 0;
}

void CourseCharacter::LoseLife() {
    if (!countsLives() || stopped_ || livesLeft_ == 0) return;
    // Two sentries' shots landing together cost one life, not two.
    if (Time::time() - lastLoss_ < graceTime) return;
    lastLoss_ = Time::time();
    if (--livesLeft_ == 0) Stop();
}

}  // namespace mh
