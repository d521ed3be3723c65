/*
 * Turns a held pointer into a push on the rigid body and corrects the car's pose each frame.
 * onFrame samples the input into move, which onPhysicsStep reads later, then checks for a fall and
 * runs CarControl. Each put-back sets cause_ first and goes through ReGeneration, which searches
 * from endPos. Contacts and triggers are passed on through static events, shared by all instances.
 */
#include "games/runner/touch_hold_accelerate.h"

#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "games/runner/trap.h"
#include "engine/data/registry.h"

namespace mh {

void TouchHoldAccelerate::describe(TypeInfo<TouchHoldAccelerate>& t) {
    t.field("isGrounded", &TouchHoldAccelerate::isGrounded);
    t.field("deadHeight", &TouchHoldAccelerate::deadHeight);
    t.field("speed", &TouchHoldAccelerate::speed);
    t.field("rotationSpeed", &TouchHoldAccelerate::rotationSpeed);
    t.field("maxDist", &TouchHoldAccelerate::maxDist);
    t.field("_destroyCoinEffect", &TouchHoldAccelerate::_destroyCoinEffect);
    t.method("CarControl", &TouchHoldAccelerate::CarControl);
}

void TouchHoldAccelerate::onStart() {
    rb = getComponent<RigidBody>();
    if (!rb) Log::debug("The object requires a rigid body.");
    SceneObject* first = transform().childCount() > 0 ? transform().child(0) : nullptr;
    if (first && first->name() == "FlipDetector") {
        flipDecetor = first;
    } else {
        Log::debug("There is no FlipDetector.");
        cause_ = RespawnCause::Start;
        ReGeneration(nullptr);
    }
    // Read after the possible put-back above, so the start is where the car really stands. endPos
    // then gives the search an origin for a car that turns round before it has ever fallen.
    startPos = transform().position();
    endPos = startPos;
    isRespawn = true;
}

void TouchHoldAccelerate::onFrame() {
    // Only a fall moves endPos; a car put back for facing backwards is searched for from the last
    // fall, or from the start.
    if (transform().position().y < deadHeight) {
        endPos = transform().position();
        cause_ = RespawnCause::Fall;
        ReGeneration(nullptr);
    }
    move = Input::pointerHeld() || (Input::touchCount() == 1 && Input::touch(0).phase == TouchPhase::Began);
    CarControl();
}

// atan2 takes x first, so +z reads 0: a forward of (1, 0, 0) gives 90 and (-1, 0, 0) gives -90.
float TouchHoldAccelerate::heading() const {
    const Vec3 f = transform().forward();
    return std::atan2(f.x, f.z) * kRad2Deg;
}

void TouchHoldAccelerate::keepOnCentreLine() {
    const Vec3 p = transform().position();
    transform().setPosition({0, p.y, p.z});
    // Look along the current forward with world up: roll goes, heading and pitch stay.
    transform().setRotation(Quat::lookRotation(transform().forward(), Vec3::up()));
    // The body gets the same pose as the transform, so the two agree.
    if (rb) {
        rb->setPosition(transform().position());
        rb->setRotation(transform().rotation());
    }
}

void TouchHoldAccelerate::CarControl() {
    // An x of exactly 0 passes both tests, so roll is levelled only when the car has drifted
    // sideways.
    if (transform().position().x < 0) keepOnCentreLine();
    if (transform().position().x > 0) keepOnCentreLine();
    // The track runs along +z: a car facing backwards (more than 160 degrees
    // either way) goes back, one turned a little either way drives on.
    if (std::fabs(heading()) > 160) {
        cause_ = RespawnCause::Backward;
        ReGeneration(nullptr);
    }
}

// With a step of 0.02 s the factor dt * 100 is 2, so a speed of 20 pushes with 40 and a
// rotationSpeed of 2 gives a torque of -4.
void TouchHoldAccelerate::onPhysicsStep() {
    if (!move || !rb) return;
    const float dt = Time::deltaTime();
    if (isGrounded)
        rb->addForce(transform().forward() * speed * dt * 100, ForceMode::Acceleration);
    else
        rb->addTorque(transform().right() * rotationSpeed * dt * -100, ForceMode::Force);
}

void TouchHoldAccelerate::onContactBegin(const Contact& contact) {
    if (!contact.object || !contact.object->compareTag("FinishBox")) return;
    OnGameOver.raise();
    // A kinematic body ignores forces, so holding on no longer pushes the car past the finish.
    if (rb) {
        rb->isKinematic = true;
        rb->detectCollisions = false;
    }
}

void TouchHoldAccelerate::onTriggerEnter(Collider& other) {
    SceneObject& o = other.object();
    if (o.compareTag("ContactBox")) OnGameRestart.raise();
    if (o.compareTag("Coin")) {
        OnCoin.raise();
        const Vec3 coin = o.transform().position();
        // The effect is optional; the coin is counted and destroyed without it. It appears 1.2
        // above the coin, at the car's z.
        if (_destroyCoinEffect) {
            const Quat rotation = _destroyCoinEffect.desc()->root.rotation;
            instantiate(_destroyCoinEffect, {coin.x, coin.y + 1.2f, transform().position().z}, rotation);
        }
        destroy(&o);
    }
}

void TouchHoldAccelerate::ReGeneration(SceneObject* _gameobject) {
    (void)_gameobject;
    bool found = false;
    // From an endPos.x of 0 the rays drop at x -5, -10 and so on to -50. A miss or a trap moves on
    // to the next one.
    for (int i = 0; i < 10 && !found; ++i) {
        const Vec3 origin{endPos.x - 5 - 5 * static_cast<float>(i), 20, startPos.z};
        RaycastHit h;
        if (Physics::raycast(origin, Vec3::down(), h, maxDist) && h.object && !h.object->getComponent<Trap>()) {
            hit = h;
            found = true;
        }
    }
    // If all ten rays fail, the car stays where it is and OnRespawn is not raised.
    if (!found) return;
    const Vec3 ground = hit.object->transform().position();
    // Clears the motion first, or the car would carry its falling speed into the new place.
    if (rb) {
        rb->setVelocity({});
        rb->setAngularVelocity({});
    }
    // The height comes from the ground object's own position, not from the point the ray hit. The
    // next CarControl brings x back to 0; after a fall that is later in the same frame.
    transform().setPosition(ground + Vec3{0, 5, startPos.z});
    transform().setRotation(Quat::identity());
    if (rb) {
        rb->setPosition(transform().position());
        rb->setRotation(Quat::identity());
    }
    isRespawn = true;
    OnRespawn.raise();
}

}  // namespace mh
