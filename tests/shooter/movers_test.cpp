// The movers and cleaners: the looping background, the timed end, the
// one-time push and spin, and the boundary volume.
#include "games/shooter/done_bg_scroller.h"

#include <cmath>

#include "engine/physics/physics.h"
#include "tests/shooter/shooter_fixture.h"

namespace mh::test {
namespace {

// Checks by simulation how the looping background, the timed removal, the one-time push and spin,
// and the boundary volume behave over time. Small builders turn a few numbers into scene JSON;
// each test loads it, runs for a chosen time, and compares positions, velocities or object counts
// with values worked out by hand. The background starts at (1, 2, 3), so its scroll is measured as
// z minus 3, and x and y must stay put.
std::string scrollerJson(float speed, float tile) {
    return R"({"name": "Stars", "position": [1, 2, 3], "components": [{"type": "Done_BGScroller", "fields":
        {"scrollSpeed": )" + std::to_string(speed) + R"(, "tileSizeZ": )" + std::to_string(tile) + "}}]}";
}

// A free body with the given extra components, tumbling and drifting in space.
std::string bodyJson(const std::string& name, const std::string& at, const std::string& extra,
                     const std::string& rotation = "[0, 0, 0]") {
    // `at` and `rotation` are pasted in as JSON arrays, the rotation in degrees. `extra` follows
    // the collider directly, so it must be empty or begin with a comma. Without gravity or angular
    // drag, a push or spin given at the start persists.
    return R"({"name": ")" + name + R"(", "position": )" + at + R"(, "rotation": )" + rotation + R"(, "components": [
        {"type": "RigidBody", "fields": {"useGravity": false, "angularDrag": 0}},
        {"type": "SphereCollider", "fields": {"radius": 0.3, "isTrigger": true}})" + extra + "]}";
}

class MoversTest : public ShooterTest {};

