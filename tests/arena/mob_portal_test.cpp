// Sentry mobs (the "Man2" name test, the 45 degree rule, one projectile in
// flight) and the linked portals (one carry, no bounce back).
#include <algorithm>

#include "engine/fx/particle_effect.h"
#include "engine/fx/sprite.h"
#include "games/arena/mob.h"
#include "games/arena/potal.h"
#include "tests/props/props_fixture.h"

namespace mh::test {
namespace {

// Each test parks a mover at z = 9, outside the mob's trigger of radius 4, and then places it
// inside, so that entering the watch is an event the test controls.
class MobTest : public PropsTest {
protected:
    // A mob at the origin facing +z (or turned by `yaw`), with a shot that
    // hangs where it is made until its lifetime runs out.
    json mob(float yaw = 0, float damping = 1) {
        // Written whenever a mob is built, so the template exists before the scene that names it
        // is loaded.
        writeTemplate("t/shot", object("shot", {},
                                       {component("RigidBody", {{"useGravity", false}}),
                                        component("Tovrik.Bullet", {{"destorySec", 0.3}})}));
        // The order of the components matters: the boundary test reaches Tovrik.Mob as
        // components[1] to add a field.
        json m = object("Mob", {},
                        {component("SphereCollider", {{"radius", 4}, {"isTrigger", true}}),
                         component("Tovrik.Mob", {{"sensor", {{"ref", "Mob/Sensor"}}},
                                                  {"detectColor", {1, 0, 0, 1}},
                                                  {"damping", damping},
                                                  {"projectile", {{"template", "t/shot"}}},
                                                  {"bulletSpeed", 0}})},
                        {object("Sensor", {}, {component("Sprite", {{"color", {0, 1, 0, 0.5}}})})});
        // Euler angles in degrees, so `yaw` turns the mob about the vertical axis.
        m["rotation"] = {0, yaw, 0};
        return m;
    }
    Tovrik::Mob& theMob() { return get<Tovrik::Mob>("Mob"); }
    Color sensor() { return get<Sprite>("Mob/Sensor").color; }
};

// The names cover the bare prefix, a name shorter than the prefix, a wrong digit and a wrong case.
// Each case loads a fresh scene, so no target carries over from the one before.
TEST_F(MobTest, OnlyANameBeginningWithMan2BecomesTheTargetAndLeavingClearsIt) {
    struct Case {
        std::string name;
        bool tracked;
    };
    for (const Case& c : {Case{"Man2Hero", true}, Case{"Man2", true}, Case{"Man1", false}, Case{"Crate", false},
                          Case{"Ma", false}, Case{"man2Hero", false}}) {
        ASSERT_TRUE(load({mob(), mover(c.name, {0, 0, 9}, true)}));
        place(c.name, {0, 0, 2});
        h->step(2);
        // Compares two booleans, so a refused name fails here if it is tracked, and an accepted
        // one if it is not.
        EXPECT_EQ(theMob().target.get() == &obj(c.name), c.tracked) << c.name;
        place(c.name, {0, 0, 9});
        h->step(2);
        EXPECT_EQ(theMob().target.get(), nullptr) << c.name << " left";
    }
}

TEST_F(MobTest, ATargetStraightAheadIsFiredAtAndOneAtExactly45DegreesIsNot) {
    // No turning (damping 0), so the angle stays what the placement gives.
    ASSERT_TRUE(load({mob(0, 0), mover("Man2Hero", {0, 0, 9}, true)}));
    place("Man2Hero", {0, 0, 3});
    h->step(2);
    EXPECT_NEAR(theMob().TargetAngle(obj("Man2Hero").transform()), 0, 1e-3f);
    EXPECT_NE(theMob().inFlight(), nullptr);
    EXPECT_EQ(sensor(), (Color{1, 0, 0, 1}));

    // The mob is turned 45 degrees while the target stays on +z, so the angle between them is the
    // limit itself. The rule is a strict "below 45", and with damping 0 the mob cannot turn to
    // bring the angle under it.
    ASSERT_TRUE(load({mob(45, 0), mover("Man2Hero", {0, 0, 9}, true)}));
    place("Man2Hero", {0, 0, 3});
    h->step(2);
    EXPECT_GE(theMob().TargetAngle(obj("Man2Hero").transform()), 45.0f);
    EXPECT_EQ(theMob().inFlight(), nullptr) << "not below 45: no shot";
    EXPECT_EQ(sensor(), (Color{0, 1, 0, 0.5f})) << "normalColor, alpha included";
}

TEST_F(MobTest, NoSecondShotWhileTheFirstExistsAndTheNextInTheFirstFrameAfter) {
    ASSERT_TRUE(load({mob(), mover("Man2Hero", {0, 0, 9}, true)}));
    place("Man2Hero", {0, 0, 3});
    h->step(1);
    // Allows up to five more frames for the first shot, so the test does not depend on the exact
    // frame of firing.
    for (int i = 0; i < 5 && !theMob().inFlight(); ++i) h->step(1);
    SceneObject* first = theMob().inFlight();
    ASSERT_NE(first, nullptr);
    // The loop below runs past the shot's destruction; this handle then reads empty, where the raw
    // pointer would dangle.
    Ref<SceneObject> firstRef(first);
    int frames = 0;
    // Stops as soon as destruction is requested, even if the object is still there to be read. The
    // cap of 60 frames ends the loop if the shot never goes.
    while (firstRef && !firstRef->destroyRequested() && frames < 60) {
        EXPECT_EQ(countNamed("shot"), 1) << "frame " << frames;
        h->step(1);
        ++frames;
    }
    // At 60 frames a second, 0.3 s is 18 frames; the margin of 2 covers the frames at either end
    // of the count.
    EXPECT_NEAR(frames, 18, 2) << "the shot lives its 0.3 s";
    EXPECT_EQ(countNamed("shot"), 0) << "gone at the end of its last frame";
    h->step(1);
    EXPECT_EQ(countNamed("shot"), 1) << "fired again in the first frame after";
}

TEST_F(MobTest, TheSensorFadesOutAfterTheTargetLeavesThenTheBoundaryGoesOff) {
    json m = mob();
    // Index 1 is the Tovrik.Mob component in the list that mob() builds.
    m["components"][1]["fields"]["boundary"] = {{"ref", "Mob/Boundary"}};
    m["children"].push_back(object("Boundary", {}, {component("ParticleEffect")}));
    // Starts inactive, so finding it active later shows that the mob switched it on.
    m["children"].back()["active"] = false;
    ASSERT_TRUE(load({m, mover("Man2Hero", {0, 0, 9}, true)}));
    // About 76 degrees from +z, well beyond the 45 degree firing limit at the moment it is placed.
    place("Man2Hero", {4, 0, 1});  // tracked, well off forward
    h->runFor(0.5);
    EXPECT_TRUE(obj("Mob/Boundary").activeSelf());
    place("Man2Hero", {0, 0, 9});
    h->step(2);
    EXPECT_TRUE(obj("Mob/Boundary").activeSelf()) << "still fading";
    h->runFor(1.0);
    // At or below zero rather than equal to it, so a last fade step that overshoots still passes.
    EXPECT_LE(sensor().a, 0);
    EXPECT_FALSE(obj("Mob/Boundary").activeSelf());
}

// Portals here are unit trigger boxes, each reaching 0.5 from its centre, and the tests set them
// far enough apart that a traveller touches one at a time.
class PortalTest : public PropsTest {
protected:
    // The effect's own burst range is 0 to 0, so a burst of 100 seen in a test must come from the
    // portal raising it. `link` is the name of the object to come out at, which may stand later in
    // the scene's list.
    json portal(const std::string& name, Vec3 p, const std::string& link) {
        return object(
            name, p,
            {component("BoxCollider", {{"size", {1, 1, 1}}, {"isTrigger", true}}),
             component("Tovrik.Potal", {{"linkSpot", {{"ref", link}}}, {"fx", {{"ref", name + "/Fx"}}}})},
            {object("Fx", {},
                    {component("ParticleEffect", {{"burstMin", 0}, {"burstMax", 0}, {"playOnStart", true}})})});
    }
    // The size of the latest burst, or -1 if there has been none, which keeps "never burst" apart
    // from a burst of 0.
    int lastBurst(const std::string& portal) {
        const auto& b = get<ParticleEffect>(portal + "/Fx").bursts();
        return b.empty() ? -1 : b.back();
    }
};

TEST_F(PortalTest, ATravellerIsCarriedOnceAndNotBouncedBackUntilItHasLeft) {
    ASSERT_TRUE(load({portal("A", {0, 0, 0}, "B"), portal("B", {10, 0, 0}, "A"), mover("Walker", {-3, 0, 0}, true)}));
    place("Walker", {0, 0, 0});
    // Half a second is about 30 frames, ample time for B to send the walker back if it were not
    // holding it.
    h->runFor(0.5);
    EXPECT_NEAR(distance(pos("Walker"), Vec3{10, 0, 0}), 0, 1e-4f) << "put at B, and kept there";
    EXPECT_EQ(lastBurst("A"), 100);
    EXPECT_EQ(get<ParticleEffect>("A/Fx").burstMax, 0) << "the traveller left A: its next burst is 0";
    EXPECT_EQ(lastBurst("B"), 100);
    EXPECT_TRUE(get<Tovrik::Potal>("B").holding());
    // Three units from B's centre, well clear of its box, so B sees the walker leave and drops its
    // hold. Without this step the return below would not carry it.
    place("Walker", {13, 0, 0});
    h->step(2);
    EXPECT_FALSE(get<Tovrik::Potal>("B").holding());
    place("Walker", {10, 0, 0});
    h->step(2);
    EXPECT_NEAR(distance(pos("Walker"), Vec3{0, 0, 0}), 0, 1e-4f) << "walked out and back in: sent back to A";
}

// A's near face is at z = 1.5, so a ball of radius 0.2 touches it with its centre at 1.3. At 3
// units a second that takes 0.43 s even from the gun's own position, within the 0.5 s run.
TEST_F(PortalTest, AProjectileIsCarriedLikeAnythingElse) {
    writeTemplate("t/ball", object("ball", {},
                                   {component("RigidBody", {{"useGravity", false}}),
                                    component("SphereCollider", {{"radius", 0.2}}),
                                    component("Tovrik.Bullet", {{"privateMove", true}, {"moveSpeed", 3}})}));
    ASSERT_TRUE(
        load({portal("A", {0, 0, 2}, "B"), portal("B", {10, 0, 0}, "A"),
              object("Gun", {0, 0, 0},
                     {component("Tovrik.Shooter", {{"projectile", {{"template", "t/ball"}}}, {"offfset", 0.5}})})}));
    ASSERT_TRUE(h->call("Gun", "Tovrik.Shooter", "ShootBT"));
    h->runFor(0.5);
    SceneObject* ball = h->scene().findByName("ball");
    ASSERT_NE(ball, nullptr);
    // The shot flies along z only, so an x near 10 can come only from the carry.
    EXPECT_GT(ball->transform().position().x, 9) << "the bullet flew up +z into A and came out at B";
}

TEST_F(PortalTest, APortalWhoseLinkHasNoPotalCarriesNothing) {
    // Post exists but has no components, so the link resolves to an object and only the partner
    // portal is lacking.
    ASSERT_TRUE(load({portal("A", {0, 0, 0}, "Post"), object("Post", {10, 0, 0}, json::array()),
                      mover("Walker", {-3, 0, 0}, true)}));
    place("Walker", {0, 0, 0});
    h->runFor(0.3);
    EXPECT_NEAR(distance(pos("Walker"), Vec3{}), 0, 1e-4f);
    EXPECT_EQ(lastBurst("A"), 100) << "it still bursts";
}

TEST(ArenaContent, ValidateNamesAPortalWithoutAPartnerOrAnEffect) {
    // The Fx child is always built; `fx` decides only whether the field refers to it, so C's
    // complaint is about the unset reference.
    auto portal = [](const std::string& name, const std::string& link, bool fx) {
        json fields = {{"linkSpot", {{"ref", link}}}};
        if (fx) fields["fx"] = {{"ref", name + "/Fx"}};
        return object(name, {}, {component("Tovrik.Potal", fields)}, {object("Fx", {}, {component("ParticleEffect")})});
    };
    const std::vector<std::string> messages =
        validateScene("Pairs", {portal("A", "B", true), portal("B", "C", true), portal("C", "Post", false),
                                object("Post", {}, json::array())});
    EXPECT_TRUE(mentions(messages, "\"B\" does not link back to \"A\"")) << testing::PrintToString(messages);
    EXPECT_TRUE(mentions(messages, "\"Post\" has no Tovrik.Potal")) << testing::PrintToString(messages);
    EXPECT_TRUE(mentions(messages, "expected the portal's burst effect")) << testing::PrintToString(messages);
    // A fails because B links to C, B because C links to Post, and C twice: Post is no portal, and
    // its effect is unset. The exact count also shows that nothing else is reported.
    EXPECT_EQ(messages.size(), 4u) << "A, B and C's links, C's effect: " << testing::PrintToString(messages);
}

}  // namespace
}  // namespace mh::test
