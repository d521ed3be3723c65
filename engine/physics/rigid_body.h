#pragma once
// A body the physics world moves: mass, drag, gravity, forces and torques.
// Colliders on its object and on children without a body of their own make
// its shape. Velocities are world space; angular velocity is radians per second.
#include "engine/core/component.h"
#include "engine/math/math.h"

namespace mh {

template <class C>
class TypeInfo;
class PhysicsWorld;
struct BodyState;

enum class ForceMode {
    Force,           // mass * distance / time^2, spread over the step
    Acceleration,    // distance / time^2, whatever the mass
    Impulse,         // mass * distance / time, at once
    VelocityChange,  // distance / time, at once, whatever the mass
};

class RigidBody final : public Component {
public:
    static void describe(TypeInfo<RigidBody>& t);

    // Scene data. Changes made at run time take effect at the next physics step.
    static constexpr double kMaxMass = 1e6;
    static constexpr float kMaxDrag = 1e4f;
    float mass = 1;
    float drag = 0;            // linear: velocity loses drag * dt of itself each step
    float angularDrag = 0.05f;
    bool useGravity = true;
    bool isKinematic = false;  // moved by its transform or movePosition, never by forces
    bool detectCollisions = true;  // off: no contacts, no triggers, passes through everything
    bool canSleep = true;      // off: never falls asleep (Sleep() is ignored); a kinematic body never sleeps anyway
    bool lockDepth = false;    // on: moves only in the world's x-y plane and turns only about z (a side-on puzzle)
    Vec3 centerOfMass;         // local point; the object's origin unless set

    Vec3 velocity() const;
    void setVelocity(Vec3 v);
    Vec3 angularVelocity() const;
    void setAngularVelocity(Vec3 w);
    // Velocity of a world point carried by this body.
    Vec3 pointVelocity(Vec3 worldPoint) const;
    Vec3 worldCenterOfMass() const;

    void addForce(Vec3 force, ForceMode mode = ForceMode::Force);
    void addRelativeForce(Vec3 localForce, ForceMode mode = ForceMode::Force);
    void addForceAtPosition(Vec3 force, Vec3 worldPoint, ForceMode mode = ForceMode::Force);
    void addTorque(Vec3 torque, ForceMode mode = ForceMode::Force);
    void addRelativeTorque(Vec3 localTorque, ForceMode mode = ForceMode::Force);

    void sleep();
    void wakeUp();
    bool isSleeping() const;

    // Set now: the body and its object jump there (a teleport, no sweep).
    Vec3 position() const;
    void setPosition(Vec3 world);
    Quat rotation() const;
    void setRotation(Quat world);
    // Applied at the next physics step. A kinematic body moved this way (or
    // by its transform) pushes dynamic bodies and reports what it touches.
    void movePosition(Vec3 world);
    void moveRotation(Quat world);

protected:
    void onEnable() override;
    void onDisable() override;

private:
    friend class PhysicsWorld;
    PhysicsWorld* world_ = nullptr;
    BodyState* state_ = nullptr;
    // Kept while the body is not in a world, handed over when it joins one.
    Vec3 velocity_;
    Vec3 angularVelocity_;
};

}  // namespace mh
