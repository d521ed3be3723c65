/*
 * A process-wide flag gates every physics step: while it is down the speed is held at 0, and once
 * it is up the truck steers, moves, then measures its distance to the current marker. The marker
 * list is built at start and walked by an index that only grows. Reaching the last marker lowers
 * the flag again, which parks the truck from the next step on.
 */
#include "games/roadtiles/move_truck_petnashki.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/time.h"
#include "engine/data/registry.h"
#include "engine/physics/physics.h"
#include "games/roadtiles/controller_game4.h"

namespace mh {

// No scene-data fields: the markers are collected at start, by tag.
void MoveTruckPetnashki::describe(TypeInfo<MoveTruckPetnashki>&) {}

void MoveTruckPetnashki::onStart() {
    r_Rigidbody = getComponent<RigidBody>();
    if (SceneObject* o = findByName(ControllerGame4::kObjectName))
        _controllerGame8 = o->getComponent<ControllerGame4>();
    FindWaypoints();
    SpeedTankTrack = 0;
}

void MoveTruckPetnashki::FindWaypoints() {
    std::vector<SceneObject*> found = findAllByTag("WayPoint");
    // Text order, character by character: "WP10" comes before "WP2".
    std::stable_sort(found.begin(), found.end(),
                     [](const SceneObject* a, const SceneObject* b) { return a->name() < b->name(); });
    _waypoints.assign(found.begin(), found.end());
    Waypoints = _waypoints;
    // Without markers CurrentWaypoint stays null, and a truck that is let go then drives straight
    // ahead and never arrives.
    CurrentWaypoint = Waypoints.empty() ? Ref<SceneObject>() : Waypoints[static_cast<std::size_t>(WaypointIndex)];
}

void MoveTruckPetnashki::onPhysicsStep() {
    if (!ControllerGame4::moveTruckPlayer) {
        SpeedTankTrack = 0;
        return;
    }
    SpeedTankTrack = kDriveSpeed;
    Moving();
}

void MoveTruckPetnashki::Moving() {
    const float dt = Time::deltaTime();
    Transform& t = transform();
    if (CurrentWaypoint) {
        const Quat target = Quat::lookRotation(CurrentWaypoint->transform().position() - t.position(), t.up());
        // The turn is capped per step, 2 degrees for a step of 0.02 s, so the truck swings round
        // in an arc instead of snapping to the marker.
        t.setRotation(rotateTowards(t.rotation(), target, kTurnRate * dt));
    }
    t.setPosition(t.position() + t.forward() * (SpeedTankTrack * dt));
    // A 0.02 s step covers 0.4 units, well inside the reach of 2, so a marker met head-on is not
    // stepped over.
    if (CurrentWaypoint && distance(t.position(), CurrentWaypoint->transform().position()) < kReach) {
        if (WaypointIndex < static_cast<int>(Waypoints.size()) - 1) {
            NextWaypoint();
        } else {
            // Lowering the flag makes the following steps return early, so one arrival asks for
            // the panel once.
            Deactivating();
            if (_controllerGame8) _controllerGame8->LevelComplete();
        }
    }
}

void MoveTruckPetnashki::NextWaypoint() {
    WaypointIndex = WaypointIndex + 1;
    CurrentWaypoint = Waypoints[static_cast<std::size_t>(WaypointIndex)];
}

void MoveTruckPetnashki::Deactivating() {
    SpeedTankTrack = 0;
    ControllerGame4::moveTruckPlayer = false;
}

}  // namespace mh
