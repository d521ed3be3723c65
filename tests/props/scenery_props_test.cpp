// The scenery props: per-step turning, the axis walker, the random
// animation start and its log lines, and the gem any object can take.
#include <cmath>

#include "engine/fx/animator.h"
#include "engine/fx/particle_effect.h"
#include "tests/props/props_fixture.h"

namespace mh::test {
namespace {

using ScenePropsTest = PropsTest;

// Small scenes are stepped for a known time, and the resulting rotation, position, animation state
// or object count is compared with a value worked out by hand. The animation tests share one
// builder, which puts three looping states and a random start on the same object. The fixture
// seeds Random before each test, so runs repeat. The gem test also writes an effect template to
// disk before loading the scene that names it.
TEST_F(ScenePropsTest, WndRotatorTurnsByItsAnglePerPhysicsStepNotPerSecond) {
    ASSERT_TRUE(load({object("Mill", {}, {component("WNDRotator", {{"rotationSpeed", {0, 1, 0}}})})}, false));
    // Rounding in the summed frame times can move the last physics step across the one second
    // mark, so the tolerance below lets the count be off by one step, which is one degree.
    h->runFor(1.0);
    // 0.02 s steps: 50 steps in the second, one degree each.
    EXPECT_NEAR(angle(obj("Mill").transform().rotation(), Quat::fromEuler(0, 50, 0)), 0, 1.01f);
}

TEST_F(ScenePropsTest, PlayerWalksBothAxesAtSpeedAndKeepsItsHeight) {
    ASSERT_TRUE(load({object("Walker", {1, 2, 3}, {component("Player")})}));
    h->step(10);
    EXPECT_NEAR(distance(pos("Walker"), Vec3{1, 2, 3}), 0, 1e-5f) << "no input: stays put";
    Input::pushAxis("Horizontal", 1);
    Input::pushAxis("Vertical", 1);
    h->step(60);
    const Vec3 moved = pos("Walker") - Vec3{1, 2, 3};
    EXPECT_NEAR(moved.x, 10, 1e-3f);
    EXPECT_NEAR(moved.z, 10, 1e-3f);
    EXPECT_FLOAT_EQ(moved.y, 0);
    // The two axes are not normalised together: each gives 10 units, and the square root of 200 is
    // 14.14. Input limited to unit length would give about 7.07 on each axis.
    EXPECT_NEAR(moved.length(), 14.14f, 0.01f) << "diagonal: about 14.1 units a second";
}

json animated(const std::string& clip) {
    const json states = {{{"name", "A"}, {"length", 2}, {"loop", true}},
                         {{"name", "B"}, {"length", 3}, {"loop", true}},
                         {{"name", "C"}, {"length", 1}, {"loop", true}}};
    json fields = json::object();
    // For an empty clip the field is left out altogether, so the component runs with its own
    // default instead of a value from the scene.
    if (!clip.empty()) fields["clipString"] = clip;
    return object("Flag", {}, {component("Animator", {{"states", states}}), component("RandomAniStart", fields)});
}

TEST_F(ScenePropsTest, RandomAniStartLogsEveryClipThatDoesNotMatch) {
    const std::string line = "There is no clip name or no matching clips : Flag";
    struct Case {
        std::string clip;
        int logs;
        std::string state;
    };
    // The three states are each compared with the clip, and a mismatch logs a line even when
    // another state matches. B therefore logs twice, for A and C, while no clip or an unknown one
    // logs three times and leaves the first state playing.
    for (const Case& c : {Case{"B", 2, "B"}, Case{"", 3, "A"}, Case{"D", 3, "A"}}) {
        // Lines pile up across the loop: without clearing, the second case would count 2 + 3 = 5.
        Log::clear();
        ASSERT_TRUE(load({animated(c.clip)}));
        EXPECT_EQ(logged(line), c.logs) << "clip '" << c.clip << "'";
        EXPECT_EQ(get<Animator>("Flag").currentState(), c.state) << "clip '" << c.clip << "'";
    }
}

TEST_F(ScenePropsTest, CopiesWithRandomAniStartStartAtDifferentPhases) {
    ASSERT_TRUE(load({animated("B"),
                      [] {
                          // The copy differs only in name, so a difference in time cannot come
                          // from the clip or its length.
                          json o = animated("B");
                          o["name"] = "Flag2";
                          return o;
                      }()},
                     false));
    h->step(1);
    const float a = get<Animator>("Flag").normalizedTime();
    const float b = get<Animator>("Flag2").normalizedTime();
    EXPECT_GE(a, 0);
    EXPECT_LE(a, 1);
    EXPECT_NE(a, b);
}

TEST_F(ScenePropsTest, AGemIsTakenByAnyObjectAndStaysWithoutAnEffect) {
    writeTemplate("t/fx", object("fx", {}, {component("ParticleEffect", {{"burstMin", 5}, {"burstMax", 5}})}));
    const json trigger = component("SphereCollider", {{"radius", 0.5}, {"isTrigger", true}});
    // The boxes start 3 units from their gems, beyond the combined radius of 0.8, so nothing is
    // taken during the start frame.
    ASSERT_TRUE(
        load({object("Gem", {0, 0, 0}, {trigger, component("DownhillGem", {{"effPrefab", {{"template", "t/fx"}}}})}),
              object("Plain", {5, 0, 0}, {trigger, component("DownhillGem")}), mover("Box", {-3, 0, 0}, true),
              mover("Box2", {5, 0, -3}, true)}));
    place("Box", {0, 0, 0});
    place("Box2", {5, 0, 0});
    // Three frames last 0.05 s, enough for at least two physics steps to notice the boxes.
    h->step(3);
    EXPECT_FALSE(exists("Gem")) << "an untagged box takes it";
    // Exactly one effect shows that the gem was taken once and that the plain gem spawned nothing.
    ASSERT_EQ(countNamed("fx"), 1);
    SceneObject* fx = h->scene().findByName("fx");
    ASSERT_NE(fx, nullptr);
    EXPECT_NEAR(distance(fx->transform().position(), Vec3{}), 0, 1e-5f);
    EXPECT_EQ(fx->getComponent<ParticleEffect>()->burstCount(), 1);
    EXPECT_TRUE(exists("Plain")) << "no effect template: the gem stays";
}

}  // namespace
}  // namespace mh::test
