// Driving a drawn path and what the level makes of it: the finish, crashes,
// coins, spots (own and others'), the three pauses of the outcome, one end
// panel per level, and the path cleared after a drive.
#include "engine/ui/text_label.h"
#include "shell/level_store.h"
#include "tests/parking/parking_fixture.h"

namespace mh::test {
namespace {

// Lists the one spot at x 0 for TruckA and leaves every other field of the lot as Lot sets it. The
// tests using it draw along x 0 from z -4, so spotZ alone decides where on the path the spot lies.
Lot oneSpot(float spotZ) {
    Lot lot;
    lot.spots = {{"TruckA", 0, spotZ}};
    return lot;
}

TEST_F(ParkingTest, TheFinishIsRaisedOnceAndTheTruckStaysAtTheLastPoint) {
    ASSERT_TRUE(load(oneSpot(3)));
    drawPath(line({0, -4}, {0, 3.5f}));
    // Taken from the path before the drive, so the check below does not depend on what the path
    // holds afterwards. The truck's transform rides anchorHeight above the path points, which is
    // why that height is added when comparing.
    const Vec3 last = truck().path().back().getPoint();
    h->runFor(1.5);
    EXPECT_EQ(EventCounts::finish, 1);
    EXPECT_EQ(truck().playerState(), State::Finished);
    const Vec3 at = truck().transform().position();
    EXPECT_NEAR(distance(at, last + Vec3{0, truck().anchorHeight(), 0}), 0, 1e-3) << "it drove to the last point";
    // A further second at rest: a finish raised again, or a truck creeping on, would show here.
    // The position is compared exactly, without a tolerance.
    h->runFor(1);
    EXPECT_EQ(EventCounts::finish, 1);
    EXPECT_EQ(truck().transform().position(), at);
}

// A zero vector is a place like any other and must not be taken for a missing target. The test
// proves this only if the path really ends on exact zero, so that is asserted before the drive.
TEST_F(ParkingTest, APointAtTheWorldOriginIsStillDrivenTo) {
    ASSERT_TRUE(load(oneSpot(-1)));
    drawPath(line({0, -4}, {0, 0}));
    ASSERT_EQ(truck().path().back().getPoint(), Vec3::zero()) << "the fixture must end the path on the origin";
    h->runFor(1);
    EXPECT_EQ(EventCounts::finish, 1);
    EXPECT_NEAR(distance(truck().transform().position(), {0, truck().anchorHeight(), 0}), 0, 1e-3);
}

TEST_F(ParkingTest, ABarrierStopsTheTruckAtOnceWithOneRestartAndNoFinish) {
    Lot lot = oneSpot(4);
    lot.barriers = {{0, 0, 3, 0.4f}};
    lot.extraFields = R"(, "obstacleSupport": false)";  // so the path can be drawn across it
    ASSERT_TRUE(load(lot));
    drawPath(line({0, -4}, {0, 4}));
    h->runFor(0.5);
    EXPECT_EQ(EventCounts::restart, 1);
    EXPECT_EQ(truck().playerState(), State::Finished);
    EXPECT_EQ(truck().currentSpeed(), 0);
    const Vec3 stopped = truck().transform().position();
    EXPECT_LT(stopped.z, 0) << "stopped at the barrier";
    // The two runs bracket the 1 s wait. After 0.5 + 0.3 = 0.8 s the panel cannot be due even if
    // the crash came at once; after 1.3 s it must be up, so the crash has to happen within the
    // first 0.3 s.
    h->runFor(0.3);
    EXPECT_FALSE(shown("Canvas/Restart")) << "the restart panel waits 1 s after the crash";
    h->runFor(0.5);
    EXPECT_TRUE(shown("Canvas/Restart"));
    EXPECT_EQ(reason(), "Crashed");
    EXPECT_FALSE(shown("Canvas/Complete"));
    // Long enough for a late finish or a second restart to turn up, and for a truck that had only
    // paused to move on.
    h->runFor(2);
    EXPECT_EQ(EventCounts::finish, 0);
    EXPECT_EQ(EventCounts::restart, 1);
    EXPECT_EQ(truck().transform().position(), stopped);
}

TEST_F(ParkingTest, TwoTrucksThatMeetRaiseRestartOnEachAndShowOnePanel) {
    Lot lot;
    lot.trucks = {{"TruckA", -1.5f, -4}, {"TruckB", 1.5f, 3}};
    ASSERT_TRUE(load(lot));
    // Only TruckA gets a path, and it ends at z 2, short of TruckB at z 3. TruckB stands still and
    // yet raises its own restart, so the event count is 2 for one meeting.
    drawPath(line({-1.5f, -4}, {1.5f, 2}));
    h->runFor(1.5);
    EXPECT_EQ(EventCounts::restart, 2) << "each truck raises it";
    EXPECT_TRUE(shown("Canvas/Restart"));
    EXPECT_EQ(manager().outcome(), GameManagerGame11DrawDrive::Outcome::Lost);
}

TEST_F(ParkingTest, ACoinWhileDrivingIsCountedStoredAndGoneAndTheTruckDrivesOn) {
    Lot lot = oneSpot(4);
    lot.coins = {{0, 0}};
    ASSERT_TRUE(load(lot));
    h->prefs().setInt(std::string(keys::CoinGame11), 6);
    fresh();
    // The stored count has to be in place before load(), because the label is expected to show 6
    // as soon as the level is up. Picking up the coin at the origin must then change both the
    // stored number and the label to 7.
    h->prefs().setInt(std::string(keys::CoinGame11), 6);
    ASSERT_TRUE(load(lot));
    EXPECT_EQ(h->find("Canvas/CoinText")->getComponent<TextLabel>()->text(), "6");
    drawPath(line({0, -4}, {0, 4}));
    h->runFor(1);
    EXPECT_EQ(EventCounts::coin, 1);
    EXPECT_EQ(h->find("Coin0"), nullptr);
    EXPECT_EQ(EventCounts::finish, 1) << "the coin does not stop the truck";
    EXPECT_EQ(h->prefs().getInt(std::string(keys::CoinGame11)), 7);
    EXPECT_EQ(h->find("Canvas/CoinText")->getComponent<TextLabel>()->text(), "7");
    EXPECT_EQ(sounds("coin"), 1);
}

TEST_F(ParkingTest, ParkingCountsOnlyInTheTrucksOwnSpot) {
    struct Case {
        const char* what;
        float ownSpotZ;  // at the end of the path, on the way (passed through), or off it
        bool won;
    };
    const Case cases[] = {
        {"ends in its own spot", 3.5f, true},
        {"passes through its own spot and ends outside", -1, true},
        {"never enters its own spot", -99, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fresh();
        Lot lot;
        // The value -99 is a marker and not a place: the spot then goes to x 2.5, z -4, well to
        // the side of the path along x 0. With any other value the spot lies on x 0 at that z.
        const bool off = c.ownSpotZ == -99;
        // Spot1, on the way, belongs to a truck of another name.
        lot.spots = {{"TruckA", off ? 2.5f : 0, off ? -4 : c.ownSpotZ}, {"TruckB", 0, 1.5f}};
        // TruckB is added as a bare object with a name and a position but no components, off the
        // path. Spot1 thus has a named owner in the scene while TruckA stays the only truck that
        // drives.
        ASSERT_TRUE(load(lot, R"({"name": "TruckB", "position": [2.5, 1, 4.5]})"));
        drawPath(line({0, -4}, {0, 3.5f}));
        // Time enough to reach z 3.5, but less than the 1.5 s before the win panel, so one moment
        // serves both outcomes: a loss shows its panel already, a win does not yet.
        h->runFor(0.9);
        EXPECT_EQ(EventCounts::finish, 1);
        EXPECT_EQ(manager().parked(), c.won ? 1 : 0);
        EXPECT_FALSE(h->find("Spot1")->getComponent<ParkTruck>()->filled()) << "another truck's spot stays empty";
        if (c.won) {
            EXPECT_FALSE(shown("Canvas/Complete")) << "the win panel waits 1.5 s";
            EXPECT_TRUE(shown("Spot0/Frame"));
            EXPECT_TRUE(shown("Spot0/Confetti"));
            h->runFor(1.5);
            EXPECT_TRUE(shown("Canvas/Complete"));
            EXPECT_EQ(sounds("game_win"), 0) << "no panel component in this fixture";
        } else {
            EXPECT_TRUE(shown("Canvas/Restart")) << "the last truck finished unparked: at once";
            EXPECT_EQ(reason(), "Not in its spot");
            EXPECT_FALSE(shown("Spot0/Frame"));
        }
    }
}

TEST_F(ParkingTest, ATruckThatEntersItsSpotTwiceIsCountedOnceAndTheLevelEnds) {
    ASSERT_TRUE(load(oneSpot(0)));
    // Goes up through the spot at the origin, round by x -2 and up through it again to z 1. Each
    // leg starts where the one before ended, so the stroke has no gap.
    std::vector<Vec2> path = line({0, -4}, {0, 2});
    for (Vec2 p : line({0, 2}, {-2, 2})) path.push_back(p);
    for (Vec2 p : line({-2, 2}, {-2, -1.5f})) path.push_back(p);
    for (Vec2 p : line({-2, -1.5f}, {0, -1.5f})) path.push_back(p);
    for (Vec2 p : line({0, -1.5f}, {0, 1})) path.push_back(p);
    drawPath(path);
    // The loop is 6 + 2 + 3.5 + 2 + 2.5 = 16 units long; the run has to cover the drive and the
    // wait before the win panel.
    h->runFor(3.5);
    EXPECT_EQ(EventCounts::parked, 1);
    EXPECT_EQ(manager().parked(), 1);
    EXPECT_TRUE(shown("Canvas/Complete"));
}

TEST_F(ParkingTest, OnceTheLevelIsWonALaterCrashRaisesItsEventButShowsNoRestartPanel) {
    Lot lot;
    lot.trucks = {{"TruckA", -1.5f, -4}, {"TruckB", 1.5f, -4}};
    lot.spots = {{"TruckA", -1.5f, 3}, {"TruckB", 1.5f, 3}};
    lot.barriers = {{1.5f, -1.5f, 1.0f, 0.4f}};
    lot.extraFields = R"(, "obstacleSupport": false)";
    ASSERT_TRUE(load(lot));
    drawPath(line({-1.5f, -4}, {-1.5f, 3}));
    h->runFor(0.8);
    // The first path of TruckB goes round the barrier at x 1.5 by way of x 2.7, so both trucks
    // park and the level is won before anything crashes.
    std::vector<Vec2> round = line({1.5f, -4}, {2.7f, -3});
    for (Vec2 p : line({2.7f, -3}, {2.7f, 2})) round.push_back(p);
    for (Vec2 p : line({2.7f, 2}, {1.5f, 3})) round.push_back(p);
    drawPath(round);
    h->runFor(0.8);
    ASSERT_EQ(manager().outcome(), GameManagerGame11DrawDrive::Outcome::Won);
    // The player clears the blue truck's path (the secondary button) and drives it into the barrier.
    Input::pushSecondaryDown();
    // Press and release get a frame each, so the button is seen going down before it comes up.
    h->step(1);
    Input::pushSecondaryUp();
    h->step(1);
    EXPECT_EQ(truck("TruckB").playerState(), State::Start);
    EXPECT_TRUE(truck("TruckB").path().empty());
    EXPECT_NEAR(truck("TruckB").transform().position().z, -4, 1e-3) << "back at its start";
    // Straight up x 1.5 from z -4 to 0 this time, which runs into the barrier at z -1.5.
    drawPath(line({1.5f, -4}, {1.5f, 0}));
    // Longer than the 1 s a restart panel waits after a crash, so its absence below is not just
    // lateness. The single restart also shows that the way round the barrier was clean.
    h->runFor(2);
    EXPECT_EQ(EventCounts::restart, 1);
    EXPECT_TRUE(shown("Canvas/Complete"));
    EXPECT_FALSE(shown("Canvas/Restart"));
}

TEST_F(ParkingTest, TheFixKeyKeepsTheFinishedPlaceAsTheNewStart) {
    ASSERT_TRUE(load(oneSpot(3)));
    drawPath(line({0, -4}, {0, 1}));
    h->runFor(1);
    ASSERT_EQ(truck().playerState(), State::Finished);
    const Vec3 finished = truck().transform().position();
    // The secondary button in the test above puts a truck back at its old start; this key also
    // clears the path and returns to State::Start, but leaves the truck where it finished.
    Input::pushKeyTap("Space");
    h->step(1);
    EXPECT_EQ(truck().playerState(), State::Start);
    EXPECT_TRUE(truck().path().empty());
    EXPECT_EQ(truck().segmentCount(), 0);
    EXPECT_EQ(truck().transform().position(), finished);
    EXPECT_EQ(logCount("Current position is fixed"), 2) << "at start and on the key";
}

TEST_F(ParkingTest, TheManagerCountsTheTaggedTrucksAndShowsTheLevel) {
    Lot lot;
    lot.trucks = {{"TruckA", -1.5f, -4}, {"TruckB", 1.5f, -4}};
    // Stored before load(), since the level label is filled from this number.
    h->prefs().setInt(std::string(keys::Game11DrawDrive), 7);
    ASSERT_TRUE(load(lot));
    EXPECT_EQ(manager().trucks(), 2);
    EXPECT_EQ(h->find("Canvas/LevelText")->getComponent<TextLabel>()->text(), "LEVEL 7");
    EXPECT_FALSE(shown("Canvas/Complete"));
    EXPECT_FALSE(shown("Canvas/Restart"));
}

TEST_F(ParkingTest, AMovingModeCallbackRunsWhenTheTruckSetsOff) {
    // FixeCurrentPosition serves as the callback because it logs a line that can be counted: one
    // at load, and a second only if the callback ran during the drive.
    Lot lot = oneSpot(3);
    lot.extraFields = R"(, "onMovingModeEnter": [{"target": {"ref": "TruckA"}, "component": "CarObject",
                          "method": "FixeCurrentPosition"}])";
    ASSERT_TRUE(load(lot));
    EXPECT_EQ(logCount("Current position is fixed"), 1);
    drawPath(line({0, -4}, {0, 1}));
    h->runFor(1);
    EXPECT_EQ(logCount("Current position is fixed"), 2);
}

}  // namespace
}  // namespace mh::test
