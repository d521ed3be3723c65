/*
 * Turns an object by the same angles each physics step, so its rate follows the step rate.
 */
#include "props/wnd_rotator.h"

#include "engine/data/registry.h"

namespace mh {

void WNDRotator::describe(TypeInfo<WNDRotator>& t) {
    t.field("rotationSpeed", &WNDRotator::rotationSpeed);
}

void WNDRotator::onPhysicsStep() {
    transform().rotate(rotationSpeed, Space::Self);
}

}  // namespace mh
