#pragma once
// One ship: it sails its lane once, from child 0 to the last child, where it
// is removed. Ships pay no attention to the run's stop flag.
#include "engine/core/component.h"

namespace mh {

template <class T>
class TypeInfo;
class Waypoints;

class MoveShipTraffic final : public Component {
public:
    static void describe(TypeInfo<MoveShipTraffic>& t);

    Ref<SceneObject> waypoints;  // the lane object; the spawner sets it

    float speed() const { return moveSpeedShip; }
    const SceneObject* target() const { return currentWaypoint.get(); }

private:
    void onStart() override;
    void onPhysicsStep() override;

    float moveSpeedShip = 15;
    float speedRotationShip = 15;
    float distanceThreshold = 0.1f;
    Ref<SceneObject> currentWaypoint;
    int _waypointIndex = 0;
    int _waypointCount = 0;
    Ref<Waypoints> lane_;
};

}  // namespace mh
