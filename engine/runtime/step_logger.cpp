/*
 * Writes lifecycle steps to the debug log, with frame, late-frame and physics lines each behind
 * its own switch.
 */
#include "engine/runtime/step_logger.h"

#include "engine/core/log.h"
#include "engine/core/time.h"

namespace mh {

// These strings are the names by which the members are looked up, for instance by
// Harness::tryCall, so renaming one breaks its users.
void StepLogger::describe(TypeInfo<StepLogger>& t) {
    t.field("frames", &StepLogger::frames);
    t.field("physicsSteps", &StepLogger::physicsSteps);
    t.field("lateFrames", &StepLogger::lateFrames);
    t.method("Ping", &StepLogger::Ping);
    t.method("Say", &StepLogger::Say);
}

void StepLogger::onFrame() {
    if (frames) log("frame " + std::to_string(Time::frameCount()));
}

void StepLogger::onLateFrame() {
    if (lateFrames) log("late frame " + std::to_string(Time::frameCount()));
}

void StepLogger::onPhysicsStep() {
    if (physicsSteps) log("physics step");
}

void StepLogger::log(std::string_view step) const { Log::debug(object().name() + ": " + std::string(step)); }

}  // namespace mh
