#pragma once
// What the cars with an engine sound share: the engine-pitch step of their
// gear model, the gear shift that follows the speed, and putting a wheel
// model on its collider's pose.
#include <algorithm>

#include "engine/core/time.h"
#include "engine/physics/physics.h"

namespace mh {

// The gear model both cars share, up to the gear update: returns the pitch
// of this step from the gear the step began with.
inline float engineStep(float s, int numGears, int gear, float& gearPerc, float& rpm, float lowPitch, float highPitch) {
    const float f = 1.0f / static_cast<float>(numGears);
    const float g = static_cast<float>(gear);
    const float lo = f * g;
    const float hi = f * (g + 1);
    const float target = lo == hi ? 0 : clamp01((s - lo) / (hi - lo));
    gearPerc = gearPerc + (target - gearPerc) * clamp01(5 * Time::deltaTime());
    rpm = g / static_cast<float>(numGears) + (1 - g / static_cast<float>(numGears)) * clamp01(gearPerc);
    return std::min(highPitch, lowPitch + (highPitch - lowPitch) * clamp01(rpm)) * 0.25f;
}

// The gear update of a car whose gear follows the speed `s` (0 to 1 of its
// top): down below the range of the gear the step began with, up above it;
// both tests strict, and no gear past the last.
inline int shiftGear(float s, int numGears, int gear) {
    const float f = 1.0f / static_cast<float>(numGears);
    const float lo = f * static_cast<float>(gear);
    const float hi = f * static_cast<float>(gear + 1);
    int n = (gear > 0 && s < lo) ? gear - 1 : gear;
    if (s > hi && n < numGears - 1) n = n + 1;
    return n;
}

inline void syncWheel(const Ref<WheelCollider>& wheel, const Ref<SceneObject>& mesh) {
    if (!wheel || !mesh) return;
    Vec3 position;
    Quat rotation;
    wheel->getWorldPose(position, rotation);
    mesh->transform().setPosition(position);
    mesh->transform().setRotation(rotation);
}

}  // namespace mh
