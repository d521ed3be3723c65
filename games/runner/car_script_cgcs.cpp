/*
 * Drives a car from one joystick value and voices its engine. Start looks up the body and the
 * stick; each physics step then turns the stick into wheel torque or braking, while each frame
 * moves the wheel models to their colliders and updates the pitch. The sound keeps its gear, eased
 * gear position and revs between frames, and none of them feeds back into the driving.
 */
#include "games/runner/car_script_cgcs.h"

#include <cmath>

#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "games/runner/engine_sound.h"
#include "engine/data/registry.h"

namespace mh {

void CarScriptCgcs::describe(TypeInfo<CarScriptCgcs>& t) {
    t.field("maxTorque", &CarScriptCgcs::maxTorque);
    t.field("t_CenterOfMass", &CarScriptCgcs::t_CenterOfMass);
    t.field("wheelMesh", &CarScriptCgcs::wheelMesh);
    t.field("wheelCollider", &CarScriptCgcs::wheelCollider);
    t.field("gearLength", &CarScriptCgcs::gearLength);
    t.field("lowPitch", &CarScriptCgcs::lowPitch);
    t.field("highPitch", &CarScriptCgcs::highPitch);
    t.field("numGears", &CarScriptCgcs::numGears);
    t.field("m_BrakeTorque", &CarScriptCgcs::m_BrakeTorque);
    t.field("highAccel", &CarScriptCgcs::highAccel);
    t.field("currentGear", &CarScriptCgcs::currentGear);
    t.method("UpdateMeshPosition", &CarScriptCgcs::UpdateMeshPosition);
    t.method("CalculateEngineSound", &CarScriptCgcs::CalculateEngineSound);
}

void CarScriptCgcs::onStart() {
    r_Rigidbody = getComponent<RigidBody>();
    if (r_Rigidbody && t_CenterOfMass) r_Rigidbody->centerOfMass = t_CenterOfMass->transform().localPosition();
    // Looked up only here, so the stick must already exist when the car starts.
    objectJoystick = findByTag("Joystick");
    if (objectJoystick) _joystick = objectJoystick->getComponent<Joystick>();
}

void CarScriptCgcs::onFrame() {
    UpdateMeshPosition();
    CalculateEngineSound();
}

// The stick reads 0 when there is none, which brakes: a car without its
// stick stays put.
static float stickHorizontal(const Ref<Joystick>& joystick) {
    return joystick ? joystick->horizontal() : 0;
}

void CarScriptCgcs::onPhysicsStep() {
    const float h = stickHorizontal(_joystick);
    for (const Ref<WheelCollider>& wheel : wheelCollider) {
        if (!wheel) continue;
        // A negative stick value gives negative torque. The brake is cleared as well, since the
        // centred branch below may have set it on an earlier step.
        wheel->motorTorque = h * maxTorque;
        wheel->brakeTorque = 0;
    }
    if (r_Rigidbody) r_Rigidbody->drag = 0;
    // Only an exact 0 counts as centred: at 0.01 the default car still gets a torque of 5 and no
    // brake. With m_BrakeTorque at its default 0, the slowing here comes from the drag of 2.
    if (stickHorizontal(_joystick) == 0) {
        for (const Ref<WheelCollider>& wheel : wheelCollider) {
            if (!wheel) continue;
            wheel->motorTorque = 0;
            wheel->brakeTorque = m_BrakeTorque;
        }
        if (r_Rigidbody) r_Rigidbody->drag = 2;
    }
}

void CarScriptCgcs::UpdateMeshPosition() {
    for (std::size_t i = 0; i < wheelCollider.size() && i < wheelMesh.size(); ++i)
        syncWheel(wheelCollider[i], wheelMesh[i]);
}

void CarScriptCgcs::CalculateEngineSound() {
    const int g = currentGear;
    // engineStep also updates currentGearPerc and rpm through references. With the defaults in
    // gear 1, a car at rest settles at rpm 0.2 and pitch (1 + 5 * 0.2) * 0.25 = 0.5.
    const float pitch = engineStep(std::fabs(currentSpeed()), numGears, g, currentGearPerc, rpm, lowPitch, highPitch);
    // This car's gear does not follow the speed: 0 becomes 1, anything
    // above the top gear drops one a frame.
    int n = g > 0 ? g - 1 : g;
    // With five gears, 1 to 4 come back unchanged (4 drops to 3, then returns to 4), while 5 stays
    // at 4.
    if (n < numGears - 1) n = n + 1;
    currentGear = n;
    if (highAccel) highAccel->pitch = pitch;
}

}  // namespace mh
