// The hold-to-climb rocket: what holding does, water and props, and the
// finish that works once.
#include "games/planet/force_rocket_planet.h"
#include "tests/planet/planet_fixture.h"

namespace mh::test {
namespace {

// Flies the rocket by pointer presses in small scenes, then through the shipped bonus flight. In
// the small scenes gravity is off, so a velocity set by hand lasts until a hold or a contact
// changes it, and velocities can be compared closely. The tag of the box in the way decides the
// outcome, read back from the body's velocity, its isKinematic flag and the rocket's active state.
class RocketTest : public PlanetTest {
protected:
    static std::string rocketJson(Vec3 at, bool gravity = false) {
        nlohmann::json o = {{"name", "Rocket"},
                            {"position", {at.x, at.y, at.z}},
                            {"components",
                             {{{"type", "RigidBody"}, {"fields", {{"useGravity", gravity}}}},
                              {{"type", "SphereCollider"}, {"fields", {{"radius", 0.4}}}},
                              {{"type", "ForceRocketPlanet"}}}}};
        return o.dump();
    }
    RigidBody& rocketBody() { return get<RigidBody>("Rocket"); }
    ForceRocketPlanet& rocket() { return get<ForceRocketPlanet>("Rocket"); }
    void hold() { Input::pushPointerDown(Input::screenSize() * 0.5f); }
    void release() { Input::pushPointerUp(); }
};

TEST_F(RocketTest, HoldingFliesUpAndForwardPitchedFiftyDegreesAndLettingGoKeepsTheVelocity) {
    ASSERT_TRUE(load({rocketJson({0, 1, 0})}));
    h->runFor(0.3);
    EXPECT_EQ(rocketBody().velocity(), Vec3::zero()) << "nothing before the hold";
    hold();
    h->runFor(0.3);
    // rocketJson sets no fields on ForceRocketPlanet, so this speed and the pitch of 50 are its
    // defaults.
    EXPECT_NEAR(distance(rocketBody().velocity(), Vec3{0, 4, 2}), 0, 1e-4f);
    EXPECT_NEAR(obj("Rocket").transform().eulerAngles().x, 50, 1e-3f);
    release();
    // Unlike the hold's (0, 4, 2), so a rocket still being driven after the release would show.
    rocketBody().setVelocity({0, 1, 3});
    h->runFor(0.3);
    EXPECT_NEAR(distance(rocketBody().velocity(), Vec3{0, 1, 3}), 0, 1e-4f) << "released: left to the physics";
}

TEST_F(RocketTest, WaterFreezesTheRocketAndAPropRemovesIt) {
    struct Case {
        const char* tag;
        bool staysActive;
    } cases[] = {{"WaterProp", true}, {"Prop", false}, {"Untagged", true}};
    // At speed 6 the rocket, radius 0.4, meets the near face at z 2.75 after about 0.4 s, well
    // within the 0.8 s run. The untagged box is the control: it blocks the way but neither freezes
    // nor removes the rocket.
    for (const Case& c : cases) {
        ASSERT_TRUE(load({rocketJson({0, 1, 0}), wallJson("Thing", c.tag, {0, 1, 3}, {4, 4, 0.5f})}));
        rocketBody().setVelocity({0, 0, 6});
        h->runFor(0.8);
        const bool frozen = std::string(c.tag) != "Untagged";
        EXPECT_EQ(rocketBody().isKinematic, frozen) << c.tag;
        EXPECT_EQ(obj("Rocket").activeSelf(), c.staysActive) << c.tag;
    }
}

TEST_F(RocketTest, TheFinishStopsTheRocketOnceByLosingItsCollider) {
    // The goal is a trigger and cannot block the body, so a velocity of zero must come from the
    // rocket's own handling of the finish.
    ASSERT_TRUE(load({rocketJson({0, 1, 0}), wallJson("Goal", "Finish", {0, 1, 3}, {4, 4, 1}, true)}));
    rocketBody().setVelocity({0, 0, 6});
    h->runFor(0.8);
    EXPECT_EQ(rocketBody().velocity(), Vec3::zero());
    EXPECT_FALSE(rocket().flyable());
    ASSERT_NE(h->find("Goal"), nullptr) << "only the collider goes";
    EXPECT_EQ(obj("Goal").getComponent<Collider>(), nullptr);
    hold();
    h->runFor(0.3);
    EXPECT_EQ(rocketBody().velocity(), Vec3::zero()) << "holding no longer flies it";
    // Back through where the finish was: nothing stops it now.
    release();
    rocketBody().setPosition({0, 1, 0});
    rocketBody().setVelocity({0, 0, 6});
    // Covers 4.8 units, past the goal's far side at z 3.5, so the whole of it is crossed.
    h->runFor(0.8);
    EXPECT_NEAR(rocketBody().velocity().z, 6, 1e-4f);
}

TEST_F(RocketTest, TheBonusFlightIsPlayableByHolding) {
    ASSERT_TRUE(h->loadScene("Game6Rocket"));
    h->step(1);
    // Hold in bursts to keep over the lake and under the balloon, into the mesa's finish.
    SceneObject& r = obj("Rocket");
    // Steers by height alone: below 4.6 it presses, at or above it lets go, and it sends an event
    // only when the pointer's state has to change. At 4.5 with the pointer up it presses; at 4.7
    // while holding it releases. The loop ends at the finish or after 20 simulated seconds, and
    // the check on flyable below tells which.
    for (double t = 0; t < 20 && rocket().flyable(); t += h->frameTime()) {
        const Vec3 p = r.transform().position();
        const float wanted = 4.6f;
        const bool down = Input::pointerHeld();
        if (p.y < wanted && !down) hold();
        if (p.y >= wanted && down) release();
        h->step(1);
    }
    EXPECT_FALSE(rocket().flyable()) << "the finish was reached";
    // Water and props both make the body kinematic, so this tells a finish from a crash.
    EXPECT_FALSE(rocketBody().isKinematic) << "neither water nor a prop on the way";
    EXPECT_TRUE(r.activeSelf());
}

}  // namespace
}  // namespace mh::test
