// Drawing a truck's path with the pointer: where a drag starts, how far the
// pointer must move for a point, the samples that keep a segment over open
// ground, the drawing lock between trucks, and the surface's release.
#include "tests/parking/parking_fixture.h"

namespace mh::test {
namespace {

// Drives trucks by pointer on small lots and reads back their state, their recorded path and the
// ground's lock. A press on a truck takes it from Start to Draw, moves add points, and letting go
// sends it to Movement, or to Ready when the lot is in sync and another truck is still to be
// drawn. The helpers press, moveTo and release each run one frame, so a state can be checked
// straight after the call. The first point needs one more frame with the pointer held, which
// drawPath includes.
TEST_F(ParkingTest, APressOffTheTruckNeverDraws) {
    ASSERT_TRUE(load(Lot{}));
    EXPECT_EQ(truck().playerState(), State::Start);
    press(2, 0);
    moveTo(2, 1);
    moveTo(1, 2);
    EXPECT_EQ(truck().playerState(), State::Start);
    EXPECT_TRUE(truck().path().empty());
    moveTo(0, -4);  // over the truck now, but the press began elsewhere
    moveTo(0, -2);
    EXPECT_EQ(truck().playerState(), State::Start) << "a drag that passes over the truck does not pick it up";
    EXPECT_TRUE(truck().path().empty());
    EXPECT_FALSE(h->find("Ground")->getComponent<Ground>()->locked());
    release();
    drawPath(line({0, -4}, {0, -1}));
    EXPECT_EQ(truck().playerState(), State::Movement) << "a press on the truck still draws";
}

TEST_F(ParkingTest, ATruckLeftInDrawWithoutAPointWaitsForAPressOnIt) {
    ASSERT_TRUE(load(Lot{}));
    press(0, -4);
    // Released in the very next frame, with no held frame between, so no point was laid.
    release();
    ASSERT_EQ(truck().playerState(), State::Draw) << "released with no point it stays in Draw";
    // The truck is still in Draw here, so the state alone must not let a drag from open ground add
    // points.
    press(2, 0);
    moveTo(0, -4);
    moveTo(0, -2);
    EXPECT_TRUE(truck().path().empty()) << "the next drag must again start on the truck";
    release();
    drawPath(line({0, -4}, {0, -1}));
    EXPECT_EQ(truck().playerState(), State::Movement);
}

TEST_F(ParkingTest, APointNeedsABrushStepAndEverySampleOverOpenGround) {
    struct Case {
        const char* what;
        // The barrier is 0.04 deep: at -1.9 it covers z from -1.92 to -1.88 and so the first
        // sample, while at -1.65 it starts at -1.67, beyond the new point at -1.75. At 99 it lies
        // far off the ground.
        float barrierZ;  // a thin barrier across the segment; 99: none
        bool added;
    };
    // From the last point at z = -2, the pointer moves 0.05 (nothing) and then
    // 0.25 units: samples at 0.1 and 0.2, the point itself at 0.25.
    const Case cases[] = {
        {"open ground", 99, true},
        {"an obstacle under the sample at 0.1", -1.9f, false},
        {"an obstacle under the sample at 0.2", -1.8f, false},
        {"an obstacle past the point", -1.65f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fresh();
        Lot lot;
        lot.barriers = {{0, c.barrierZ, 2, 0.04f}};
        ASSERT_TRUE(load(lot));
        press(0, -4);
        h->step(1);
        ASSERT_EQ(truck().path().size(), 1u) << "the first point, under the pointer on the truck";
        moveTo(0, -2);
        ASSERT_EQ(truck().path().size(), 2u);
        // This move adds no point, so the next one is still measured from z = -2 and not from
        // -1.95.
        moveTo(0, -1.95f);
        EXPECT_EQ(truck().path().size(), 2u) << "a move shorter than the brush step adds nothing";
        moveTo(0, -1.75f);
        EXPECT_EQ(truck().path().size(), c.added ? 3u : 2u);
        // A segment joins two neighbouring points, so three points make two segments.
        EXPECT_EQ(truck().segmentCount(), static_cast<int>(truck().path().size()) - 1);
        release();
    }
}

TEST_F(ParkingTest, ASecondTruckPressedWhileAnotherDrawsRecordsNothing) {
    Lot lot;
    lot.trucks = {{"TruckA", -1.5f, -4}, {"TruckB", 1.5f, -4}};
    ASSERT_TRUE(load(lot));
    press(-1.5f, -4);
    h->step(1);
    moveTo(-1.5f, -2);
    Ground& ground = *h->find("Ground")->getComponent<Ground>();
    EXPECT_TRUE(ground.locked());
    EXPECT_TRUE(truck("TruckA").holdsLock());
    const std::size_t drawn = truck("TruckA").path().size();
    moveTo(1.5f, -4);  // over the other truck
    // Still over TruckB: its box is 1.6 deep around z = -4 and reaches z = -3.2. Only the move to
    // z = -2 is clear of it, and the segment there from TruckA's last point runs along z = -2 past
    // both trucks.
    moveTo(1.5f, -3.5f);
    moveTo(1.5f, -2);
    EXPECT_TRUE(truck("TruckB").path().empty());
    EXPECT_FALSE(truck("TruckB").holdsLock());
    EXPECT_EQ(truck("TruckA").path().size(), drawn + 1) << "the other truck is an obstacle: only the last move adds";
    release();
    EXPECT_FALSE(ground.locked()) << "letting go releases the lock";
    EXPECT_EQ(truck("TruckA").playerState(), State::Movement);
    EXPECT_EQ(truck("TruckB").playerState(), State::Start) << "the drag began on the other truck";
}

TEST_F(ParkingTest, TheHelperLineFollowsThePointerWhileDrawing) {
    ASSERT_TRUE(load(Lot{}));
    press(0, -4);
    h->step(1);
    moveTo(0, -2);
    moveTo(1, -1);
    EXPECT_TRUE(truck().helperLineShown());
    release();
    EXPECT_FALSE(truck().helperLineShown());
    // The marker keeps the last drawn place, (1, -1), after the pointer has let go.
    const Vec3 marker = h->find("Ground")->getComponent<Ground>()->getGizmoPosition();
    EXPECT_NEAR(marker.x, 1, 1e-3);
    EXPECT_NEAR(marker.z, -1, 1e-3);
}

TEST_F(ParkingTest, SyncWaitsForTheLastTruckAndAsyncDrivesAtOnce) {
    for (bool sync : {true, false}) {
        SCOPED_TRACE(sync ? "sync" : "async");
        fresh();
        Lot lot;
        lot.trucks = {{"TruckA", -1.5f, -4}, {"TruckB", 1.5f, -4}};
        lot.sync = sync;
        ASSERT_TRUE(load(lot));
        drawPath(line({-1.5f, -4}, {-1.5f, 3}));
        EXPECT_EQ(truck("TruckA").playerState(), sync ? State::Ready : State::Movement);
        // Time alone must not start a waiting truck: in sync TruckA is still Ready after 0.3
        // seconds.
        h->runFor(0.3);
        EXPECT_EQ(truck("TruckA").playerState(), sync ? State::Ready : State::Movement);
        drawPath(line({1.5f, -4}, {1.5f, 3}));
        EXPECT_EQ(truck("TruckB").playerState(), State::Movement);
        // Checked only in sync, where TruckB's release starts both. Without it TruckA has been
        // driving all through TruckB's drawing.
        if (sync) {
            EXPECT_EQ(truck("TruckA").playerState(), State::Movement) << "both set off together";
        }
    }
}

}  // namespace
}  // namespace mh::test
