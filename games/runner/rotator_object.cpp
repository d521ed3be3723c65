/*
 * Turns its object every frame by an amount scaled with the frame time.
 */
#include "games/runner/rotator_object.h"

#include "engine/core/time.h"
#include "engine/data/registry.h"

namespace mh {

void RotatorObject::describe(TypeInfo<RotatorObject>& t) {
    t.field("speedRotation", &RotatorObject::speedRotation);
}

void RotatorObject::onFrame() {
    // A speed of 1 over a 0.02 s frame turns 2 degrees.
    transform().rotate(speedRotation * Time::deltaTime() / 0.01f, Space::Self);
}

}  // namespace mh
