// The course hazards and the character kit they act on: bouncer, falling
// platform, kill zone with checkpoints, pendulum and rotator.
#include <cmath>

#include "engine/core/time.h"
#include "props/bounce.h"
#include "props/course_character.h"
#include "props/pendulum.h"
#include "tests/props/props_fixture.h"

namespace mh::test {
namespace {

using HazardsTest = PropsTest;

// Scenes are built as JSON, loaded through the fixture, driven by input axes or by placing
// kinematic bodies, and then stepped while the props' state is read back. Loading normally runs
// one frame, so components have started before a test acts; the rotator case skips that frame to
// keep its count exact. The fixture sets gravity to zero and physics steps to 0.02 s, while a
// frame is 1/60 s, so a single frame may pass without a physics step. Waiting loops carry a frame
// or time limit, so a hazard that does not act fails the test instead of hanging it.
json character(Vec3 p) {
    json o = object("Runner", p,
                    {component("RigidBody", {{"useGravity", false}}), component("SphereCollider", {{"radius", 0.5}}),
                     component("CourseCharacter", {{"speed", 5}})});
    o["tag"] = "Player";
    return o;
}

json bouncer() {
    return object("Bouncer", {},
                  {component("BoxCollider", {{"size", {1, 2, 2}}}), component("Bounce", {{"force", 10}})});
}

TEST_F(HazardsTest, TheBouncerThrowsThePlayerBackAlongTheContactNormal) {
    ASSERT_TRUE(load({bouncer(), character({-2, 0, 0})}));
    Input::pushAxis("Horizontal", 1);  // walk into it along +x
    // The runner's surface starts at x = -1.5 and the box face is at -0.5, so at speed 5 contact
    // comes after about 0.2 s, or 12 frames. Stopping at the first push reads the velocity while
    // it is fresh.
    for (int i = 0; i < 60 && !get<CourseCharacter>("Runner").pushed(); ++i) h->step(1);
    ASSERT_TRUE(get<CourseCharacter>("Runner").pushed());
    const Vec3 n = get<Bounce>("Bouncer").lastHitDir();
    EXPECT_NEAR(n.x, 1, 1e-3f) << "the normal from the player into the bouncer";
    EXPECT_NEAR(get<RigidBody>("Runner").velocity().x, -10, 0.5f) << "negated and scaled by force";
}

TEST_F(HazardsTest, TheBouncerIgnoresAnythingNotTaggedPlayer) {
    json other = character({-2, 0, 0});
    other["tag"] = "Untagged";
    ASSERT_TRUE(load({bouncer(), other}));
    Input::pushAxis("Horizontal", 1);
    // One second is about five times what the runner needs to reach the box, so contact has
    // happened and only the tag can explain the missing push.
    h->runFor(1.0);
    EXPECT_FALSE(get<CourseCharacter>("Runner").pushed());
    EXPECT_EQ(distance(get<Bounce>("Bouncer").lastHitDir(), Vec3{}), 0);
}

TEST_F(HazardsTest, TwoEntriesOnAFallingPlatformRemoveItOnceFallTimeAfterTheFirst) {
    const json plat = object("Plat", {},
                             {component("BoxCollider", {{"size", {2, 1, 2}}, {"isTrigger", true}}),
                              component("FallPlat", {{"fallTime", 0.5}})});
    // Both bodies start 4 units out, clear of the platform's half depth of 1 plus their radius of
    // 0.3, so placing them at the origin later is a real entry.
    ASSERT_TRUE(load({plat, mover("Feet", {0, 0, -4}, true, "Player"), mover("Stone", {0, 0, 4}, true)}));
    place("Stone", {});
    h->runFor(1.0);
    ASSERT_TRUE(exists("Plat")) << "only the player starts the fall";
    place("Feet", {});
    // Two frames last 0.033 s, longer than one 0.02 s physics step, so the overlap is seen before
    // the time is read.
    h->step(2);
    const double first = Time::time();
    // The feet must leave for at least one physics step, or the next placement would continue the
    // same overlap instead of entering again.
    place("Feet", {0, 0, -4});
    h->step(2);
    place("Feet", {});  // a second entry 0.07 s later
    while (exists("Plat") && Time::time() < first + 2) h->step(1);
    EXPECT_NEAR(Time::time() - first, 0.5, 0.05) << "fallTime after the first entry, not the second";
    // The extra second outlasts a timer that the second entry might have started, so it also
    // covers that timer ending after the platform is gone.
    h->runFor(1.0);
    EXPECT_FALSE(exists("Plat"));
}

TEST_F(HazardsTest, AKillZoneSendsThePlayerBackToItsLastCheckpoint) {
    const json checkpoint =
        object("Check", {0, 0, 2},
               {component("BoxCollider", {{"size", {4, 2, 0.5}}, {"isTrigger", true}}), component("CourseCheckpoint")});
    const json pit =
        object("Pit", {0, 0, 5},
               {component("BoxCollider", {{"size", {4, 2, 0.5}}, {"isTrigger", true}}), component("KillZone")});
    ASSERT_TRUE(load({checkpoint, pit, character({0, 0, 0})}));
    Input::pushAxis("Vertical", 1);
    // The checkpoint at z = 2 lies on the way to the pit at z = 5, so it is touched first. The
    // runner meets the pit at about z = 4.25, after 0.85 s or 51 frames.
    for (int i = 0; i < 120 && get<CourseCharacter>("Runner").returns() == 0; ++i) h->step(1);
    // Releasing the axis keeps the runner from walking on from the checkpoint. One frame at speed
    // 5 covers 0.083 units, which the 0.15 tolerance allows for.
    Input::pushAxis("Vertical", 0);
    h->step(1);
    EXPECT_EQ(get<CourseCharacter>("Runner").returns(), 1);
    EXPECT_NEAR(distance(pos("Runner"), Vec3{0, 0, 2}), 0, 0.15f) << "at the checkpoint, not the start";
}

json pendulum(const std::string& name, bool randomStart) {
    return object(name, {}, {component("Pendulum", {{"limit", 75}, {"randomStart", randomStart}})});
}

// Folds angles above 180 into negative ones so they compare with a signed sine: 330 becomes -30.
// The limit of 75 keeps the swing well away from the jump at 180.
float rollOf(const SceneObject& o) {
    float z = o.transform().localEulerAngles().z;
    return z > 180 ? z - 360 : z;
}

TEST_F(HazardsTest, PendulumsWithoutRandomStartSwingInStepAtLimitTimesSinT) {
    ASSERT_TRUE(load({pendulum("P1", false), pendulum("P2", false), pendulum("P3", true)}));
    for (int i = 0; i < 5; ++i) {
        h->runFor(0.7);
        const float expected = 75 * std::sin(Time::time());
        EXPECT_NEAR(rollOf(obj("P1")), expected, 0.05f);
        EXPECT_NEAR(rollOf(obj("P2")), rollOf(obj("P1")), 1e-4f);
    }
    // The drawn phase is read back and put into the expected angle, so the check holds for
    // whatever value came up: a phase of 0.4 shifts the sine by 0.6 s.
    const float phase = get<Pendulum>("P3").phase();
    EXPECT_GE(phase, 0);
    EXPECT_LE(phase, 1);
    EXPECT_NEAR(rollOf(obj("P3")), 75 * std::sin(Time::time() + phase * 1.5f), 0.05f)
        << "the random phase is scaled by speed, the period is not";
}

TEST_F(HazardsTest, TheRotatorSpinsAHundredTimesSpeedDegreesASecond) {
    struct Case {
        float speed, degrees;
    };
    for (const Case c : {Case{3, 150}, Case{0, 0}, Case{-3, -150}, Case{1, 50}}) {
        // Without the start frame the 30 steps below are the only ones. At speed 3 the turn is 300
        // degrees a second, so 0.5 s gives 150, and one extra frame would add 5.
        ASSERT_TRUE(load({object("Spin", {}, {component("Rotator", {{"speed", c.speed}})})}, false));
        h->step(30);  // half a second of frames
        EXPECT_LT(angle(obj("Spin").transform().rotation(), Quat::fromEuler(0, 0, c.degrees)), 0.05f) << c.speed;
    }
}

}  // namespace
}  // namespace mh::test