TEST_F(MoversTest, TheBackgroundIsSixAheadAtThreeSecondsAndBackAtItsStartAtFive) {
    h->setFrameTime(0.25f);  // lands on 3 s and 5 s exactly
    // At speed 2 the offset is 6 after 3 s; after 5 s it is 10, one full tile, which wraps to 0.
    struct Case {
        float speed, tile;
        double at;
        float ahead;
    } cases[] = {{2, 10, 3, 6}, {2, 10, 5, 0}, {0, 10, 3, 0}, {0, 10, 5, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE("speed " + std::to_string(c.speed) + " at " + std::to_string(c.at));
        // The old Harness is destroyed first; assigning the new one directly would build it while
        // the old one was still alive.
        h.reset();  // a fresh game: the background runs on the clock from the game's start
        h = std::make_unique<Harness>();
        h->setFrameTime(0.25f);
        ASSERT_TRUE(loadOnly(scrollerJson(c.speed, c.tile)));
        while (now() < c.at - 1e-9) h->step(1);
        const Vec3 p = obj("Stars").transform().position();
        EXPECT_NEAR(p.z, 3 + c.ahead, 1e-4);
        EXPECT_EQ(p.x, 1.0f);
        EXPECT_EQ(p.y, 2.0f);
    }
}

TEST_F(MoversTest, ANegativeSpeedMovesBackAlongZAndJumpsForwardOneTileAtEachWrap) {
    // The offset falls by 2 units a second from the top of the tile. Over 12 s that is 24 units,
    // so it crosses the tile's lower edge twice, around 5 s and 10 s.
    ASSERT_TRUE(load(scrollerJson(-2, 10)));
    float last = obj("Stars").transform().position().z - 3;
    int wraps = 0;
    for (int frame = 0; frame < 60 * 12; ++frame) {
        h->step(1);
        const float offset = obj("Stars").transform().position().z - 3;
        ASSERT_GE(offset, 0.0f) << "frame " << frame;
        ASSERT_LE(offset, 10.0f) << "frame " << frame;
        // An ordinary frame moves about 0.033 units and a wrap nearly 10, so a threshold of 1
        // tells them apart.
        if (offset > last + 1) {
            ++wraps;
            EXPECT_NEAR(offset - last, 10 - 2.0f / 60, 0.01) << "one tile forward, less a frame's move";
        } else {
            EXPECT_LE(offset, last + 1e-4f) << "otherwise it only moves back";
        }
        last = offset;
    }
    EXPECT_EQ(wraps, 2);
    // Negative distances must wrap into the tile: -0.001 becomes 9.999 and -25 becomes 5. The
    // upper bound is inclusive because rounding to float can land on 10 itself.
    for (double t : {-0.001, -9.999, -10.0, -25.0, -1e6 - 0.5})
        EXPECT_TRUE(Done_BGScroller::scrollOffset(t, 10) >= 0 && Done_BGScroller::scrollOffset(t, 10) <= 10) << t;
    EXPECT_EQ(Done_BGScroller::scrollOffset(5, 0), 0.0f) << "no tile, no scroll, no NaN";
}

TEST_F(MoversTest, AnExplosionIsGoneAfterItsLifetimeWhateverHappens) {
    ASSERT_TRUE(load(R"({"name": "Boom", "components": [{"type": "Done_DestroyByTime", "fields": {"lifetime": 1.2}}]})"));
    // The two runs stop at 1.1 s and 1.3 s, either side of the 1.2 s lifetime.
    h->runFor(1.1);
    EXPECT_EQ(count("Boom"), 1);
    h->runFor(0.2);
    EXPECT_EQ(count("Boom"), 0);
}

TEST_F(MoversTest, TheMoverPushesOnceAlongItsForwardAndTheRotatorSpinsWithinTumble) {
    // The bodies sit 5 units apart. Back moves 3 units towards Spin in the run and ends 2 away,
    // well beyond the 0.6 at which their spheres would touch.
    ASSERT_TRUE(load(bodyJson("Back", "[0, 0, 0]", R"(, {"type": "Done_Mover", "fields": {"speed": -3}})", "[0, 90, 0]") +
                     "," + bodyJson("Still", "[5, 0, 0]", R"(, {"type": "Done_RandomRotator", "fields": {"tumble": 0}})") +
                     "," + bodyJson("Spin", "[-5, 0, 0]", R"(, {"type": "Done_RandomRotator", "fields": {"tumble": 5}})")));
    h->runFor(1);
    const Vec3 v = get<RigidBody>("Back").velocity();
    EXPECT_NEAR(v.x, -3, 1e-4) << "a yaw of 90 faces +x; a negative speed goes backwards";
    EXPECT_NEAR(v.z, 0, 1e-4);
    EXPECT_NEAR(obj("Back").transform().position().x, -3, 0.05) << "the push lasts with no damping";
    const Vec3 still = get<RigidBody>("Still").angularVelocity();
    // A sum of squares is exactly 0 when all three components are, so one comparison covers the
    // vector.
    EXPECT_EQ(still.x * still.x + still.y * still.y + still.z * still.z, 0.0f) << "a tumble of 0 gives no spin";
    const Vec3 spin = get<RigidBody>("Spin").angularVelocity();
    const float rate = std::sqrt(spin.x * spin.x + spin.y * spin.y + spin.z * spin.z);
    EXPECT_GT(rate, 0.0f);
    EXPECT_LE(rate, 5.0f + 1e-4f) << "a point inside the unit sphere, times tumble";
}

TEST_F(MoversTest, WhatLeavesTheBoundaryIsDestroyedAndWhatNeverEnteredIsLeftAlone) {
    // The box reaches from -5 to 5 on z. Leaver's sphere of radius 0.3 is fully outside once its
    // centre passes 5.3, which from z 3 at speed 4 takes 0.575 s, between the checks at 0.4 s and
    // 0.7 s. Outsider starts at z 8 and flies away, so it has no contact to leave.
    const std::string boundary = R"({"name": "Boundary", "tag": "Boundary", "components": [
        {"type": "BoxCollider", "fields": {"size": [10, 10, 10], "isTrigger": true}},
        {"type": "Done_DestroyByBoundary"}]})";
    ASSERT_TRUE(load(boundary + "," +
                     bodyJson("Leaver", "[0, 0, 3]", R"(, {"type": "Done_Mover", "fields": {"speed": 4}})") + "," +
                     bodyJson("Outsider", "[0, 0, 8]", R"(, {"type": "Done_Mover", "fields": {"speed": 4}})") + "," +
                     bodyJson("Stayer", "[0, 0, -2]", "")));
    h->runFor(0.4);
    EXPECT_EQ(count("Leaver"), 1) << "still inside at z 4.6";
    h->runFor(0.3);
    EXPECT_EQ(count("Leaver"), 0) << "gone once it has left, at z 5.3";
    h->runFor(2);
    EXPECT_EQ(count("Outsider"), 1) << "it never entered";
    EXPECT_EQ(count("Stayer"), 1);
}

}  // namespace
}  // namespace mh::test
