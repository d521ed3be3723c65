/*
 * Lists the wheel's data fields and answers questions about its contact and pose. Both getters
 * read stored state such as grounded_, hit_ and compression_ and cast no ray of their own, so they
 * are as fresh as the last update of those fields.
 */
#include "engine/physics/wheel_collider.h"

#include "engine/data/registry.h"

namespace mh {

void WheelCollider::describe(TypeInfo<WheelCollider>& t) {
    t.base<Collider>();
    t.field<Vec3>("center", &WheelCollider::center);
    t.field("radius", &WheelCollider::radius, Sign::NotNegative);
    t.field("suspensionDistance", &WheelCollider::suspensionDistance, Sign::NotNegative);
    t.field("spring", &WheelCollider::spring);
    t.field("damper", &WheelCollider::damper);
    t.field("mass", &WheelCollider::mass, Sign::NotNegative);
    t.field("forwardFriction", &WheelCollider::forwardFriction);
    t.field("sidewaysFriction", &WheelCollider::sidewaysFriction);
    t.field("rollingResistance", &WheelCollider::rollingResistance);
    t.field("engineDrag", &WheelCollider::engineDrag);
}

bool WheelCollider::getGroundHit(WheelHit& hit) const {
    // On false, hit is left as it was.
    if (!grounded_ || !isActiveAndEnabled()) return false;
    hit = hit_;
    return true;
}

void WheelCollider::getWorldPose(Vec3& position, Quat& rotation) const {
    const Transform& t = transform();
    const Vec3 up = t.up();
    // With suspensionDistance 0.3 and compression 0.1 the wheel hangs 0.2 below its centre point;
    // in the air it hangs the full 0.3.
    const float drop = grounded_ ? suspensionDistance - compression_ : suspensionDistance;
    position = t.transformPoint(center) - up * drop;
    // Read from the right: spin about the axle, then steer about up, then the object's rotation.
    // Swapping the first two would make the steering axis turn with the spin.
    rotation = t.rotation() * Quat::angleAxis(steerAngle, Vec3::up()) * Quat::angleAxis(spinRadians_ * kRad2Deg, Vec3::right());
}

}  // namespace mh
