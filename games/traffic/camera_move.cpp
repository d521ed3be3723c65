/*
 * Looks the car up by tag once, at start, then follows it in each physics step; without a car the
 * camera stays put.
 */
#include "games/traffic/camera_move.h"

#include "engine/core/engine.h"
#include "engine/data/registry.h"

namespace mh {

void CameraMove::describe(TypeInfo<CameraMove>& t) {
    t.field("offset", &CameraMove::offset);
}

void CameraMove::onStart() {
    carPlayer = findByTag("Player");
}

void CameraMove::onPhysicsStep() {
    if (carPlayer) transform().setPosition(carPlayer->transform().position() + offset);
}

}  // namespace mh
