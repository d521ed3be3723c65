// The traffic run's scene pieces: ship spawners, crossing cars, the props
// that turn, the line, timed removal and the following camera.
#include <cmath>

#include "engine/fx/line.h"
#include "games/traffic/move_ship_traffic.h"
#include "games/traffic/ship_waypoints_render.h"
#include "tests/traffic/traffic_fixture.h"

namespace mh::test {
namespace {

// Each test loads a few scene pieces, runs them for a set time and compares positions, angles or
// object counts with what their speeds and delays predict. Timed behaviour is checked just before
// and just after its moment. Raising the start event, raising the restart event or setting the
// static stop flag switches the run on or off, which separates pieces that wait for the run from
// those that do not. The class adds a ship template, which has to be written before a scene that
// spawns it, and a count of ships among the root objects that leaves out those already due for
// removal.
class PropsTest : public TrafficTest {
protected:
    void writeShip() {
        writeTemplate("ships/tug", R"({"name": "tug", "tag": "Obstacles", "components": [
            {"type": "MoveShipTraffic", "fields": {"moveSpeedShip": 2}}]})");
    }
    int ships() {
        int n = 0;
        for (SceneObject* o : h->scene().roots()) n += o->name() == "tug" && !o->destroyRequested();
        return n;
    }
};

TEST_F(PropsTest, TheSpawnerSendsShipsFromTheStartUntilTheFirstEndEvent) {
    writeShip();
    ASSERT_TRUE(load(R"({"name": "Lane", "position": [5, 0, 0], "components": [{"type": "Waypoints"},
        {"type": "ShipWaypointsRender", "fields": {"_obstacle": [{"template": "ships/tug"}],
            "_timeStart": 0.5, "_timeRendering": 1}}],
        "children": [{"name": "A"}, {"name": "B", "position": [100, 0, 0]}]})"));
    // Two seconds is longer than the start delay and one interval together, so a timer running
    // before the start event would show.
    h->runFor(2);
    EXPECT_EQ(ships(), 0) << "nothing before the run starts";
    startRun();
    // The checks at 0.45 s and 0.55 s bracket the 0.5 s delay; the later one at 1.55 s falls just
    // after the second ship is due at 1.5 s.
    h->runFor(0.45);
    EXPECT_EQ(ships(), 0);
    h->runFor(0.1);
    ASSERT_EQ(ships(), 1) << "the first after _timeStart";
    const SceneObject* first = get<ShipWaypointsRender>("Lane").lastShip();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->getComponent<MoveShipTraffic>()->waypoints.get(), h->find("Lane")) << "it sails this lane";
    h->runFor(1);
    EXPECT_EQ(ships(), 2) << "then every _timeRendering";
    MovePlayerTraffic::OnGameRestart.raise();
    // Three more ships would be due in this time if spawning went on.
    h->runFor(3);
    EXPECT_EQ(ships(), 2) << "no more after the crash; those out keep sailing";
    // The lane begins at x = 5 and the ship sails 2 units a second. It was near 7 at the crash and
    // is near 13 now, so passing 10 shows it did not stop.
    EXPECT_GT(first->transform().position().x, 10.0f);
}

TEST_F(PropsTest, ASpawnerWithNoShipTemplatesSaysSoAndSpawnsNothing) {
    ASSERT_TRUE(load(R"({"name": "Lane", "components": [{"type": "Waypoints"},
        {"type": "ShipWaypointsRender", "fields": {"_timeStart": 0, "_timeRendering": 1}}],
        "children": [{"name": "A"}]})"));
    startRun();
    // Long enough for two spawns, at 0 s and 1 s, had there been a template.
    h->runFor(1.5);
    EXPECT_EQ(h->scene().roots().size(), 1u);
    EXPECT_NE(Log::lines().size(), 0u);
}

