#pragma once
// The free-drive keyboard car: "Horizontal" steers the front pair,
// "Vertical" is the throttle; the engine pitch model as the joystick car's,
// with the speed measured against maxSpeed and gears that follow it.
#include <vector>

#include "engine/audio/audio.h"
#include "engine/core/component.h"
#include "engine/data/type_info_fwd.h"
#include "engine/physics/physics.h"

namespace mh {

class CarScriptCgcsHummer final : public Component {
public:
    static void describe(TypeInfo<CarScriptCgcsHummer>& t);
    void UpdateMeshPosition();
    void CalculateEngineSound();
    float currentSpeed() const { return rb ? rb->velocity().length() * gearLength : 0; }

    float engineRpm() const { return rpm; }
    int gear() const { return currentGear; }

    float maxTorque = 500;
    float maxSteerAngle = 45;
    Ref<SceneObject> t_CenterOfMass;
    std::vector<Ref<SceneObject>> wheelMesh = std::vector<Ref<SceneObject>>(4);
    std::vector<Ref<WheelCollider>> wheelCollider = std::vector<Ref<WheelCollider>>(4);
    Ref<AudioSource> highAccel;
    Ref<RigidBody> rb;
    float gearLength = 3;
    float lowPitch = 1;
    float highPitch = 6;
    int numGears = 5;
    float maxSpeed = 200;

private:
    void onStart() override;
    void onFrame() override;
    void onPhysicsStep() override;

    Ref<RigidBody> r_Rigidbody;
    float rpm = 0;
    int currentGear = 1;
    float currentGearPerc = 0;
};

}  // namespace mh
