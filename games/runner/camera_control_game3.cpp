/*
 * Looks up the object tagged "Player" at start, then closes a share of the gap to that object plus
 * an offset in each physics step.
 */
#include "games/runner/camera_control_game3.h"

#include "engine/core/engine.h"
#include "engine/core/time.h"
#include "engine/data/registry.h"

namespace mh {

void CameraControlGame3::describe(TypeInfo<CameraControlGame3>& t) {
    t.field("offset", &CameraControlGame3::offset);
    t.field("camPositionSpeed", &CameraControlGame3::camPositionSpeed);
}

void CameraControlGame3::onStart() {
    loaderPlayer = findByTag("Player");
}

void CameraControlGame3::onPhysicsStep() {
    if (!loaderPlayer) return;
    loaderPlayerPosition = loaderPlayer->transform().position();
    const Vec3 current = transform().position();
    // At speed 8 a 0.02 s step covers 0.16 of the gap, so 10 units shrink to 8.4. The clamp keeps
    // a long step from overshooting.
    transform().setPosition(current +
                            (loaderPlayerPosition + offset - current) * clamp01(camPositionSpeed * Time::deltaTime()));
}

}  // namespace mh
