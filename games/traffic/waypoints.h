#pragma once
// A ship lane: its children are the waypoints every ship created on it
// follows. Each lane keeps its own reached index and count.
#include "engine/core/component.h"

namespace mh {

template <class T>
class TypeInfo;

class Waypoints final : public Component {
public:
    static void describe(TypeInfo<Waypoints>& t);

    // The waypoint after `currenWaypoint` (child 0 for nothing); records the
    // index of the one reached in indexWaypoint.
    SceneObject* GetNextWaypoint(const SceneObject* currenWaypoint);  // plain spelling: currentWaypoint

    int indexWaypoint = 0;  // shared by every ship of the lane: read it right after the call
    int countWaypoint = 0;  // the lane's children, set at wake-up

private:
    void onWake() override;

    float waypointSize = 1;  // the editor's marker radius
};

}  // namespace mh
