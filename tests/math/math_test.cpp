/*
 * Checks the engine's rotation, vector and scalar maths through tables of cases and through long
 * runs of repeated steps. Rotation tests mostly go round trip, from Euler angles to a quaternion
 * and back, and then compare what both turns do to the axes, because one rotation has several
 * Euler triples and two quaternions. Tolerances cover results that carry float rounding, while
 * quarter turns, snapped angles and moves that reach their target are held to plain equality. The
 * smoothing tests feed position and velocity back into the next step, as a frame loop does. No
 * test shares state with another, so they can run in any order.
 */
#include "engine/math/math.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace mh {
namespace {

// An absolute tolerance, so it suits components around unit size; tests on larger values or looser
// results pass their own.
constexpr float kTol = 1e-4f;

// Checks each component by itself but prints both whole vectors, so a failure on one axis still
// shows the full result.
void expectNear(Vec3 actual, Vec3 expected, float tol = kTol) {
    EXPECT_NEAR(actual.x, expected.x, tol) << actual << " vs " << expected;
    EXPECT_NEAR(actual.y, expected.y, tol) << actual << " vs " << expected;
    EXPECT_NEAR(actual.z, expected.z, tol) << actual << " vs " << expected;
}

// Euler angles compared on the circle, so 359.99999 and 0 agree.
void expectSameAngles(Vec3 actual, Vec3 expected, float tol = 1e-3f) {
    // The shortest turn between the two angles is compared with zero, so a fault in deltaAngle
    // would show up here as well as in its own test.
    EXPECT_NEAR(deltaAngle(actual.x, expected.x), 0.0f, tol) << actual << " vs " << expected;
    EXPECT_NEAR(deltaAngle(actual.y, expected.y), 0.0f, tol) << actual << " vs " << expected;
    EXPECT_NEAR(deltaAngle(actual.z, expected.z), 0.0f, tol) << actual << " vs " << expected;
}

// Two quaternions for the same turn, checked on what they do to the axes
// rather than through operator== (which is itself under test).
void expectSameRotation(Quat a, Quat b, float tol = kTol) {
    // Where the three axes land fixes a rotation completely, and q and -q pass as the same turn
    // because they move the axes alike.
    for (Vec3 axis : {Vec3::right(), Vec3::up(), Vec3::forward()}) {
        expectNear(a * axis, b * axis, tol);
    }
}

// Angles must lie in [0, 360). The sign bit needs its own check because -0.0f >= 0.0f is true, so
// a negative zero would pass the lower bound.
void expectInRange(Vec3 e) {
    for (float c : {e.x, e.y, e.z}) {
        EXPECT_GE(c, 0.0f) << e;
        EXPECT_LT(c, 360.0f) << e;
        EXPECT_FALSE(std::signbit(c)) << "negative zero in " << e;
    }
}

// ---- Euler angles ----

TEST(MathEuler, CanonicalAnglesReadBackAsGiven) {
    // Each triple has its pitch strictly inside vertical (below 90 or above 270) and its yaw and
    // roll in [0, 360). Such a triple is the only one in range for its rotation, so the angles
    // themselves can be compared. Pitches 89 and 271 stop one degree short of vertical, where yaw
    // and roll must still be told apart.
    const Vec3 cases[] = {
        {0, 0, 0},      {10, 20, 30},   {45, 0, 0},     {0, 90, 0},    {0, 180, 0},
        {0, 270, 0},    {0, 0, 90},     {300, 45, 10},  {30, 200, 350}, {89, 10, 10},
        {271, 359, 1},  {60, 300, 200}, {5, 0.5f, 0.25f}, {85, 123, 321},
    };
    for (const Vec3& e : cases) {
        SCOPED_TRACE(testing::Message() << "euler " << e);
        const Vec3 back = Quat::fromEuler(e).euler();
        expectInRange(back);
        expectSameAngles(back, e);
    }
}

TEST(MathEuler, AnyAnglesReadBackAsTheSameRotationInRange) {
    // Out of range or with pitch past vertical: the triple changes (100 pitch is
    // 80 pitch seen from behind) but the rotation must not.
    const Vec3 cases[] = {
        {-30, -45, -60}, {100, 0, 0},  {180, 0, 0},    {0, 720, 0}, {370, -370, 725},
        {135, 45, 270},  {-90, 0, 0},  {200, 100, 50}, {1e4f, 0, 0},
    };
    // For example {135, 45, 270} may come back as {45, 225, 90}: the pitch is mirrored at
    // vertical, and yaw and roll each take on a half turn.
    for (const Vec3& e : cases) {
        SCOPED_TRACE(testing::Message() << "euler " << e);
        const Quat q = Quat::fromEuler(e);
        const Vec3 back = q.euler();
        expectInRange(back);
        // Pitch from -90 to 90 wraps to 0..90 and 270..360, so nothing may be reported between
        // those two bands.
        EXPECT_TRUE(back.x <= 90.0f || back.x >= 270.0f) << back;
        expectSameRotation(Quat::fromEuler(back), q);
    }
}

// At vertical pitch, yaw and roll turn about the same world axis, so only their combination can be
// recovered. Looking down, roll counts against yaw: {90, 30, 40} becomes yaw 350. Looking up it
// adds: {-90, 30, 40} becomes yaw 70.
TEST(MathEuler, StraightUpOrDownPutsTheWholeTurnInYaw) {
    struct Case {
        Vec3 euler;
        float pitch;
    };
    const Case cases[] = {
        {{90, 30, 0}, 90},    {{90, 0, 40}, 90},   {{90, 30, 40}, 90}, {{-90, 30, 40}, 270},
        {{270, 200, 10}, 270}, {{90, 90, 90}, 90}, {{90, 0, 0}, 90},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "euler " << c.euler);
        const Quat q = Quat::fromEuler(c.euler);
        const Vec3 back = q.euler();
        // Pitch and roll are compared exactly, since euler() has to settle on vertical and on zero
        // roll; the yaw is left to the rotation check below.
        EXPECT_EQ(back.x, c.pitch);
        EXPECT_EQ(back.z, 0.0f);
        expectInRange(back);
        expectSameRotation(Quat::fromEuler(back), q);
    }
    // Composed rather than built in one go: rounding leaves it a hair off vertical.
    const Quat composed = Quat::angleAxis(33, Vec3::up()) * Quat::angleAxis(90, Vec3::right()) *
                          Quat::angleAxis(17, Vec3::forward());
    // Yaw 33 and roll 17 at pitch 90 leave a yaw of 16, but the test only asks for exact pitch and
    // the same rotation.
    const Vec3 back = composed.euler();
    EXPECT_EQ(back.x, 90.0f);
    expectSameRotation(Quat::fromEuler(back), composed);
}

