#pragma once
// The free-drive joystick car: the stick's horizontal value is the throttle,
// a stick exactly at the centre brakes; the engine loop's pitch follows a
// small gear model.
#include <vector>

#include "engine/audio/audio.h"
#include "engine/core/component.h"
#include "engine/data/type_info_fwd.h"
#include "engine/physics/physics.h"
#include "engine/ui/joystick.h"

namespace mh {

class CarScriptCgcs final : public Component {
public:
    static void describe(TypeInfo<CarScriptCgcs>& t);
    void UpdateMeshPosition();
    void CalculateEngineSound();

    float engineRpm() const { return rpm; }
    int gear() const { return currentGear; }

private:
    void onStart() override;
    void onFrame() override;
    void onPhysicsStep() override;
    float currentSpeed() const { return r_Rigidbody ? r_Rigidbody->velocity().length() * gearLength : 0; }

    float maxTorque = 500;
    Ref<SceneObject> t_CenterOfMass;
    std::vector<Ref<SceneObject>> wheelMesh;
    std::vector<Ref<WheelCollider>> wheelCollider;
    float gearLength = 3;
    float lowPitch = 1;
    float highPitch = 6;
    int numGears = 5;
    float m_BrakeTorque = 0;
    Ref<AudioSource> highAccel;
    Ref<SceneObject> objectJoystick;
    Ref<Joystick> _joystick;
    Ref<RigidBody> r_Rigidbody;
    float rpm = 0;
    int currentGear = 1;
    float currentGearPerc = 0;
};

}  // namespace mh
