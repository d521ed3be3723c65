#include "games/traffic/waypoints_player.h"

#include "engine/data/registry.h"
#include "games/traffic/waypoint_path.h"

namespace mh {

void WaypointsPlayer::describe(TypeInfo<WaypointsPlayer>& t) {
    t.field("waypointSize", &WaypointsPlayer::waypointSize, Sign::NotNegative);
}

// At start, not wake-up: the count is the path as the whole scene built it.
void WaypointsPlayer::onStart() {
    countWaypoint = transform().childCount();
}

SceneObject* WaypointsPlayer::GetNextWaypoint(const SceneObject* currenWaypoint) {
    return nextWaypointOn(object(), currenWaypoint, indexWaypoint);
}

}  // namespace mh
