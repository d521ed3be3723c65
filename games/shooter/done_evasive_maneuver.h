#pragma once
// An enemy ship's swerves: it keeps its forward speed and, now and then,
// swerves sideways towards the middle of the field, its sideways speed
// easing towards the swerve's target; it rolls with that speed.
#include "engine/core/component.h"
#include "engine/core/routine.h"
#include "engine/math/math.h"
#include "games/shooter/done_boundary.h"

namespace mh {

template <class C>
class TypeInfo;
class RigidBody;

class Done_EvasiveManeuver final : public Component {
public:
    static void describe(TypeInfo<Done_EvasiveManeuver>& t);

    float target() const { return targetManeuver; }

    // The sideways speed moved towards the target by at most maxStep.
    static float approach(float current, float target, float maxStep);

private:
    void onStart() override;
    void onPhysicsStep() override;
    Routine Evade();

    Done_Boundary boundary;
    float tilt = 0;
    float dodge = 0;
    float smoothing = 0;
    Vec2 startWait;
    Vec2 maneuverTime;
    Vec2 maneuverWait;
    Ref<RigidBody> rbEnemy;
    float currentSpeed = 0;
    float targetManeuver = 0;
};

}  // namespace mh
