/*
 * Drives a four-wheeled car from two input axes and keeps its wheel models and engine sound in
 * step. Physics steps write steering and torque to the wheel colliders; frames copy the collider
 * poses to the models and work out pitch and gear from the body's speed. The gear shapes the sound
 * only, not the torque.
 */
#include "games/runner/car_script_cgcs_hummer.h"

#include <cmath>

#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "games/runner/engine_sound.h"
#include "engine/data/registry.h"

namespace mh {

void CarScriptCgcsHummer::describe(TypeInfo<CarScriptCgcsHummer>& t) {
    t.field("maxTorque", &CarScriptCgcsHummer::maxTorque);
    t.field("maxSteerAngle", &CarScriptCgcsHummer::maxSteerAngle);
    t.field("t_CenterOfMass", &CarScriptCgcsHummer::t_CenterOfMass);
    t.field("wheelMesh", &CarScriptCgcsHummer::wheelMesh);
    t.field("wheelCollider", &CarScriptCgcsHummer::wheelCollider);
    t.field("highAccel", &CarScriptCgcsHummer::highAccel);
    t.field("rb", &CarScriptCgcsHummer::rb);
    t.field("gearLength", &CarScriptCgcsHummer::gearLength);
    t.field("lowPitch", &CarScriptCgcsHummer::lowPitch);
    t.field("highPitch", &CarScriptCgcsHummer::highPitch);
    t.field("numGears", &CarScriptCgcsHummer::numGears);
    t.field("maxSpeed", &CarScriptCgcsHummer::maxSpeed);
    t.field("currentGear", &CarScriptCgcsHummer::currentGear);
    t.method("UpdateMeshPosition", &CarScriptCgcsHummer::UpdateMeshPosition);
    t.method("CalculateEngineSound", &CarScriptCgcsHummer::CalculateEngineSound);
}

void CarScriptCgcsHummer::onStart() {
    r_Rigidbody = getComponent<RigidBody>();
    // A local position is relative to the marker's parent, so the marker has to sit directly under
    // the car.
    if (r_Rigidbody && t_CenterOfMass) r_Rigidbody->centerOfMass = t_CenterOfMass->transform().localPosition();
}

void CarScriptCgcsHummer::onFrame() {
    UpdateMeshPosition();
    CalculateEngineSound();
}

void CarScriptCgcsHummer::onPhysicsStep() {
    const float h = Input::axis("Horizontal");
    const float v = Input::axis("Vertical");
    // List order matters: entries 0 and 1 steer, entries 0 to 3 pull. Short lists and empty slots
    // are skipped.
    for (std::size_t i = 0; i < 2 && i < wheelCollider.size(); ++i)
        if (wheelCollider[i]) wheelCollider[i]->steerAngle = h * maxSteerAngle;
    for (std::size_t i = 0; i < 4 && i < wheelCollider.size(); ++i)
        if (wheelCollider[i]) wheelCollider[i]->motorTorque = v * maxTorque;
}

void CarScriptCgcsHummer::UpdateMeshPosition() {
    for (std::size_t i = 0; i < 4 && i < wheelCollider.size() && i < wheelMesh.size(); ++i)
        syncWheel(wheelCollider[i], wheelMesh[i]);
}

void CarScriptCgcsHummer::CalculateEngineSound() {
    // Pitch and shift both use the gear the step began with. With 5 gears and maxSpeed 200, gear 1
    // spans 0.2 to 0.4; a speed of 90 gives 0.45, so this step still sounds in gear 1 and the next
    // in gear 2.
    const int g = currentGear;
    const float pitch =
        engineStep(std::fabs(currentSpeed() / maxSpeed), numGears, g, currentGearPerc, rpm, lowPitch, highPitch);
    currentGear = shiftGear(std::fabs(currentSpeed() / maxSpeed), numGears, g);
    if (highAccel) highAccel->pitch = pitch;
}

}  // namespace mh
