#pragma once
// What both kinds of path share: the children of a path object are its
// waypoints, in child order, and after the last one comes child 0 again.
// Also the driving law that the player's car and the ships both follow.
#include "engine/core/object.h"

namespace mh {

// The waypoint after `reached` on `path` (child 0 for none or a destroyed
// one, which leaves `recorded` alone); otherwise records the reached
// waypoint's child index. A path with no children has no waypoint at all:
// the answer is null and the caller stays where it is.
SceneObject* nextWaypointOn(const SceneObject& path, const SceneObject* reached, int& recorded);

// One step of the driving law: slide straight at the waypoint by at most
// speed × dt (landing on it exactly when it is that close), then blend the
// body's rotation towards facing it by turnRate × dt.
void driveTowards(Transform& vehicle, Vec3 waypoint, float speed, float turnRate, float dt);

// Only the turn of the driving law. Standing exactly on the waypoint there
// is no direction to face, so the rotation stays as it is.
void turnTowards(Transform& vehicle, Vec3 waypoint, float turnRate, float dt);

}  // namespace mh
