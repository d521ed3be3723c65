// The arena shooter: a projectile every frame a finger is held, the kick,
// the fire button's bullet and its one-frame direction, bullet lifetimes,
// the name under the pointer and the tap-to-select enlargement.
#include "games/arena/shooter.h"

#include "engine/core/time.h"
#include "engine/fx/animator.h"
#include "games/arena/bullet.h"
#include "tests/props/props_fixture.h"

namespace mh::test {
namespace {

// Supplies a hero with a shooter, and a camera setup that puts a crate under the middle of the
// screen.
class ShooterTest : public PropsTest {
protected:
    json hero(const std::string& attack, Vec3 p = {}, float yaw = 0) {
        // The ball has no bullet component, so its velocity comes from the shooter alone; the bolt
        // moves itself.
        writeTemplate("t/ball", object("ball", {}, {component("RigidBody", {{"useGravity", false}})}));
        writeTemplate("t/bolt", object("bolt", {}, {component("Tovrik.Bullet", {{"privateMove", true}})}));
        const json idle = {{"name", "Idle"}, {"length", 1}};
        json o = object("Man2Hero", p,
                        {component("Animator", {{"states", json::array({idle})}}),
                         component("Tovrik.Shooter", {{"attackType", attack},
                                                      {"projectile", {{"template", "t/ball"}}},
                                                      {"power", 2},
                                                      {"mode", "VelocityChange"}})});
        o["rotation"] = {0, yaw, 0};
        return o;
    }
    // A camera looking straight down at the origin, and a crate under it.
    std::vector<json> lookDown() {
        // An orthographicSize of 5 is half the height, so the view is 10 units high, and the pitch
        // of 90 degrees points it straight down.
        json cam = object("Cam", {0, 20, 0}, {component("Camera", {{"orthographic", true}, {"orthographicSize", 5}})});
        cam["tag"] = "MainCamera";
        cam["rotation"] = {90, 0, 0};
        return {cam, object("Crate01", {}, {component("BoxCollider", {{"size", {2, 2, 2}}})})};
    }
    Vec2 centre() const { return Input::screenSize() * 0.5f; }
};

TEST_F(ShooterTest, AHeldFingerFiresAProjectileEveryFrameForwardAndUp) {
    ASSERT_TRUE(load({hero("bullet")}));
    Input::pushPointerDown(centre());
    h->step(10);
    EXPECT_EQ(countNamed("ball"), 10);
    SceneObject* ball = h->scene().findByName("ball");
    ASSERT_NE(ball, nullptr);
    // Forward (0, 0, 1) plus up (0, 1, 0), times the power of 2, gives (0, 2, 2). With gravity off
    // the value still holds after later frames.
    EXPECT_NEAR(distance(ball->getComponent<RigidBody>()->velocity(), Vec3{0, 2, 2}), 0, 1e-4f)
        << "power x (forward + up), at 45 degrees";
    Input::pushPointerUp();
    h->step(5);
    // The lifting frame still lists the finger (its touch has ended), as a phone's touch count does.
    EXPECT_EQ(countNamed("ball"), 11) << "nothing once the finger is up";
}

TEST_F(ShooterTest, WithKickATapOnlySetsTheKickTrigger) {
    ASSERT_TRUE(load({hero("kick")}));
    // Press and release arrive in the same frame, the shortest tap there is.
    Input::pushPointerDown(centre());
    Input::pushPointerUp();
    h->step(1);
    EXPECT_TRUE(get<Animator>("Man2Hero").getTrigger("Kick"));
    EXPECT_EQ(countNamed("ball"), 0);
}

TEST_F(ShooterTest, AFireButtonBulletGoesOneFrameForwardThenUpTheArena) {
    json o = hero("kick", {}, 90);  // facing +x
    // Component 1 is the shooter, after the animator; the bolt replaces the ball because this test
    // needs a projectile that moves itself.
    o["components"][1]["fields"]["projectile"] = {{"template", "t/bolt"}};
    o["components"][1]["fields"]["offfset"] = 1;
    ASSERT_TRUE(load({o}));
    ASSERT_TRUE(h->call("Man2Hero", "Tovrik.Shooter", "ShootBT"));
    // Looked up before any step, since the call itself must create the bolt.
    SceneObject* bolt = h->scene().findByName("bolt");
    ASSERT_NE(bolt, nullptr);
    EXPECT_NEAR(distance(bolt->transform().position(), Vec3{1, 0, 0}), 0, 1e-4f) << "offfset ahead";
    const float dt = h->frameTime();
    h->step(1);
    // With dt at 1/60 s, x goes from 1 to about 1.167. The next frame leaves x there and adds
    // 20/60, about 0.333, to z, so the new direction replaces the old one.
    EXPECT_NEAR(distance(bolt->transform().position(), Vec3{1 + 10 * dt, 0, 0}), 0, 1e-4f) << "one frame along +x";
    h->step(1);
    EXPECT_NEAR(distance(bolt->transform().position(), Vec3{1 + 10 * dt, 0, 20 * dt}), 0, 1e-4f)
        << "then +z at twice moveSpeed";
}

TEST_F(ShooterTest, EveryBulletExpiresAfterAboutFiveSecondsMovingOrNot) {
    for (bool moves : {false, true}) {
        ASSERT_TRUE(load({object("Bolt", {}, {component("Tovrik.Bullet", {{"privateMove", moves}})})}));
        // 4.9 s and then 0.2 s more bracket the five second lifetime from both sides.
        h->runFor(4.9);
        ASSERT_TRUE(exists("Bolt")) << moves;
        EXPECT_EQ(distance(pos("Bolt"), Vec3{}) > 1, moves) << "only a self-moving bullet moves";
        h->runFor(0.2);
        EXPECT_FALSE(exists("Bolt")) << moves;
    }
}

TEST_F(ShooterTest, GetNameTagGivesThreeLettersOfTheObjectUnderThePointer) {
    std::vector<json> objects = lookDown();
    objects.push_back(hero("kick", {0, -5, 0}));
    objects.push_back(object("Ab", {3.5f, 0, 0}, {component("BoxCollider", {{"size", {1, 1, 1}}})}));
    ASSERT_TRUE(load(objects));
    const Tovrik::Shooter& s = get<Tovrik::Shooter>("Man2Hero");
    Input::pushPointerMove(centre());
    h->step(1);
    EXPECT_EQ(s.GetNameTag(), "Cra");
    // Near a corner of the screen, far from the crate at the centre: nothing is hit and the name
    // is empty.
    Input::pushPointerMove({5, 5});
    h->step(1);
    EXPECT_EQ(s.GetNameTag(), "");
    // 3.5 units right of the centre: 450 px show 5 x 9/16 x 2 units.
    Input::pushPointerMove({centre().x + 3.5f * 450 / (10 * 450.0f / 800), centre().y});
    // The view is 5.625 units wide, or 80 px a unit, so the pointer now stands 280 px right of the
    // centre, over the small box.
    h->step(1);
    EXPECT_EQ(s.GetNameTag(), "Ab") << "a short name comes back whole";
}

TEST_F(ShooterTest, TwoClicksWithinHalfASecondReach144AndReturnToTheFirstScale) {
    std::vector<json> objects = lookDown();
    objects.push_back(hero("kick", {0, -5, 0}));
    ASSERT_TRUE(load(objects));
    Tovrik::Shooter& s = get<Tovrik::Shooter>("Man2Hero");
    auto tap = [&] {
        Input::pushPointerDown(centre());
        Input::pushPointerUp();
        h->step(1);
        // Called straight after the step, while the press still counts as this frame's;
        // ClickHitName does nothing without one.
        s.ClickHitName();
    };
    auto scale = [&] { return obj("Crate01").transform().localScale().x; };
    tap();
    EXPECT_NEAR(scale(), 1.2f, 1e-5f);
    EXPECT_EQ(logged("You selected the Crate01"), 1);
    h->runFor(0.2);
    tap();
    // Kept so that the last wait can be measured from the second click, whatever the frames before
    // it added up to.
    const double second = Time::time();
    EXPECT_NEAR(scale(), 1.44f, 1e-5f);
    h->runFor(0.35);
    // About 0.57 s after the first click and 0.35 s after the second, only the first routine is
    // over. 1.44 / 1.2 leaves 1.2; putting back the scale saved at the first click would give 1.0
    // here.
    EXPECT_NEAR(scale(), 1.2f, 1e-5f) << "the first routine undid its own factor";
    // Runs to 0.55 s after the second click, just past the end of its half second.
    h->runFor(second + 0.55 - Time::time());
    EXPECT_NEAR(scale(), 1.0f, 1e-5f);
    s.ClickHitName();  // no press this frame: nothing
    h->runFor(0.1);
    EXPECT_NEAR(scale(), 1.0f, 1e-5f);
}

}  // namespace
}  // namespace mh::test
