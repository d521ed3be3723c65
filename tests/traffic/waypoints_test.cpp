// Waypoint paths: which waypoint comes next, the index each call records,
// and when each kind of path counts its children.
#include "games/traffic/waypoints.h"

#include "games/traffic/move_ship_traffic.h"
#include "games/traffic/waypoints_player.h"
#include "tests/traffic/traffic_fixture.h"

namespace mh::test {
namespace {

class WaypointsTest : public TrafficTest {};

TEST_F(WaypointsTest, TheFirstCallGivesChildZeroAndKeepsTheIndexLeftOverFromAnEarlierRun) {
    WaypointsPlayer::indexWaypoint = 7;  // a value left by an earlier run of the scene
    ASSERT_TRUE(load(pathJson("WaypointsPathPlayer", "WaypointsPlayer", {0, 5, 10})));
    auto& path = get<WaypointsPlayer>("WaypointsPathPlayer");
    EXPECT_EQ(path.GetNextWaypoint(nullptr), h->find("WaypointsPathPlayer/P0"));
    EXPECT_EQ(WaypointsPlayer::indexWaypoint, 7);
    EXPECT_EQ(WaypointsPlayer::countWaypoint, 3);
}

TEST_F(WaypointsTest, EachWaypointLeadsToTheNextAndTheLastBackToChildZero) {
    ASSERT_TRUE(load(pathJson("Lane", "Waypoints", {0, 5, 10})));
    auto& lane = get<Waypoints>("Lane");
    struct Case {
        const char* reached;
        const char* next;
        int recorded;
    };
    for (const Case c : {Case{"Lane/P0", "Lane/P1", 0}, Case{"Lane/P1", "Lane/P2", 1}, Case{"Lane/P2", "Lane/P0", 2}}) {
        EXPECT_EQ(lane.GetNextWaypoint(h->find(c.reached)), h->find(c.next)) << c.reached;
        EXPECT_EQ(lane.indexWaypoint, c.recorded) << c.reached;
    }
    EXPECT_EQ(lane.indexWaypoint, lane.countWaypoint - 1) << "the last child was just reached";
}

TEST_F(WaypointsTest, AOneChildPathGivesThatChildEveryTimeAndRecordsZero) {
    ASSERT_TRUE(load(pathJson("WaypointsPathPlayer", "WaypointsPlayer", {4})));
    auto& path = get<WaypointsPlayer>("WaypointsPathPlayer");
    SceneObject* only = h->find("WaypointsPathPlayer/P0");
    EXPECT_EQ(path.GetNextWaypoint(nullptr), only);
    EXPECT_EQ(path.GetNextWaypoint(only), only);
    EXPECT_EQ(WaypointsPlayer::indexWaypoint, 0);
    EXPECT_EQ(WaypointsPlayer::indexWaypoint, WaypointsPlayer::countWaypoint - 1);
}

TEST_F(WaypointsTest, OnAOneChildLaneAShipIsRemovedAsSoonAsItReachesThatChild) {
    ASSERT_TRUE(load(pathJson("Lane", "Waypoints", {3}) + R"(,
        {"name": "Ship", "components": [{"type": "MoveShipTraffic", "fields": {"waypoints": {"ref": "Lane"}}}]})"));
    h->step(8);  // with the first frame, nine steps: 2.7 of the 3 units at 0.3 a step
    ASSERT_NE(h->find("Ship"), nullptr);
    h->step(2);
    EXPECT_EQ(h->find("Ship"), nullptr);
}

TEST_F(WaypointsTest, ALaneCountsAtWakeUpThePlayerPathAtStart) {
    WaypointsPlayer::countWaypoint = 99;
    ASSERT_TRUE(loadOnly(pathJson("Lane", "Waypoints", {0, 1}) + "," +
                         pathJson("WaypointsPathPlayer", "WaypointsPlayer", {0, 1, 2, 3})));
    EXPECT_EQ(get<Waypoints>("Lane").countWaypoint, 2);
    EXPECT_EQ(WaypointsPlayer::countWaypoint, 99) << "not before the start step";
    h->step(1);
    EXPECT_EQ(WaypointsPlayer::countWaypoint, 4);
}

TEST_F(WaypointsTest, AnEmptyPathHasNoWaypointAndTheCarStaysPut) {
    ASSERT_TRUE(
        load(R"({"name": "WaypointsPathPlayer", "components": [{"type": "WaypointsPlayer"}]},)" + playerCarJson()));
    EXPECT_EQ(get<WaypointsPlayer>("WaypointsPathPlayer").GetNextWaypoint(nullptr), nullptr);
    startRun();
    h->step(10);
    EXPECT_EQ(obj("Car").transform().position(), Vec3{});
}

// Two ships on one lane share its recorded index; each reads it back right
// after its own call, so each leaves at the lane's last child and not when
// the other one reaches it.
TEST_F(WaypointsTest, TwoShipsOnOneLaneEachLeaveAtTheLastChild) {
    const std::string ship =
        R"({"type": "MoveShipTraffic", "fields": {"waypoints": {"ref": "Lane"}, "moveSpeedShip": 10}})";
    ASSERT_TRUE(load(pathJson("Lane", "Waypoints", {0, 2, 20}) + R"(,
        {"name": "Ahead", "position": [0, 0, 0], "components": [)" +
                     ship + R"(]},
        {"name": "Behind", "position": [0, 0, -2], "components": [)" +
                     ship + "]}"));
    // Both sail 0 -> 2 -> 20 at 10 units a second; Behind starts 2 units back.
    h->runFor(1.9);
    ASSERT_NE(h->find("Ahead"), nullptr);
    ASSERT_NE(h->find("Behind"), nullptr);
    h->runFor(0.2);  // Ahead reaches 20 at 2.0 s
    EXPECT_EQ(h->find("Ahead"), nullptr) << "removed at the last child";
    ASSERT_NE(h->find("Behind"), nullptr) << "not removed by the other ship's arrival";
    EXPECT_LT(z("Behind"), 20.0f);
    h->runFor(0.4);
    EXPECT_EQ(h->find("Behind"), nullptr);
}

}  // namespace
}  // namespace mh::test
