/*
 * Answers time queries from one shared Clock, whose physics flag picks fixed-step or frame values
 * for deltaTime and time; the other clock readings ignore the flag.
 */
#include "engine/core/time.h"

namespace mh {

Clock& Clock::get() {
    static Clock clock;
    return clock;
}

float Time::deltaTime() {
    const Clock& c = Clock::get();
    return c.physics ? c.fixedDelta : c.frameDelta;
}
float Time::time() {
    const Clock& c = Clock::get();
    return static_cast<float>(c.physics ? c.fixedTime : c.time);
}
double Time::timePrecise() { return Clock::get().time; }
float Time::timeSinceSceneLoad() {
    const Clock& c = Clock::get();
    return static_cast<float>(c.time - c.sceneLoadTime);
}
float Time::fixedDeltaTime() { return Clock::get().fixedDelta; }
// Zero, negative and NaN steps are ignored, so the previous step stays.
void Time::setFixedDeltaTime(float step) {
    if (step > 0) Clock::get().fixedDelta = step;
}
float Time::unscaledDeltaTime() { return Clock::get().unscaledDelta; }
float Time::timeScale() { return Clock::get().scale; }
// Negative scales become 0: setting -2 reads back as 0.
void Time::setTimeScale(float scale) { Clock::get().scale = scale < 0 ? 0 : scale; }
long Time::frameCount() { return Clock::get().frames; }
bool Time::inPhysicsStep() { return Clock::get().physics; }

}  // namespace mh
