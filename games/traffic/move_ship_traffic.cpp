/*
 * Drives one ship along the lane object it was given, using the same driving step as the player's
 * car. The spawner assigns the lane right after creating the ship, so the lane is looked up in
 * onStart and must be set by then. Without a lane or a waypoint, the physics step returns at once.
 */
#include "games/traffic/move_ship_traffic.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/data/registry.h"
#include "games/traffic/waypoint_path.h"
#include "games/traffic/waypoints.h"

namespace mh {

void MoveShipTraffic::describe(TypeInfo<MoveShipTraffic>& t) {
    t.field("waypoints", &MoveShipTraffic::waypoints);
    t.field("moveSpeedShip", &MoveShipTraffic::moveSpeedShip);
    t.field("speedRotationShip", &MoveShipTraffic::speedRotationShip);
    t.field("distanceThreshold", &MoveShipTraffic::distanceThreshold, Sign::NotNegative);
}

void MoveShipTraffic::onStart() {
    lane_ = waypoints ? waypoints->getComponent<Waypoints>() : nullptr;
    if (!lane_) Log::debug("Ship " + name() + " has no lane with Waypoints: it stays put.");
    currentWaypoint = lane_ ? lane_->GetNextWaypoint(nullptr) : nullptr;
    if (currentWaypoint)
        turnTowards(transform(), currentWaypoint->transform().position(), speedRotationShip, Time::deltaTime());
    _waypointCount = lane_ ? lane_->countWaypoint : 0;
}

void MoveShipTraffic::onPhysicsStep() {
    if (!currentWaypoint || !lane_) return;
    const Vec3 target = currentWaypoint->transform().position();
    driveTowards(transform(), target, moveSpeedShip, speedRotationShip, Time::deltaTime());
    if (distance(transform().position(), target) >= distanceThreshold) return;
    currentWaypoint = lane_->GetNextWaypoint(currentWaypoint.get());
    // The lane's index is shared by its ships: read it back at once.
    _waypointIndex = lane_->indexWaypoint;
    // On a lane of four, reaching child 3 records index 3, which equals 4 - 1, and the ship is
    // removed instead of sailing back to child 0.
    if (_waypointIndex == _waypointCount - 1) destroy(&object());
}

}  // namespace mh
