// The player's car on its path: waiting for the tap, the brake and its
// sound, landing on waypoints, the stop at the last child, and the three
// contact tests in their order, also after the run has ended.
#include "games/traffic/move_player_traffic.h"

#include <string>
#include <vector>

#include "games/traffic/waypoints_player.h"
#include "tests/traffic/traffic_fixture.h"

namespace mh::test {
namespace {

// Each test loads a small JSON scene with one player path and one car, starts the run by raising
// an event, steps the harness and reads back position, target, sounds and lights. The car's three
// static events append a word each to this shared list, so a test can compare both which events
// came and in what order. The list sits at namespace scope because the handlers are plain
// functions with no fixture to write to. Expected distances follow from 15 units a second in
// physics steps of 0.02 s, which is 0.3 units a step.
std::vector<std::string> heard;
void heardOver() {
    heard.push_back("over");
}
void heardRestart() {
    heard.push_back("restart");
}
void heardCoin() {
    heard.push_back("coin");
}

class CarTest : public TrafficTest {
protected:
    void SetUp() override {
        TrafficTest::SetUp();
        // The list outlives each test's fixture, so words from an earlier test would otherwise
        // stand in front of this one's.
        heard.clear();
        MovePlayerTraffic::OnGameOver.subscribe(&heardOver);
        MovePlayerTraffic::OnGameRestart.subscribe(&heardRestart);
        MovePlayerTraffic::OnCoin.subscribe(&heardCoin);
    }
    // Joins sound manager, path and car with commas. Text passed in `more` must bring its own
    // leading comma; left empty, the object list is still valid JSON.
    bool loadRoad(const std::vector<float>& zs, const std::string& more = {}) {
        return load(trafficSoundManagerJson() + "," + pathJson("WaypointsPathPlayer", "WaypointsPlayer", zs) + "," +
                    playerCarJson() + more);
    }
    const MovePlayerTraffic& car() { return get<MovePlayerTraffic>("Car"); }
    bool lightsOn() { return active("Car/TailL") && active("Car/TailR"); }
};

TEST_F(CarTest, HoldingBeforeTheRunStartsNeitherMovesTheCarNorPlaysTheBrake) {
    ASSERT_TRUE(loadRoad({0, 10, 20}));
    EXPECT_TRUE(MovePlayerTraffic::stopGame);
    EXPECT_FALSE(lightsOn());
    Input::pushPointerDown({10, 10});
    h->runFor(1);
    // The finger is lifted before the run starts, so the drive measured below is not braked.
    Input::pushPointerUp();
    h->runFor(0.5);
    EXPECT_EQ(z("Car"), 0.0f);
    EXPECT_EQ(sounds("car_break"), 0);
    startRun();
    EXPECT_TRUE(lightsOn());
    h->runFor(0.5);
    // Half a second at 15 units a second is 7.5; the tolerance of 0.31 allows for one step of 0.3
    // more or less.
    EXPECT_NEAR(z("Car"), 7.5f, 0.31f) << "15 units a second once the run is on";
}

// The brake sounds in each physics step of the frame in which the finger
// landed, and never again while it stays down.
TEST_F(CarTest, TheBrakeSoundsInEachStepOfThePressFrameOnly) {
    struct Case {
        float frameTime;
        int stepsInThePressFrame;
    };
    // A frame of 0.02 s holds one physics step and a frame of 0.04 s holds two, so the sound count
    // tells a per-step trigger from a per-frame one.
    for (const Case c : {Case{0.02f, 1}, Case{0.04f, 2}}) {
        SCOPED_TRACE(c.frameTime);
        // Assigning the new harness directly would build it while the old one was still alive, so
        // the old one is destroyed first.
        h.reset();  // one engine at a time
        h = std::make_unique<Harness>();
        h->setFrameTime(c.frameTime);
        Input::reset();
        ASSERT_TRUE(loadRoad({0, 50}));
        startRun();
        h->step(5);
        Input::pushPointerDown({10, 10});
        h->step(1);
        EXPECT_EQ(sounds("car_break"), c.stepsInThePressFrame);
        // Taken right after the press frame, so the comparison below also shows that the brake
        // leaves no further roll. The road's end at 50 is far off and cannot be what stopped the
        // car.
        const float stoppedAt = z("Car");
        h->step(20);
        EXPECT_EQ(sounds("car_break"), c.stepsInThePressFrame) << "holding on plays nothing more";
        EXPECT_EQ(z("Car"), stoppedAt) << "braked to a standstill";
        EXPECT_FALSE(lightsOn());
        Input::pushPointerUp();
        h->step(3);
        EXPECT_GT(z("Car"), stoppedAt);
        EXPECT_TRUE(lightsOn());
    }
}

TEST_F(CarTest, AWaypointCloserThanOneStepIsLandedOnAndLeftInTheSameStep) {
    ASSERT_TRUE(loadRoad({0, 0.2f, 5}));
    startRun();
    h->step(1);  // on child 0 already: reached at once
    EXPECT_EQ(car().target(), h->find("WaypointsPathPlayer/P1"));
    // The step could cover 0.3 units but the waypoint is 0.2 away. The car is placed on it and the
    // remaining 0.1 is not spent towards P2.
    h->step(1);
    EXPECT_EQ(obj("Car").transform().position(), (Vec3{0, 0, 0.2f})) << "landed exactly";
    EXPECT_EQ(car().target(), h->find("WaypointsPathPlayer/P2")) << "and left in the same step";
    // The index names the child just reached, while the target is already the one after it.
    EXPECT_EQ(WaypointsPlayer::indexWaypoint, 1);
}

TEST_F(CarTest, TheLastChildStopsTheCarForOneStepThenItHeadsBackToChildZero) {
    ASSERT_TRUE(loadRoad({0, 0.25f}));
    startRun();
    h->step(1);
    // The first step only reaches child 0, where the car already stands; this one covers the 0.25
    // units to the last child, within the 0.3 of a step.
    h->step(1);
    EXPECT_EQ(z("Car"), 0.25f);
    EXPECT_EQ(car().speed(), 0.0f) << "the last child was reached";
    EXPECT_EQ(car().target(), h->find("WaypointsPathPlayer/P0"));
    // This step moves nothing but brings the drive speed back, so the return to child 0 comes one
    // step later.
    h->step(1);
    EXPECT_EQ(z("Car"), 0.25f) << "one step standing";
    EXPECT_EQ(car().speed(), MovePlayerTraffic::kDriveSpeed);
    h->step(1);
    EXPECT_EQ(z("Car"), 0.0f) << "back on child 0";
}

TEST_F(CarTest, AColliderThatIsBothObstacleAndFinishRaisesBothRestartFirst) {
    ASSERT_TRUE(loadRoad(
        {0, 30},
        "," +
            triggerJson(
                "Both", 6, "Obstacles",
                R"(, {"type": "FinishGame5Traffic", "fields": {"confettiExplosion": [{"ref": "Both/Confetti"}]}})",
                R"({"name": "Confetti", "components": [{"type": "ParticleEffect", "fields": {"playOnStart": true}}]})")));
    // The JSON leaves this child active, so it has been switched off by the time loading is done.
    EXPECT_FALSE(active("Both/Confetti"));
    startRun();
    h->runFor(1);
    EXPECT_EQ(heard, (std::vector<std::string>{"restart", "over"}));
    EXPECT_TRUE(MovePlayerTraffic::stopGame);
    EXPECT_TRUE(active("Both/Confetti"));
    const float stoppedAt = z("Car");
    h->runFor(0.5);
    EXPECT_EQ(z("Car"), stoppedAt) << "the run has ended";
}

// After the finish the car stands still, but a ship sailing into it still
// raises the crash, and a coin that reaches it is still collected.
TEST_F(CarTest, ContactsAfterTheFinishStillRaiseTheirEvents) {
    // The ship starts 12 units to the side and sails along x at 10 units a second, so it meets the
    // car after about one second: later than the first check at 0.5 s and well before the second
    // at 2 s.
    const std::string ship = R"({"name": "Ship", "tag": "Obstacles", "position": [-12, 0, 1], "components": [
        {"type": "RigidBody", "fields": {"isKinematic": true, "useGravity": false}},
        {"type": "BoxCollider", "fields": {"size": [2, 2, 4], "isTrigger": true}},
        {"type": "MoveShipTraffic", "fields": {"waypoints": {"ref": "Lane"}, "moveSpeedShip": 10}}]})";
    const std::string lane = R"({"name": "Lane", "components": [{"type": "Waypoints"}],
        "children": [{"name": "A", "position": [-12, 0, 1]}, {"name": "B", "position": [30, 0, 1]}]})";
    // The coin lies at -20, behind a car that drives forward, so it stays out of contact until the
    // test moves it.
    ASSERT_TRUE(loadRoad({0, 30}, "," + triggerJson("Finish", 3, "Untagged", R"(, {"type": "FinishGame5Traffic"})") +
                                      "," + triggerJson("Coin", -20, "Coin") + "," + lane + "," + ship));
    startRun();
    h->runFor(0.5);
    ASSERT_EQ(heard, (std::vector<std::string>{"over"}));
    h->runFor(1.5);  // the ship crosses where the car stands
    EXPECT_EQ(heard, (std::vector<std::string>{"over", "restart"}));
    // The coin is brought to the car because the car no longer moves; the steps after it give the
    // physics time to report the contact.
    obj("Coin").transform().setPosition(obj("Car").transform().position());
    h->step(3);
    EXPECT_EQ(heard, (std::vector<std::string>{"over", "restart", "coin"}));
    EXPECT_EQ(h->find("Coin"), nullptr) << "the coin's object goes";
}

}  // namespace
}  // namespace mh::test