TEST(MathEuler, QuarterTurnYawsReadBackExactly) {
    const float expected[4] = {0, 90, 180, 270};
    // Covers -1080 to 3600 degrees, so negative angles and many full circles must reduce to the
    // same four exact yaws.
    for (int k = -12; k <= 40; ++k) {
        SCOPED_TRACE(testing::Message() << "k = " << k);
        const Vec3 e = Quat::fromEuler(0, 90.0f * k, 0).euler();
        // The remainder in C++ keeps the sign of k, hence the added 4: k = -1 gives -1, then 3,
        // which is 270.
        EXPECT_EQ(e.y, expected[((k % 4) + 4) % 4]);
        EXPECT_EQ(e.x, 0.0f);
        EXPECT_EQ(e.z, 0.0f);
        expectInRange(e);
    }
}

TEST(MathEuler, RepeatedQuarterTurnsStayExact) {
    // A road tile is turned by composing quarter turns onto its rotation, on
    // either side, for as long as the player keeps tapping.
    const float expected[4] = {0, 90, 180, 270};
    // One way of applying a quarter turn over and over. The direction is the sign of the resulting
    // yaw step, which is not always the sign of the angle in the expression.
    struct Turn {
        const char* name;
        Quat step;
        bool onTheRight;
        int direction;
        bool normalise;  // as a transform does when it stores a rotation
    };
    // A turn of 90 about down is a turn of -90 about up, so that row counts backwards although its
    // angle is positive.
    const Turn turns[] = {
        {"q * angleAxis(90, up)", Quat::angleAxis(90, Vec3::up()), true, 1, false},
        {"angleAxis(90, up) * q", Quat::angleAxis(90, Vec3::up()), false, 1, false},
        {"q * angleAxis(-90, up)", Quat::angleAxis(-90, Vec3::up()), true, -1, false},
        {"q * fromEuler(0, 90, 0)", Quat::fromEuler(0, 90, 0), true, 1, false},
        {"q * angleAxis(90, down)", Quat::angleAxis(90, Vec3::down()), true, -1, false},
        {"(q * angleAxis(90, up)).normalized()", Quat::angleAxis(90, Vec3::up()), true, 1, true},
        {"(angleAxis(-90, up) * q).normalized()", Quat::angleAxis(-90, Vec3::up()), false, -1,
         true},
    };
    for (const Turn& turn : turns) {
        SCOPED_TRACE(turn.name);
        Quat q = Quat::identity();
        // 2000 steps make 500 full circles, enough for a rounding error that grows with each
        // product to leave the exact values. Asserts stop at the first bad step, since the ones
        // after it build on the same quaternion.
        for (int i = 1; i <= 2000; ++i) {
            q = turn.onTheRight ? q * turn.step : turn.step * q;
            if (turn.normalise) q = q.normalized();
            const Vec3 e = q.euler();
            // Counts quarter turns modulo 4 in either direction: with direction -1, step 1 gives
            // quarter 3, so yaw 270.
            const int quarter = ((turn.direction * i) % 4 + 4) % 4;
            ASSERT_EQ(e.y, expected[quarter]) << "after " << i << " turns";
            ASSERT_EQ(e.x, 0.0f) << "after " << i << " turns";
            ASSERT_EQ(e.z, 0.0f) << "after " << i << " turns";
            // The equality checks above accept -0.0f as zero, so the sign of the yaw is tested
            // apart.
            ASSERT_FALSE(std::signbit(e.y)) << "after " << i << " turns";
        }
    }
    // Under a parent that is itself quarter-turned, the world yaw is exact too.
    const Quat parent = Quat::fromEuler(0, 270, 0);
    Quat local = Quat::fromEuler(0, 180, 0);
    for (int i = 1; i <= 8; ++i) {
        local = local * Quat::angleAxis(90, Vec3::up());
        // The parent contributes 3 quarters and the starting local rotation 2. After one turn that
        // makes 6, which leaves 2, so yaw 180.
        EXPECT_EQ((parent * local).euler().y, expected[(3 + 2 + i) % 4]) << "after " << i;
    }
}

