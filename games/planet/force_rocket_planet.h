#pragma once
// The hold-to-climb rocket of the planet game's bonus flight: while the
// screen is held it flies the body up and forward at a fixed velocity,
// pitched by its forward speed. Water freezes it, a prop removes it, and
// the finish trigger stops it once.
#include "engine/core/component.h"
#include "engine/fx/shape.h"
#include "engine/physics/physics.h"

namespace mh {

template <class C>
class TypeInfo;

class ForceRocketPlanet final : public Component {
public:
    static void describe(TypeInfo<ForceRocketPlanet>& t);

    // True while the rocket may still be flown (the name reads the other way).
    bool flyable() const { return stopMove; }
    Vec3 flightVelocity() const { return {0, forceImpulse * forceY, forceImpulse * forceZ}; }

private:
    void onStart() override;
    void onPhysicsStep() override;
    void onContactBegin(const Contact& contact) override;
    void onTriggerEnter(Collider& other) override;
    void Movement();

    float forceImpulse = 4;
    float forceY = 1;
    float forceZ = 0.5f;
    float torqueRotation = 1;
    float tilt = 25;
    Ref<RigidBody> rigidbodyPlayer;
    Ref<Shape> obstacleRenderer;
    bool stopMove = true;
};

}  // namespace mh
