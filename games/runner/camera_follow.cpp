/*
 * Places itself at the tagged player's position plus an offset each physics step, with no easing;
 * without a player it stays put.
 */
#include "games/runner/camera_follow.h"

#include "engine/core/engine.h"
#include "engine/data/registry.h"

namespace mh {

void CameraFollow::describe(TypeInfo<CameraFollow>& t) {
    t.field("cameraOffset", &CameraFollow::cameraOffset);
    t.method("CameraMoveRoteit", &CameraFollow::CameraMoveRoteit);
}

void CameraFollow::onStart() {
    CarPlayer = findByTag("Player");
}

void CameraFollow::onPhysicsStep() {
    if (CarPlayer) transform().setPosition(CarPlayer->transform().position() + cameraOffset);
}

void CameraFollow::CameraMoveRoteit() {
    // Replaces the offset from the scene data. The offset is in world axes, so the camera sits
    // 10.5 units towards negative z whichever way the car faces.
    cameraOffset = {0, 4, -10.5f};
    transform().setLocalEulerAngles({0, 0, 0});
}

}  // namespace mh
