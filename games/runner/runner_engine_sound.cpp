/*
 * Turns the car's speed into the pitch and volume of its motor loop. The start step looks up the
 * body; each frame then runs the scaled speed through the gear model, whose gear and revs carry
 * over between frames.
 */
#include "games/runner/runner_engine_sound.h"

#include <cmath>

#include "engine/data/registry.h"
#include "games/runner/engine_sound.h"

namespace mh {

void RunnerEngineSound::describe(TypeInfo<RunnerEngineSound>& t) {
    t.field("engineLoop", &RunnerEngineSound::engineLoop);
    t.field("gearLength", &RunnerEngineSound::gearLength, Sign::Positive);
    t.field("lowPitch", &RunnerEngineSound::lowPitch, Sign::Positive);
    t.field("highPitch", &RunnerEngineSound::highPitch, Sign::Positive);
    t.field("numGears", &RunnerEngineSound::numGears, Sign::Positive);
    t.field("maxSpeed", &RunnerEngineSound::maxSpeed, Sign::Positive);
    t.field("idleVolume", &RunnerEngineSound::idleVolume, Sign::NotNegative);
    t.field("driveVolume", &RunnerEngineSound::driveVolume, Sign::NotNegative);
}

void RunnerEngineSound::onStart() {
    body_ = getComponent<RigidBody>();
}

void RunnerEngineSound::onFrame() {
    if (!engineLoop || !body_) return;
    // With the default gearLength 3 and maxSpeed 40, a speed of 10 gives 10 × 3 / 40 = 0.75.
    const float s = std::fabs(body_->velocity().length() * gearLength / maxSpeed);
    const float pitch = engineStep(s, numGears, gear_, gearPerc_, rpm_, lowPitch, highPitch);
    // The gear picked here is the one the next frame's engineStep starts from.
    gear_ = shiftGear(s, numGears, gear_);
    engineLoop->pitch = pitch;
    engineLoop->volume = idleVolume + (driveVolume - idleVolume) * clamp01(rpm_);
}

}  // namespace mh
