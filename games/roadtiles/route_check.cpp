/*
 * Simulates one level from load to arrival by stepping a headless game frame by frame, with the
 * go-ahead flag raised by hand instead of by a completed route. After each frame the truck's
 * position is tested against the road boxes. The truck lowers the flag at its last marker, so
 * seeing it down again is read as arrival.
 */
#include "games/roadtiles/route_check.h"

#include <cmath>

#include "engine/fx/shape.h"
#include "engine/runtime/harness.h"
#include "games/roadtiles/controller_game4.h"
#include "games/roadtiles/move_truck_petnashki.h"
#include "games/roadtiles/roadtiles.h"
#include "shell/level_store.h"

namespace mh {

namespace {

constexpr double kSlack = 1.5;       // the bound: 1.5 times the marker chain at full speed
constexpr double kExtraSeconds = 3;  // plus the turning in and a margin

MoveTruckPetnashki* findTruck(Scene& scene) {
    MoveTruckPetnashki* truck = nullptr;
    scene.forEachObject([&](SceneObject& o) {
        // The visit goes on after a match, so the null test is what keeps the first active truck.
        if (!truck && o.activeInHierarchy()) truck = o.getComponent<MoveTruckPetnashki>();
    });
    return truck;
}

bool insideBox(const SceneObject& o, const Shape& s, float x, float z) {
    // The point is taken at the box's own height and moved into its local space, so a piece turned
    // about the vertical is tested along its own sides. A size of 10 accepts local values from -5
    // to 5, edges included.
    const Vec3 local = o.transform().inverseTransformPoint({x, o.transform().position().y, z});
    return std::abs(local.x) <= s.size.x * 0.5f && std::abs(local.z) <= s.size.z * 0.5f;
}

double chainLength(const MoveTruckPetnashki& truck) {
    double length = 0;
    // The chain begins at the truck itself, so it must be measured before the truck has moved.
    Vec3 from = truck.transform().position();
    for (const Ref<SceneObject>& w : truck.waypoints()) {
        if (!w) continue;
        length += distance(from, w->transform().position());
        from = w->transform().position();
    }
    return length;
}

}  // namespace

bool onRoad(Harness& h, float x, float z) {
    bool on = false;
    h.scene().forEachObject([&](SceneObject& o) {
        if (on || !o.activeInHierarchy() || o.name() != kRoadPieceName) return;
        if (const Shape* s = o.getComponent<Shape>(); s && s->kind == ShapeKind::Box) on = insideBox(o, *s, x, z);
    });
    return on;
}

RouteDrive driveRoute(Harness& h, int level) {
    RouteDrive out;
    out.level = level;
    // The level is picked through the saved level number, so it has to be stored before the scene
    // loads.
    h.prefs().setInt(keys::Game4Petnashki, level);
    if (!h.loadScene(std::string(kRoadTilesScene))) {
        out.problem = "the scene did not load";
        return out;
    }
    h.step(1);  // every start step: the tiles take their start turns
    // This must follow the step above, or the start turns would undo it. It also bypasses the
    // tiles' reports to the controller, which is why the flag is raised by hand below.
    for (SceneObject* tile : h.scene().findAllByTag("Track")) tile->transform().setRotation(Quat::identity());
    MoveTruckPetnashki* truck = findTruck(h.scene());
    if (!truck) {
        out.problem = "no truck (MoveTruckPetnashki) in the level";
        return out;
    }
    out.markers = static_cast<int>(truck->waypoints().size());
    if (out.markers == 0) {
        out.problem = "no markers tagged \"WayPoint\"";
        return out;
    }
    // For example, a chain of 200 units takes 10 s at full speed, and the limit becomes 10 * 1.5 +
    // 3 = 18 s.
    out.timeLimit = chainLength(*truck) / MoveTruckPetnashki::kDriveSpeed * kSlack + kExtraSeconds;
    // The reference tests false once the truck is destroyed during a step; a raw pointer would
    // dangle.
    const Ref<MoveTruckPetnashki> ref(truck);
    ControllerGame4::moveTruckPlayer = true;
    for (double t = 0; t < out.timeLimit; t += h.frameTime()) {
        h.step(1);
        if (!ref) {
            out.problem = "the truck was destroyed";
            return out;
        }
        const Vec3 p = ref->transform().position();
        // Tested before arrival, so a truck that reaches its last marker off the road still fails.
        if (!onRoad(h, p.x, p.z)) {
            out.problem = "the truck left the road at (" + std::to_string(p.x) + ", " + std::to_string(p.z) +
                          ") heading for marker " + std::to_string(ref->waypointIndex() + 1) + " of " +
                          std::to_string(out.markers);
            return out;
        }
        if (!ControllerGame4::moveTruckPlayer) {
            out.arrived = true;
            // t is the time before this step, so the frame just played is added.
            out.seconds = t + h.frameTime();
            return out;
        }
    }
    ControllerGame4::moveTruckPlayer = false;
    out.problem = "the truck did not reach its last marker in " + std::to_string(out.timeLimit).substr(0, 5) +
                  " s (it got to marker " + std::to_string(ref->waypointIndex() + 1) + " of " +
                  std::to_string(out.markers) + ")";
    return out;
}

}  // namespace mh
