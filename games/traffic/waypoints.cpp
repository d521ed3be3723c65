/*
 * Counts the lane's children at wake-up, ready for a ship's onStart to copy, and leaves the choice
 * of waypoint to the shared path function.
 */
#include "games/traffic/waypoints.h"

#include "engine/data/registry.h"
#include "games/traffic/waypoint_path.h"

namespace mh {

void Waypoints::describe(TypeInfo<Waypoints>& t) {
    t.field("waypointSize", &Waypoints::waypointSize, Sign::NotNegative);
}

void Waypoints::onWake() {
    countWaypoint = transform().childCount();
}

SceneObject* Waypoints::GetNextWaypoint(const SceneObject* currenWaypoint) {
    return nextWaypointOn(object(), currenWaypoint, indexWaypoint);
}

}  // namespace mh
