/*
 * Spins an object at a rate independent of frame rate: speed 3 over a 0.02 s frame turns it 6
 * degrees.
 */
#include "props/rotator.h"

#include "engine/core/time.h"
#include "engine/data/registry.h"

namespace mh {

void Rotator::describe(TypeInfo<Rotator>& t) {
    t.field("speed", &Rotator::speed);
}

void Rotator::onFrame() {
    transform().rotate(Vec3{0, 0, speed * Time::deltaTime() / 0.01f}, Space::Self);
}

}  // namespace mh
