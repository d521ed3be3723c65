/*
 * Applies a frame-time-scaled turn unless the shared stop flag is set; with a 0.02 s frame, a
 * speedRotation component of 1 turns 2 degrees.
 */
#include "games/traffic/rotator_object_game5_traffic.h"

#include "engine/core/time.h"
#include "engine/data/registry.h"
#include "games/traffic/move_player_traffic.h"

namespace mh {

void RotatorObjectGame5Traffic::describe(TypeInfo<RotatorObjectGame5Traffic>& t) {
    t.field("speedRotation", &RotatorObjectGame5Traffic::speedRotation);
}

void RotatorObjectGame5Traffic::onFrame() {
    if (MovePlayerTraffic::stopGame) return;
    transform().rotate(speedRotation * Time::deltaTime() / 0.01f, Space::Self);
}

}  // namespace mh