// Both sides of the snap are pinned: yaws about 0.0002 degrees off a quarter turn must become that
// quarter exactly, while 0.01 degrees off is a real angle and must survive.
TEST(MathEuler, SnapsOnlyWhatIsWithinATolerance) {
    struct Case {
        float yawIn;
        float yawOut;
    };
    const Case cases[] = {
        {90.0002f, 90},   {89.9998f, 90},  {359.9999f, 0}, {-0.0001f, 0}, {180.0004f, 180},
        {90.01f, 90.01f}, {0.05f, 0.05f},  {179.9f, 179.9f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "yaw " << c.yawIn);
        const float yaw = Quat::fromEuler(0, c.yawIn, 0).euler().y;
        // Picks out the rows that expect a snap: their result is a multiple of 90, zero included.
        if (std::fmod(c.yawOut, 90.0f) == 0.0f) {
            EXPECT_EQ(yaw, c.yawOut);
        } else {
            EXPECT_NEAR(yaw, c.yawOut, 2e-3f);
            // Being near the input is not enough here; the result must also differ from the
            // closest quarter turn, which for 179.9 is 180.
            EXPECT_NE(yaw, std::round(c.yawOut / 90.0f) * 90.0f);
        }
    }
}

// ---- rotating vectors ----

TEST(MathQuat, TurnsFollowTheWorldsConventions) {
    struct Case {
        const char* name;
        Quat q;
        Vec3 v;
        Vec3 expected;
    };
    // The two-angle rows are chosen so that the wrong order gives another answer. In "roll then
    // yaw", roll takes +x to +y and the yaw about up leaves it there; yaw first would send +x to
    // -z, which roll leaves alone.
    const Case cases[] = {
        {"yaw 90 turns +z to +x", Quat::fromEuler(0, 90, 0), Vec3::forward(), Vec3::right()},
        {"yaw 90 turns +x to -z", Quat::fromEuler(0, 90, 0), Vec3::right(), Vec3::back()},
        {"pitch 90 turns +z to -y", Quat::fromEuler(90, 0, 0), Vec3::forward(), Vec3::down()},
        {"roll 90 turns +x to +y", Quat::fromEuler(0, 0, 90), Vec3::right(), Vec3::up()},
        {"angleAxis about up is yaw", Quat::angleAxis(90, Vec3::up()), Vec3::forward(),
         Vec3::right()},
        {"angleAxis about right is pitch", Quat::angleAxis(90, Vec3::right()), Vec3::forward(),
         Vec3::down()},
        // Order: roll first, then pitch, then yaw.
        {"roll then yaw", Quat::fromEuler(0, 90, 90), Vec3::right(), Vec3::up()},
        {"roll then pitch", Quat::fromEuler(90, 0, 90), Vec3::right(), Vec3::forward()},
        {"pitch then yaw", Quat::fromEuler(90, 90, 0), Vec3::up(), Vec3::right()},
        {"yaw 45", Quat::fromEuler(0, 45, 0), Vec3::forward(),
         Vec3{1, 0, 1}.normalized()},
        {"product applies the right factor first",
         Quat::fromEuler(0, 90, 0) * Quat::fromEuler(90, 0, 0), Vec3::forward(), Vec3::down()},
        {"product applies the right factor first, other way",
         Quat::fromEuler(90, 0, 0) * Quat::fromEuler(0, 90, 0), Vec3::forward(), Vec3::right()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        expectNear(c.q * c.v, c.expected);
    }
}

TEST(MathQuat, QuarterTurnsMovePointsExactly) {
    // A child of a quarter-turned tile lands on whole coordinates, not a hair off.
    const Vec3 p{1, 2, 3};
    // Yaw 90 sends +x to -z and +z to +x, so x = 1 ends up as z = -1 and z = 3 as x = 3, while y
    // stays.
    EXPECT_EQ(Quat::fromEuler(0, 90, 0) * p, (Vec3{3, 2, -1}));
    EXPECT_EQ(Quat::fromEuler(0, 180, 0) * p, (Vec3{-1, 2, -3}));
    EXPECT_EQ(Quat::fromEuler(0, 270, 0) * p, (Vec3{-3, 2, 1}));
    EXPECT_EQ(Quat::fromEuler(90, 0, 0) * p, (Vec3{1, -3, 2}));
    EXPECT_EQ(Quat::angleAxis(90, Vec3::up()) * Quat::angleAxis(90, Vec3::up()) * p,
              (Vec3{-1, 2, -3}));
    // Zero stays zero: no 1e-16 left over from a cosine of 90 degrees.
    EXPECT_EQ(Quat::fromEuler(0, 180, 0) * Vec3::right(), Vec3::left());
    EXPECT_EQ(Quat::fromEuler(180, 0, 0) * Vec3::up(), Vec3::down());
    EXPECT_EQ(Quat::fromEuler(0, 0, 180) * Vec3::right(), Vec3::left());
    // -540 is one full turn and a half turn more, which must land on the same point as a plain
    // 180.
    EXPECT_EQ(Quat::angleAxis(-540, Vec3::up()) * Vec3::forward(), Vec3::back());
    EXPECT_EQ(Quat::fromEuler(0, 90, 0) * Vec3::forward(), Vec3::right());
}

// The bare product q v q* grows with the square of the quaternion's length. With q doubled it
// would stretch this vector of length 13 to 52, so rotating has to divide that out.
TEST(MathQuat, RotatingKeepsLengthEvenForUnnormalisedQuaternions) {
    const Quat q = Quat::fromEuler(20, 40, 60);
    const Quat doubled{q.x * 2, q.y * 2, q.z * 2, q.w * 2};
    const Vec3 v{3, -4, 12};
    expectNear(doubled * v, q * v);
    EXPECT_NEAR((doubled * v).length(), 13.0f, kTol);
}

TEST(MathQuat, InverseUndoesTheTurn) {
    for (const Vec3& e : {Vec3{10, 20, 30}, Vec3{0, 90, 0}, Vec3{300, 45, 170}}) {
        SCOPED_TRACE(testing::Message() << "euler " << e);
        const Quat q = Quat::fromEuler(e);
        const Vec3 v{1, -2, 5};
        expectNear(q.inverse() * (q * v), v);
        EXPECT_TRUE(q * q.inverse() == Quat::identity());
        EXPECT_EQ((q * q.inverse()).euler(), Vec3::zero());
    }
}

TEST(MathQuat, EqualityMeansTheSameRotation) {
    const Quat q = Quat::fromEuler(10, 20, 30);
    EXPECT_TRUE(q == (Quat{-q.x, -q.y, -q.z, -q.w}));
    EXPECT_TRUE(q == q.normalized());
    EXPECT_TRUE(Quat::fromEuler(0, 360, 0) == Quat::identity());
    EXPECT_TRUE(Quat::fromEuler(0, 90, 0) == Quat::lookRotation(Vec3::right()));
    // A hundredth of a degree must count as a difference. The cosine of half that angle is only
    // about 4e-9 short of 1, closer than a float near 1 can show, so a dot product rounded to
    // float could not tell these two apart.
    EXPECT_FALSE(q == Quat::fromEuler(10, 20.01f, 30));
    EXPECT_TRUE(q != Quat::fromEuler(10, 21, 30));
}

TEST(MathQuat, ZeroAxesAndZeroQuaternionsFallBackToIdentity) {
    EXPECT_EQ(Quat::angleAxis(45, Vec3::zero()), Quat::identity());
    EXPECT_EQ(Quat::lookRotation(Vec3::zero()), Quat::identity());
    EXPECT_EQ(Quat::fromToRotation(Vec3::zero(), Vec3::up()), Quat::identity());
    // It has no length to divide by, so it has to act as no turn at all rather than spread NaN
    // into angles and points.
    const Quat zero{0, 0, 0, 0};
    EXPECT_EQ(zero.normalized(), Quat::identity());
    EXPECT_EQ(zero.euler(), Vec3::zero());
    EXPECT_EQ(zero * Vec3::up(), Vec3::up());
}

// ---- building rotations from directions ----

TEST(MathQuat, LookRotationAimsForwardAndKeepsUpUp) {
    struct Case {
        Vec3 forward;
        Vec3 expectedEuler;
    };
    const Case cases[] = {
        {Vec3::forward(), {0, 0, 0}}, {Vec3::right(), {0, 90, 0}}, {Vec3::back(), {0, 180, 0}},
        {Vec3::left(), {0, 270, 0}},  {{0, -1, 1}, {45, 0, 0}},    {{5, 0, 5}, {0, 45, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "forward " << c.forward);
        const Vec3 e = Quat::lookRotation(c.forward).euler();
        // Level directions along an axis must give whole quarter yaws exactly; slanted ones only
        // need to agree within the angle tolerance.
        if (c.expectedEuler.x == 0 && std::fmod(c.expectedEuler.y, 90.0f) == 0) {
            EXPECT_EQ(e, c.expectedEuler);  // the puzzle compares such yaws exactly
        } else {
            expectSameAngles(e, c.expectedEuler);
        }
    }

    const Vec3 dirs[] = {{1, 1, 1}, {-3, 0.5f, 2}, {0.2f, -4, 1}, {0, 0.1f, -1}};
    // None of these is parallel to a direction above, because the no-roll rule has no answer
    // there; that case has its own test below.
    const Vec3 ups[] = {Vec3::up(), {0.3f, 1, 0.2f}, Vec3::right()};
    for (const Vec3& f : dirs) {
        for (const Vec3& u : ups) {
            SCOPED_TRACE(testing::Message() << "forward " << f << ", up " << u);
            const Quat q = Quat::lookRotation(f, u);
            expectNear(q * Vec3::forward(), f.normalized());
            // No roll: the new right is square to up, and the new up leans towards it.
            EXPECT_NEAR(dot(q * Vec3::right(), u), 0.0f, kTol);
            // The check on right alone would also pass with the view upside down, rolled by 180
            // about forward. This one rules that out.
            EXPECT_GT(dot(q * Vec3::up(), u), 0.0f);
            EXPECT_NEAR(q.normalized().x, q.x, 1e-6f);  // comes out normalised
        }
    }
}

TEST(MathQuat, LookRotationAlongUpTakesTheShortestTurn) {
    // up is parallel to forward: there is no "no roll" answer, so take the
    // plain turn from +z.
    expectNear(Quat::lookRotation(Vec3::down()) * Vec3::forward(), Vec3::down());
    expectNear(Quat::lookRotation(Vec3::up()) * Vec3::forward(), Vec3::up());
    // The shortest turn from +z to +y goes about the x axis, so +x must stay where it is. Any
    // extra spin about the new forward would move it.
    expectNear(Quat::lookRotation(Vec3::up()) * Vec3::right(), Vec3::right());
}

TEST(MathQuat, FromToRotationTurnsOneDirectionOntoTheOther) {
    struct Case {
        Vec3 from, to;
    };
    // Lengths differ on purpose, as only direction may matter. The opposite pairs have no single
    // shortest axis, and the last pair is parallel, where the cross product gives no axis at all.
    const Case cases[] = {
        {Vec3::forward(), Vec3::right()}, {{1, 2, 3}, {-2, 0.5f, 1}}, {Vec3::up(), {0, 5, 0}},
        {Vec3::up(), Vec3::down()},       {{1, 1, 0}, {-1, -1, 0}},   {{0, 0, 2}, {0, 0, 2.0001f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << " -> " << c.to);
        const Quat q = Quat::fromToRotation(c.from, c.to);
        expectNear(q * c.from.normalized(), c.to.normalized());
        // Landing on the target still allows a twist about it. Requiring the turn to be no larger
        // than the angle between the vectors excludes that.
        EXPECT_NEAR(angle(Quat::identity(), q), angle(c.from, c.to), 1e-3f);
    }
    // A half turn from forward goes about up, so it reads as a plain yaw.
    EXPECT_EQ(Quat::fromToRotation(Vec3::forward(), Vec3::back()).euler(), (Vec3{0, 180, 0}));
}

// ---- interpolation ----

TEST(MathQuat, SlerpAndNlerpMeetAtTheMidpoint) {
    const Quat a = Quat::fromEuler(0, 0, 0);
    const Quat b = Quat::fromEuler(0, 90, 0);
    expectSameRotation(slerp(a, b, 0.5f), Quat::fromEuler(0, 45, 0));
    expectSameRotation(nlerp(a, b, 0.5f), Quat::fromEuler(0, 45, 0));
    expectSameRotation(slerp(a, b, 0.25f), Quat::fromEuler(0, 22.5f, 0));
    // slerp keeps an even pace; nlerp does not, but stays on the same arc.
    EXPECT_NEAR(nlerp(a, b, 0.25f).euler().x, 0.0f, kTol);
    // Blending a quarter of the way and normalising gives about 21.6 degrees instead of 22.5,
    // hence the tolerance of a whole degree.
    EXPECT_NEAR(angle(nlerp(a, b, 0.25f), Quat::identity()), 22.5f, 1.0f);
}

TEST(MathQuat, InterpolationTakesTheShortWayRound) {
    // Yaw 350 and yaw 10 are 20 degrees apart; their quaternions have a
    // negative dot product, and the naive blend would swing through 180.
    const Quat a = Quat::fromEuler(0, 350, 0);
    const Quat b = Quat::fromEuler(0, 10, 0);
    // Guards the premise: without a negative dot product the checks below would pass without ever
    // needing the sign flip.
    ASSERT_LT(dot(a, b), 0.0f);
    EXPECT_EQ(slerp(a, b, 0.5f).euler(), Vec3::zero());
    EXPECT_EQ(nlerp(a, b, 0.5f).euler(), Vec3::zero());
    // A quarter of the 20 degrees, counted from 350 upwards, is 355.
    expectSameRotation(slerp(a, b, 0.25f), Quat::fromEuler(0, 355, 0));
    // The same turn written as -b changes nothing.
    const Quat minusB{-b.x, -b.y, -b.z, -b.w};
    expectSameRotation(slerp(a, minusB, 0.25f), Quat::fromEuler(0, 355, 0));
    EXPECT_NEAR(angle(a, b), 20.0f, 1e-3f);
}

TEST(MathQuat, InterpolationClampsUnlessToldNotTo) {
    const Quat a = Quat::fromEuler(0, 0, 0);
    const Quat b = Quat::fromEuler(0, 90, 0);
    expectSameRotation(slerp(a, b, 2.0f), b);
    expectSameRotation(slerp(a, b, -1.0f), a);
    expectSameRotation(nlerp(a, b, 3.0f), b);
    // Beyond the ends the same pace goes on: t = 2 doubles the 90 degrees, and t = -0.5 goes back
    // 45.
    expectSameRotation(slerpUnclamped(a, b, 2.0f), Quat::fromEuler(0, 180, 0));
    expectSameRotation(slerpUnclamped(a, b, -0.5f), Quat::fromEuler(0, -45, 0));
    // Nearly equal ends take the straight-blend branch; it still lands between them.
    const Quat c = Quat::fromEuler(0, 0.5f, 0);
    expectSameRotation(slerp(a, c, 0.5f), Quat::fromEuler(0, 0.25f, 0));
}

TEST(MathQuat, RotateTowardsStepsAndStopsExactlyOnTheTarget) {
    const Quat from = Quat::fromEuler(0, 0, 0);
    const Quat to = Quat::fromEuler(30, 90, 0);
    const float total = angle(from, to);
    ASSERT_GT(total, 90.0f);

    Quat q = from;
    float last = total;
    int steps = 0;
    // Compares the components instead of using ==, which also accepts -q, so the loop ends only on
    // the exact target. The cap of 100 keeps a step that never arrives from hanging the test.
    while (!(q.x == to.x && q.y == to.y && q.z == to.z && q.w == to.w) && steps < 100) {
        q = rotateTowards(q, to, 25.0f);
        const float left = angle(q, to);
        // The last step covers only what remains, so the full 25 degrees are expected only while
        // some distance is left.
        if (left > 0.0f) {
            EXPECT_NEAR(last - left, 25.0f, 1e-2f) << "step " << steps;
        }
        last = left;
        ++steps;
    }
    // The whole turn is about 93.8 degrees: three steps of 25 and a shorter fourth, so 4.
    EXPECT_EQ(steps, static_cast<int>(std::ceil(total / 25.0f)));

    EXPECT_EQ(rotateTowards(from, to, 0.0f), from);
    // Within reach it returns the target as given, bit for bit, even written
    // as -q (which slerp would flip onto the near side).
    const Quat minusTo{-to.x, -to.y, -to.z, -to.w};
    // One degree of yaw is left and the step allows 5, so this call must arrive.
    const Quat landed = rotateTowards(Quat::fromEuler(30, 89, 0), minusTo, 5.0f);
    EXPECT_EQ(landed.x, minusTo.x);
    EXPECT_EQ(landed.y, minusTo.y);
    EXPECT_EQ(landed.z, minusTo.z);
    EXPECT_EQ(landed.w, minusTo.w);
}

TEST(MathQuat, AngleBetweenRotations) {
    const Quat q = Quat::fromEuler(12, 34, 56);
    EXPECT_EQ(angle(q, q), 0.0f);
    EXPECT_EQ(angle(q, Quat{-q.x, -q.y, -q.z, -q.w}), 0.0f);
    EXPECT_NEAR(angle(Quat::identity(), Quat::fromEuler(0, 90, 0)), 90.0f, 1e-4f);
    // A yaw of 270 is 90 the other way round; the angle between rotations never needs to exceed
    // 180.
    EXPECT_NEAR(angle(Quat::identity(), Quat::fromEuler(0, 270, 0)), 90.0f, 1e-4f);
    EXPECT_NEAR(angle(Quat::identity(), Quat::fromEuler(0, 180, 0)), 180.0f, 1e-4f);
    // Small angles stay readable; 2 acos(dot) could not tell 0.01 from 0.
    EXPECT_NEAR(angle(q, q * Quat::angleAxis(0.01f, Vec3::up())), 0.01f, 1e-4f);
}

// ---- vectors ----

TEST(MathVec, DirectionsAndLengths) {
    EXPECT_EQ(cross(Vec3::right(), Vec3::up()), Vec3::forward());
    EXPECT_EQ(Vec3::zero().normalized(), Vec3::zero());
    // Not only zero but also a very short vector normalises to zero, so a caller cannot count on
    // getting unit length back.
    EXPECT_EQ((Vec3{1e-6f, 0, 0}).normalized(), Vec3::zero());
    EXPECT_EQ(Vec2::zero().normalized(), Vec2::zero());
    EXPECT_NEAR((Vec3{3, 4, 12}).normalized().length(), 1.0f, 1e-6f);
    EXPECT_EQ((Vec3{3, 4, 0}).length(), 5.0f);
    EXPECT_EQ((Vec2{3, 4}).normalized(), (Vec2{0.6f, 0.8f}));
    EXPECT_EQ(distance(Vec3{1, 1, 1}, Vec3{1, 4, 5}), 5.0f);
    EXPECT_EQ((Vec3{1, 2, 3}).xy(), (Vec2{1, 2}));
    EXPECT_EQ(scale(Vec3{1, 2, 3}, Vec3{2, 0, -1}), (Vec3{2, 0, -3}));
    EXPECT_EQ(2.0f * Vec3::one() - Vec3::up(), (Vec3{2, 1, 2}));
}

TEST(MathVec, AnglesBetweenVectors) {
    struct Case {
        Vec3 from, to;
        float unsignedDeg;
    };
    // A zero vector has no direction, and its angle is defined as 0 instead of NaN. The last row
    // is the arctangent of 0.001 in degrees, which checks that small angles are not lost.
    const Case cases[] = {
        {Vec3::forward(), Vec3::right(), 90},  {Vec3::forward(), Vec3::back(), 180},
        {{1, 0, 0}, {1, 1, 0}, 45},            {{2, 0, 0}, {2, 0, 0}, 0},
        {Vec3::zero(), Vec3::up(), 0},         {{1, 0, 0}, {1, 1e-3f, 0}, 0.0572958f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << " -> " << c.to);
        EXPECT_NEAR(angle(c.from, c.to), c.unsignedDeg, 1e-4f);
    }
    // The sign follows the turn angleAxis would make about the axis.
    EXPECT_NEAR(signedAngle(Vec3::forward(), Vec3::right(), Vec3::up()), 90.0f, 1e-4f);
    EXPECT_NEAR(signedAngle(Vec3::forward(), Vec3::left(), Vec3::up()), -90.0f, 1e-4f);
    EXPECT_NEAR(signedAngle(Vec3::forward(), Vec3::right(), Vec3::down()), -90.0f, 1e-4f);
}

TEST(MathVec, MovingAndClamping) {
    // b has length 5, so a step of 1 covers a fifth of it, a step of 5 just reaches it, and 100
    // must not go past.
    const Vec3 a{0, 0, 0}, b{0, 3, 4};
    EXPECT_EQ(moveTowards(a, b, 1.0f), (Vec3{0, 0.6f, 0.8f}));
    EXPECT_EQ(moveTowards(a, b, 5.0f), b);
    EXPECT_EQ(moveTowards(a, b, 100.0f), b);
    // Start and target coincide, so there is no distance to divide by; the result must still be
    // the target.
    EXPECT_EQ(moveTowards(b, b, 0.0f), b);

    EXPECT_EQ(lerp(a, b, 2.0f), b);
    EXPECT_EQ(lerp(a, b, -1.0f), a);
    EXPECT_EQ(lerpUnclamped(a, b, 2.0f), (Vec3{0, 6, 8}));
    // Components of very different size, for which a plain a + (b - a) * t may round to something
    // beside the end point.
    const Vec3 odd{0.1f, 0.7f, 1e7f}, other{-3.3f, 0.3f, 1.0f};
    EXPECT_EQ(lerp(odd, other, 1.0f), other);  // lands exactly
    EXPECT_EQ(lerp(Vec2{0, 0}, Vec2{2, 4}, 0.5f), (Vec2{1, 2}));

    EXPECT_EQ(clampMagnitude(b, 10.0f), b);
    expectNear(clampMagnitude(b, 1.0f), Vec3{0, 0.6f, 0.8f});
    // The normal has length 5, so its length must be divided out; only the y part of the vector
    // goes.
    expectNear(projectOnPlane(Vec3{1, 2, 3}, Vec3{0, 5, 0}), Vec3{1, 0, 3});
    EXPECT_EQ(projectOnPlane(Vec3{1, 2, 3}, Vec3::zero()), (Vec3{1, 2, 3}));
}

// ---- scalars ----

TEST(MathScalar, RoundToIntHalvesGoToTheEvenNeighbour) {
    struct Case {
        float v;
        int expected;
    };
    // Besides the halves, the table holds values that adding 0.5 and rounding down gets wrong in
    // float: 0.49999997 would become 1, and 8388609 would become 8388610. Values beyond int stop
    // at its limits and NaN gives 0, because converting them directly is undefined in C++.
    const Case cases[] = {
        {36.5f, 36},  {37.5f, 38},   {2.5f, 2},     {3.5f, 4},       {0.5f, 0},
        {1.5f, 2},    {-0.5f, 0},    {-1.5f, -2},   {-36.5f, -36},   {-37.5f, -38},
        {36.4f, 36},  {36.6f, 37},   {-36.6f, -37}, {0.49999997f, 0}, {2.5000002f, 3},
        {8388609.0f, 8388609},      {1e10f, std::numeric_limits<int>::max()},
        {-1e10f, std::numeric_limits<int>::min()},
        {std::numeric_limits<float>::quiet_NaN(), 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(roundToInt(c.v), c.expected) << "v = " << c.v;
    }
}

TEST(MathScalar, DeltaAngleIsTheShortTurn) {
    struct Case {
        float a, b, expected;
    };
    const Case cases[] = {
        {0, 90, 90},     {90, 0, -90},   {350, 10, 20},  {10, 350, -20}, {0, 180, 180},
        {180, 0, 180},   {0, 540, 180},  {720, 0, 0},    {-170, 170, -20}, {1080, 45, 45},
        {0, -1e-6f, 0},  {45, 45, 0},
    };
    for (const Case& c : cases) {
        const float d = deltaAngle(c.a, c.b);
        EXPECT_NEAR(d, c.expected, 1e-4f) << c.a << " -> " << c.b;
        // The range is open at -180 and closed at 180, so a half turn has a single answer: both 0
        // to 180 and 180 to 0 give +180.
        EXPECT_GT(d, -180.0f);
        EXPECT_LE(d, 180.0f);
    }
    // The result follows the turn and is not wrapped: 350 plus half of 20 is 360, not 0.
    EXPECT_NEAR(lerpAngle(350, 10, 0.5f), 360.0f, 1e-4f);
    // t is clamped to 1, and the short way from 10 to 350 is -20, which leaves -10 rather than
    // 350.
    EXPECT_NEAR(lerpAngle(10, 350, 2.0f), -10.0f, 1e-4f);
    EXPECT_EQ(moveTowardsAngle(350, 10, 5), 355.0f);
    // The turn left is 15, exactly the step, so the target comes back as written (10) and not as
    // 370.
    EXPECT_EQ(moveTowardsAngle(355, 10, 15), 10.0f);  // lands on the target as given
    EXPECT_EQ(moveTowardsAngle(365, 10, 5), 10.0f);
}

TEST(MathScalar, RepeatAndPingPongWrap) {
    struct Case {
        float t, length, repeated, pingPonged;
    };
    // For t = 12 and length 10, repeat starts over at 2 while pingPong is on its way back at 8.
    // Negative times continue the pattern to the left, so -4 gives 6 and 4. A length of 0 gives 0
    // instead of a division by zero.
    const Case cases[] = {
        {6, 10, 6, 6},  {10, 10, 0, 10}, {12, 10, 2, 8},  {-4, 10, 6, 4},
        {0, 10, 0, 0},  {25, 10, 5, 5},  {3, 2, 1, 1},    {5, 2, 1, 1},
        {-1, 2, 1, 1},  {4, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "t " << c.t << ", length " << c.length);
        EXPECT_NEAR(repeat(c.t, c.length), c.repeated, 1e-5f);
        EXPECT_NEAR(pingPong(c.t, c.length), c.pingPonged, 1e-5f);
    }
    // Tiny negative times still land inside [0, length].
    const float r = repeat(-1e-7f, 10);
    EXPECT_GE(r, 0.0f);
    // The upper bound is included because 10 - 1e-7 rounds to 10 in a float.
    EXPECT_LE(r, 10.0f);
}

TEST(MathScalar, ClampsLerpsAndSteps) {
    EXPECT_EQ(clamp(5, 0, 3), 3);
    EXPECT_EQ(clamp(-5, 0, 3), 0);
    EXPECT_EQ(clamp(1.5f, 0.0f, 1.0f), 1.0f);
    EXPECT_EQ(clamp01(-0.5f), 0.0f);
    EXPECT_EQ(lerp(2.0f, 4.0f, 1.5f), 4.0f);
    EXPECT_EQ(lerp(0.1f, 0.7f, 1.0f), 0.7f);
    EXPECT_EQ(lerpUnclamped(2.0f, 4.0f, 1.5f), 5.0f);
    EXPECT_EQ(inverseLerp(2, 4, 3), 0.5f);
    EXPECT_EQ(inverseLerp(2, 4, 10), 1.0f);
    // The range may run downwards: 3.5 is a quarter of the way from 4 to 2.
    EXPECT_EQ(inverseLerp(4, 2, 3.5f), 0.25f);
    // An empty range has no fraction to report, so it gives 0 where the formula would divide 0 by
    // 0.
    EXPECT_EQ(inverseLerp(2, 2, 2), 0.0f);
    EXPECT_EQ(moveTowards(0.0f, 1.0f, 0.25f), 0.25f);
    EXPECT_EQ(moveTowards(0.9f, 1.0f, 0.25f), 1.0f);
    EXPECT_EQ(moveTowards(0.0f, -1.0f, 0.25f), -0.25f);
    // Zero counts as positive, whichever sign bit it carries, so the result is never 0.
    EXPECT_EQ(sign(0.0f), 1.0f);
    EXPECT_EQ(sign(-0.0f), 1.0f);
    EXPECT_EQ(sign(-2.0f), -1.0f);
    EXPECT_EQ(smoothStep(0, 10, 0.5f), 5.0f);
    EXPECT_EQ(smoothStep(0, 10, 2.0f), 10.0f);
    // Follows t * t * (3 - 2t): 0.0625 * 2.5 is 0.15625, times the range of 10.
    EXPECT_NEAR(smoothStep(0, 10, 0.25f), 1.5625f, 1e-5f);
}

TEST(MathScalar, Approximately) {
    struct Case {
        float a, b;
        bool expected;
    };
    // The tolerance scales with the values but does not vanish at zero: 0.5 apart is equal at a
    // million and 4 apart is not, while next to 0 a gap of 1e-7 passes and 1e-4 does not.
    const Case cases[] = {
        {1.0f, 1.0f + 1e-7f, true}, {1.0f, 1.001f, false},  {0.0f, 1e-7f, true},
        {0.0f, 1e-4f, false},       {1e6f, 1e6f + 0.5f, true}, {1e6f, 1e6f + 4.0f, false},
        {0.1f + 0.2f, 0.3f, true},  {-1.0f, 1.0f, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(approximately(c.a, c.b), c.expected) << c.a << " vs " << c.b;
    }
    // The difference of two equal infinities is NaN, and a tolerance scaled by infinity would
    // accept anything, so neither case can rest on the usual comparison.
    const float inf = std::numeric_limits<float>::infinity();
    EXPECT_TRUE(approximately(inf, inf));
    EXPECT_FALSE(approximately(inf, -inf));
}

// The velocity is passed by reference and carries the motion from one call to the next, so each
// moving value needs a variable of its own that outlives the frame.
TEST(MathScalar, SmoothDampArrivesWithoutOvershootingAndRespectsMaxSpeed) {
    float x = 0, v = 0;
    const float dt = 1.0f / 60.0f;
    float last = x;
    bool arrived = false;
    // At 5 units a second the way to 100 takes at least 20 seconds, or 1200 frames; 3000 leaves
    // room for easing in at the end.
    for (int i = 0; i < 3000 && !arrived; ++i) {
        x = smoothDamp(x, 100.0f, v, 0.3f, 5.0f, dt);
        ASSERT_LE(x, 100.0f);
        ASSERT_GE(x, last);
        ASSERT_LE((x - last) / dt, 5.0f + 1e-3f) << "frame " << i;
        last = x;
        arrived = std::fabs(x - 100.0f) < 1e-3f;
    }
    EXPECT_TRUE(arrived);

    // Thrown past the target: it stops on it rather than swinging back.
    float y = 0, w = 50;
    for (int i = 0; i < 10; ++i) y = smoothDamp(y, 1.0f, w, 0.3f, 1e9f, dt);
    EXPECT_EQ(y, 1.0f);
    EXPECT_EQ(w, 0.0f);

    float z = 3, u = 1;
    // With no time passed, value and velocity both stay as they were; working out a velocity from
    // the move would divide by zero.
    EXPECT_EQ(smoothDamp(z, 10.0f, u, 0.3f, 1e9f, 0.0f), 3.0f);
    EXPECT_EQ(u, 1.0f);
}

TEST(MathScalar, SmoothDampDoesNotDependOnTheFrameRate) {
    const float inf = std::numeric_limits<float>::infinity();
    float fast = 0, fastV = 0, slow = 0, slowV = 0;
    // Both loops cover one second, in 60 steps and in 20, each with its own velocity. Agreement to
    // 1e-3 in value and velocity means the step size hardly matters.
    for (int i = 0; i < 60; ++i) fast = smoothDamp(fast, 10.0f, fastV, 0.5f, inf, 1.0f / 60.0f);
    for (int i = 0; i < 20; ++i) slow = smoothDamp(slow, 10.0f, slowV, 0.5f, inf, 1.0f / 20.0f);
    EXPECT_NEAR(fast, slow, 1e-3f);
    EXPECT_NEAR(fastV, slowV, 1e-3f);
    EXPECT_GT(fast, 8.0f);  // a second is two smoothing times: most of the way there
    EXPECT_LT(fast, 10.0f);
}

TEST(MathScalar, SmoothDampVectorGoesStraightAndStopsOnTarget) {
    Vec3 p{0, 0, 0}, v{};
    const Vec3 target{3, 0, 4};
    // Ten seconds at up to 2 units a second is ample for a distance of 5.
    for (int i = 0; i < 600; ++i) {
        p = smoothDamp(p, target, v, 0.2f, 2.0f, 1.0f / 60.0f);
        // The cross product is zero while p lies on the line from the origin to the target.
        // Limiting speed per component would bend the path, since x and z have 3 and 4 to cover,
        // so the limit has to act on the whole vector.
        EXPECT_NEAR(cross(p, target).length(), 0.0f, 1e-4f) << "off the line at frame " << i;
        EXPECT_LE(p.length(), 5.0f + 1e-5f);
    }
    expectNear(p, target, 1e-3f);

    Vec3 q{0, 0, 0}, thrown{0, 0, 100};
    // A velocity of 100 towards a target 1 away would shoot past within a frame, so the value must
    // stop on the target and the velocity be cleared.
    for (int i = 0; i < 10; ++i) q = smoothDamp(q, Vec3{0, 0, 1}, thrown, 0.3f, 1e9f, 1.0f / 60.0f);
    EXPECT_EQ(q, (Vec3{0, 0, 1}));
    EXPECT_EQ(thrown, Vec3::zero());
}

}  // namespace
}  // namespace mh
