#pragma once
// The player's path ("WaypointsPathPlayer"): its children are the car's
// waypoints. The index reached and the count are process-wide, so the car
// reads them without holding the path; neither is reset by a scene load.
#include "engine/core/component.h"

namespace mh {

template <class T>
class TypeInfo;

class WaypointsPlayer final : public Component {
public:
    static void describe(TypeInfo<WaypointsPlayer>& t);

    static inline int indexWaypoint = 0;  // the child index the car reached last
    static inline int countWaypoint = 0;  // the path's children, set at start

    // The waypoint after `currenWaypoint` (child 0 for nothing); records the
    // index of the one reached.
    SceneObject* GetNextWaypoint(const SceneObject* currenWaypoint);  // plain spelling: currentWaypoint

private:
    void onStart() override;

    float waypointSize = 1;  // the editor's marker radius
};

}  // namespace mh
