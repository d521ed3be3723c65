#pragma once
// The obstacle-course character kit, as little of it as the hazards need:
// a body walked by the on-screen stick (or the keyboard axes when the stick
// is centred), a hit reaction that sets the body's velocity and lets the
// push die away, and checkpoints to return to. The hazards find it on the
// object tagged "Player" that touched them.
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
    // The level is over: the character stops and no longer walks.
    void Stop();

    Vec3 checkpoint() const { return checkpoint_; }
    bool pushed() const { return pushLeft_ > 0; }
    int returns() const { return returns_; }
    float walkSpeed() const { return speed; }
    const Joystick* joystick() const { return stick.get(); }

private:
    void onStart() override;
    void onPhysicsStep() override;
    Vec3 steering() const;

    float speed = 5;         // units per second at a full stick
    float deadHeight = -20;  // falling below this returns to the checkpoint
    Ref<Joystick> stick;     // found by the tag "Joystick" when not set
    Ref<RigidBody> body;
    Vec3 checkpoint_;
    Vec3 push_;
    float pushTime_ = 0;
    float pushLeft_ = 0;
    int returns_ = 0;
    bool stopped_ = false;
};

}  // namespace mh
