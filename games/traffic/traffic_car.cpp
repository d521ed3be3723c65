/*
 * Moves the car along its local forward axis each physics step, scaled by step time, unless the
 * player's shared stop flag is set.
 */
#include "games/traffic/traffic_car.h"

#include "engine/core/time.h"
#include "engine/data/registry.h"
#include "games/traffic/move_player_traffic.h"

namespace mh {

void TrafficCar::describe(TypeInfo<TrafficCar>& t) {
    t.field("moveTrafficSpeed", &TrafficCar::moveTrafficSpeed);
}

void TrafficCar::onPhysicsStep() {
    if (MovePlayerTraffic::stopGame) return;
    transform().translate(Vec3::forward() * moveTrafficSpeed * Time::deltaTime(), Space::Self);
}

}  // namespace mh
