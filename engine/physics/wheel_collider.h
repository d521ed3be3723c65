#pragma once
// A wheel as a ray-cast suspension: a spring and damper along the wheel
// object's -y, and tyre forces from motor torque, brake torque, steering and
// slip, all applied to the body the wheel belongs to. The wheel object marks
// the top of the suspension travel; the wheel hangs suspensionDistance below
// it at full extension.
#include "engine/physics/collider.h"

namespace mh {

struct WheelHit {
    Vec3 point;                  // where the tyre touches the ground
    Vec3 normal;                 // the ground's normal there
    Vec3 forwardDir;             // the tyre's rolling direction on the ground
    Vec3 sidewaysDir;
    float force = 0;             // suspension load, newtons
    // 0 while the tyre grips. Beyond its grip, the share of the asked-for
    // force the tyre could not give, signed with that force: positive when a
    // driven wheel spins, negative when a braked one locks.
    float forwardSlip = 0;
    // Same measure sideways, signed with the sideways sliding speed.
    float sidewaysSlip = 0;
    Collider* collider = nullptr;  // valid until the next physics step
};

class WheelCollider final : public Collider {
public:
    static void describe(TypeInfo<WheelCollider>& t);

    float radius = 0.5f;
    float suspensionDistance = 0.3f;
    float spring = 35000;  // newtons per metre of compression
    float damper = 4500;   // newtons per metre per second
    float mass = 20;       // the wheel's own, for its spin in the air
    float forwardFriction = 1;   // grip along the tyre, times the load
    float sidewaysFriction = 1;  // grip across the tyre, times the load
    float rollingResistance = 0.015f;  // drag of the rolling tyre, times the load
    // Newton metres that hold the wheel back while its motor torque is 0: the
    // engine's own drag, so a released car rolls to a stop.
    float engineDrag = 0;

    float motorTorque = 0;  // newton metres; negative drives backwards
    float brakeTorque = 0;  // newton metres, always against the rolling
    float steerAngle = 0;   // degrees about the wheel's up; positive turns right

    bool isGrounded() const { return grounded_; }
    bool getGroundHit(WheelHit& hit) const;
    // The wheel's centre and rotation, steering and spin included.
    void getWorldPose(Vec3& position, Quat& rotation) const;
    float rpm() const { return rpm_; }

    ColliderShape shape() const override { return {}; }  // the ray is its shape

private:
    friend class PhysicsWorld;
    WheelHit hit_;
    bool grounded_ = false;
    float compression_ = 0;     // metres, at the last grounded step
    float spinRadians_ = 0;
    float angularVelocity_ = 0; // radians per second about the axle
    float rpm_ = 0;
};

}  // namespace mh
