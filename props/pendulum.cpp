/*
 * Swings an object by working out its angle afresh from the clock each frame, so no error builds
 * up.
 */
#include "props/pendulum.h"

#include <cmath>

#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/data/registry.h"

namespace mh {

void Pendulum::describe(TypeInfo<Pendulum>& t) {
    t.field("speed", &Pendulum::speed);
    t.field("limit", &Pendulum::limit);
    t.field("randomStart", &Pendulum::randomStart);
    t.field("random", &Pendulum::random);
}

void Pendulum::onWake() {
    if (randomStart) random = Random::value();
}

void Pendulum::onFrame() {
    // With limit 75, speed 1.5 and random 0.5, time 0 gives 75 x sin(0.75), about 51 degrees.
    const float a = limit * std::sin(Time::time() + random * speed);
    // Replaces the whole local rotation, so an x or y tilt from the scene is lost.
    transform().setLocalRotation(Quat::fromEuler(0, 0, a));
}

}  // namespace mh
