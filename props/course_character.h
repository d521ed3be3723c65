#pragma once
// The obstacle-course character kit, as little of it as the hazards need:
// a body walked by the on-screen stick (or the keyboard axes when the stick
// is centred), a hit reaction that sets the body's velocity and lets the
// push die away, checkpoints to return to, and its lives. The hazards find
// it on the object tagged "Player" that touched them.
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/data/type_info_fwd.h"
#include "engine/math/math.h"

namespace mh {

class Joystick;
class RigidBody;

class CourseCharacter final : public Component {
public:
    static void describe(TypeInfo<CourseCharacter>& t);

    // The body takes `velocity` at once; the push then fades to nothing
    // over `duration` seconds while the stick gets its control back.
    void HitReaction(Vec3 velocity, float duration);
    // Back to the place stored at the last checkpoint, standing still.
    void ReturnToCheckpoint();
    void SetCheckpoint(Vec3 position);
    // The level is over: the character stops, no longer walks and is no
    // longer thrown.
    void Stop();
    // One life gone (a `Harm` touched it): none while the grace time of the
    // last loss runs, or when the level is over; the last one stops it.
    // With `lives` 0 nothing is counted.
    void LoseLife();

    Vec3 checkpoint() const { return checkpoint_; }
    bool pushed() const { return pushLeft_ > 0; }
    int returns() const { return returns_; }
    bool countsLives() const { return lives > 0; }
    int livesAtStart() const { return lives; }
    int livesLeft() const { return livesLeft_; }
    bool outOfLives() const { return countsLives() && livesLeft_ == 0; }
    bool stopped() const { return stopped_; }
    float walkSpeed() const { return speed; }
    const Joystick* joystick() const { return stick.get(); }

private:
    void onStart() override;
    void onPhysicsStep() override;
    Vec3 steering() const;

    float speed = 5;         // units per second at a full stick
    float deadHeight = -20;  // falling below this returns to the checkpoint
    int lives = 0;           // 0: the scene counts no lives
    float graceTime = 0;     // seconds after a lost life in which no other is lost
    Ref<Joystick> stick;     // found by the tag "Joystick" when not set
    Ref<RigidBody> body;
    Vec3 checkpoint_;
    Vec3 push_;
    float pushTime_ = 0;
    float pushLeft_ = 0;
    int returns_ = 0;
    int livesLeft_ = 0;
    double lastLoss_ = -1e9;
    bool stopped_ = false;
};

}  // namespace mh