TEST_F(PropsTest, CrossingCarsAndSpinnersMoveOnlyWhileTheRunIsOnTheRoundaboutAlways) {
    MovePlayerTraffic::stopGame = true;  // no car or manager here to halt the run
    ASSERT_TRUE(load(R"({"name": "Crossing", "rotation": [0, 90, 0], "components": [
            {"type": "TrafficCar", "fields": {"moveTrafficSpeed": 5}}]},
        {"name": "Spinner", "components": [{"type": "RotatorObjectGame5Traffic", "fields": {"speedRotation": [0, 0.9, 0]}}]},
        {"name": "Centre", "position": [0, 0, 10]},
        {"name": "Circling", "position": [0, 0, 4], "components": [
            {"type": "RotationCenter", "fields": {"target": {"ref": "Centre"}}}]})"));
    // Angle about the y axis as seen from the centre, measured from +z towards +x.
    const auto angleAround = [&] {
        const Vec3 p = obj("Circling").transform().position() - Vec3{0, 0, 10};
        return std::atan2(p.x, p.z) * kRad2Deg;
    };
    float angleBefore = angleAround();
    h->runFor(1);
    EXPECT_EQ(obj("Crossing").transform().position(), Vec3{});
    EXPECT_NEAR(obj("Spinner").transform().eulerAngles().y, 0, 1e-3);
    // The angle wraps at 180: a turn of 50 from there reads -130, a plain difference of -310, so
    // the difference is taken around the circle.
    EXPECT_NEAR(deltaAngle(angleBefore, angleAround()), 50, 1.5) << "circling before the run too";
    // The radius is the starting distance, from z = 4 to z = 10, and circling must not change it.
    EXPECT_NEAR(distance(obj("Circling").transform().position(), {0, 0, 10}), 6, 1e-3);
    MovePlayerTraffic::stopGame = false;
    angleBefore = angleAround();
    h->runFor(1);
    // The object is turned 90 degrees about y, so its forward is +x. The tolerance is just over
    // one step of 0.1.
    EXPECT_NEAR(obj("Crossing").transform().position().x, 5, 0.11) << "along its own forward";
    // 100 x 0.9 gives 90 degrees in the second; one step is 1.8 degrees, within the tolerance of
    // 2.
    EXPECT_NEAR(obj("Spinner").transform().eulerAngles().y, 90, 2) << "100 x speedRotation a second";
    const float angleNow = angleAround();
    EXPECT_NEAR(deltaAngle(angleBefore, angleNow), 50, 1.5) << "50 degrees a second about the target";
}

TEST_F(PropsTest, TheLineRunsThroughItsAnchorsTheCameraKeepsItsOffsetAndTimedRemovalRemoves) {
    ASSERT_TRUE(load(pathJson("WaypointsPathPlayer", "WaypointsPlayer", {0, 4, 9}) + "," + playerCarJson() + R"(,
        {"name": "CentreLine", "components": [{"type": "Line"}, {"type": "LineRend", "fields": {"_pointTransforms": [
            {"ref": "WaypointsPathPlayer/P0"}, {"ref": "WaypointsPathPlayer/P1"}, {"ref": "WaypointsPathPlayer/P2"}]}}]},
        {"name": "Camera", "rotation": [60, 0, 0], "components": [{"type": "CameraMove", "fields": {"offset": [0, 20, -5]}}]},
        {"name": "Puff", "components": [{"type": "DeleteObject", "fields": {"timeDelete": 0.5}}]})"));
    const Line& line = get<Line>("CentreLine");
    ASSERT_EQ(line.positionCount(), 3);
    EXPECT_EQ(line.getPosition(2), (Vec3{0, 0, 9}));
    startRun();
    // Stops at 0.4 s, short of the 0.5 s removal; the 0.2 s run further down passes it.
    h->runFor(0.4);
    ASSERT_NE(h->find("Puff"), nullptr);
    // The car is between waypoints and moving 0.3 units a step, so exact equality needs the camera
    // to be placed after the car's move in the same frame.
    EXPECT_EQ(obj("Camera").transform().position(), (obj("Car").transform().position() + Vec3{0, 20, -5}));
    EXPECT_NEAR(obj("Camera").transform().eulerAngles().x, 60, 1e-3) << "the rotation is left alone";
    h->runFor(0.2);
    EXPECT_EQ(h->find("Puff"), nullptr);
}

}  // namespace
}  // namespace mh::test
