/*
 * Holds the stateless waypoint choice and steering arithmetic; callers keep the current target and
 * the recorded index themselves.
 */
#include "games/traffic/waypoint_path.h"

namespace mh {

SceneObject* nextWaypointOn(const SceneObject& path, const SceneObject* reached, int& recorded) {
    const Transform& t = path.transform();
    const int n = t.childCount();
    if (n == 0) return nullptr;
    if (!reached || reached->destroyRequested()) return t.child(0);
    const int i = reached->transform().siblingIndex();
    recorded = i;
    // With four children, reaching 1 leads to 2, and reaching 3 leads to 0.
    return i < n - 1 ? t.child(i + 1) : t.child(0);
}

void turnTowards(Transform& vehicle, Vec3 waypoint, float turnRate, float dt) {
    const Vec3 look = waypoint - vehicle.position();
    if (look.sqrLength() == 0) return;
    const Quat target = Quat::lookRotation(look, Vec3::up());
    // A rate of 15 and a 0.02 s step blend 30% of the way; the clamp stops long steps from turning
    // past the target.
    vehicle.setRotation(nlerp(vehicle.rotation(), target, clamp01(turnRate * dt)));
}

void driveTowards(Transform& vehicle, Vec3 waypoint, float speed, float turnRate, float dt) {
    vehicle.setPosition(moveTowards(vehicle.position(), waypoint, speed * dt));
    turnTowards(vehicle, waypoint, turnRate, dt);
}

}  // namespace mh
