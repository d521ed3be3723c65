#pragma once
// The route truck. Parked until the route is complete, it then drives
// forward at 20 units a second, turning towards the marker ahead at up to
// 100 degrees a second, and takes the next marker once it is within 2
// units; at the last one it stops and asks the controller for the
// level-complete panel. The markers are the objects tagged "WayPoint",
// driven in the text order of their names.
#include <vector>

#include "engine/core/component.h"

namespace mh {

template <class C>
class TypeInfo;
class ControllerGame4;
class RigidBody;

class MoveTruckPetnashki final : public Component {  // petnashki: the fifteen puzzle
public:
    static void describe(TypeInfo<MoveTruckPetnashki>& t);

    static constexpr float kDriveSpeed = 20;  // units per second
    static constexpr float kTurnRate = 100;   // degrees per second
    static constexpr float kReach = 2;        // units from a marker's centre

    // The forward speed, process-wide: 20 while the route is complete, else 0.
    static inline float SpeedTankTrack = 0;

    const std::vector<Ref<SceneObject>>& waypoints() const { return _waypoints; }
    int waypointIndex() const { return WaypointIndex; }

private:
    void onStart() override;
    void onPhysicsStep() override;

    void FindWaypoints();
    void Moving();
    void NextWaypoint();
    void Deactivating();

    Ref<SceneObject> CurrentWaypoint;
    std::vector<Ref<SceneObject>> _waypoints;
    std::vector<Ref<SceneObject>> Waypoints;  // the markers' anchors: their transforms
    int WaypointIndex = 0;
    Ref<RigidBody> r_Rigidbody;
    Ref<ControllerGame4> _controllerGame8;
};

}  // namespace mh
