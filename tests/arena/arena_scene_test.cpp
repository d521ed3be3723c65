// The shipped arena as a player meets it: the sentries' shots come down on
// the hero and each hit costs a life; the last life loses, says why, stops
// the sentries, and "Try again" plays the arena again; Fire and Kick are
// seen and heard, and a kick knocks a crate away; the sentries' discs stay
// inside the walls.
#include <cmath>

#include "engine/fx/shape.h"
#include "engine/fx/sprite.h"
#include "games/arena/kick_strike.h"
#include "games/arena/mob.h"
#include "props/course_character.h"
#include "tests/props/props_fixture.h"

namespace mh::test {
namespace {

class ArenaSceneTest : public PropsTest {
protected:
    void SetUp() override {
        PropsTest::SetUp();
        loadArena();
    }
    void loadArena() {
        ASSERT_TRUE(h->loadScene("ArenaShooter"));
        h->step(1);
    }
    CourseCharacter& hero() { return get<CourseCharacter>("Man2Hero"); }
    void putHero(Vec3 at, float yaw = 0) {
        obj("Man2Hero").transform().setPosition(at);
        obj("Man2Hero").transform().setRotation(Quat::fromEuler(0, yaw, 0));
        h->step(1);
    }
    // Runs until the hero has lost `lives` lives, or `seconds` have gone.
    double untilLost(int lives, double seconds) {
        const int from = hero().livesLeft();
        double t = 0;
        for (; t < seconds && from - hero().livesLeft() < lives; t += h->frameTime()) h->step(1);
        return t;
    }
};

TEST_F(ArenaSceneTest, ASentrysShotComesDownOnAHeroStandingInItsWatchAndCostsALife) {
    // In front of Mob2 (2.3, 4.4, facing south) at 1.2 to 2.2 units, clear of the portals.
    for (const Vec3 at : {Vec3{2.3f, 0.5f, 3.2f}, Vec3{1.3f, 0.5f, 2.6f}, Vec3{0.6f, 0.5f, 3.0f}}) {
        newHarness();
        loadArena();
        const int lives = hero().livesLeft();
        putHero(at);
        const double t = untilLost(1, 3);
        EXPECT_EQ(hero().livesLeft(), lives - 1) << "standing at " << at.x << ", " << at.z;
        EXPECT_LT(t, 3) << at.x << ", " << at.z;
        EXPECT_EQ(text("Canvas/Lives/Text"), "Lives " + std::to_string(lives - 1));
    }
}

TEST_F(ArenaSceneTest, TheLastLifeLosesSayingWhyStopsTheSentriesAndTryAgainPlaysAgain) {
    const Vec3 spot{1.3f, 0.5f, 2.6f};
    putHero(spot);
    for (int i = 0; i < 600 && !active("Canvas/LevelRestart"); ++i) {
        // Back in the watch after each throw, as a player who stands and takes it.
        if (distance(pos("Man2Hero"), spot) > 0.3f) putHero(spot);
        h->step(1);
    }
    ASSERT_TRUE(active("Canvas/LevelRestart"));
    h->step(1);  // the panel's first frame: its sound
    EXPECT_EQ(hero().livesLeft(), 0);
    EXPECT_EQ(text("Canvas/LevelRestart/Reason"), "Out of lives: the sentries got you");
    EXPECT_FALSE(active("Canvas/EndPanel"));
    EXPECT_EQ(sounds("game_over"), 1);
    for (const char* mob : {"Mob1", "Mob2"}) EXPECT_FALSE(get<Tovrik::Mob>(mob).enabled()) << mob;
    ASSERT_TRUE(h->click("Canvas/LevelRestart/TryAgain"));
    h->runFor(0.3);
    const auto loads = h->engine().loads();
    ASSERT_GE(loads.size(), 2u);
    EXPECT_EQ(loads[loads.size() - 2], "ArenaShooter");
    EXPECT_EQ(loads.back(), "ArenaShooter") << "the same arena again";
    EXPECT_EQ(hero().livesLeft(), 3);
}

TEST_F(ArenaSceneTest, FireIsSeenAndHeard) {
    ASSERT_TRUE(h->click("Canvas/FireButton"));
    h->step(1);
    EXPECT_EQ(countNamed("bolt"), 1);
    EXPECT_EQ(sounds("player_shot"), 1);
}

TEST_F(ArenaSceneTest, KickSwingsTheFootSoundsAndKnocksACrateAway) {
    // Facing east (+x), 1.2 units west of Crate01.
    const Vec3 crate = pos("Crates/Crate01");
    putHero(crate - Vec3{1.2f, 0, 0}, 90);
    EXPECT_FALSE(active("Man2Hero/Foot"));
    ASSERT_TRUE(h->click("Canvas/KickButton"));
    h->step(3);
    EXPECT_TRUE(active("Man2Hero/Foot")) << "the foot shows while the kick plays";
    EXPECT_EQ(sounds("box"), 1);
    EXPECT_EQ(get<Tovrik::KickStrike>("Man2Hero").knocked(), 1);
    h->runFor(0.6);
    EXPECT_FALSE(active("Man2Hero/Foot")) << "and goes when it has played";
    EXPECT_GT(pos("Crates/Crate01").x - crate.x, 0.5f) << "knocked away east";
}

TEST_F(ArenaSceneTest, EachSentrysDiscAndSensorStayInsideTheWalls) {
    // The walls' inner faces.
    const float west = pos("Walls/WallW").x + 0.3f, east = pos("Walls/WallE").x - 0.3f;
    const float south = pos("Walls/WallS").z + 0.3f, north = pos("Walls/WallN").z - 0.3f;
    for (const char* mob : {"Mob1", "Mob2"}) {
        const std::string m = mob;
        const Vec3 at = pos(m);
        const float disc = get<Shape>(m + "/Boundary").size.x / 2;
        EXPECT_NEAR(get<SphereCollider>(m).radius, disc, 1e-4f) << "the disc shows the watch, " << m;
        EXPECT_GE(at.x - disc, west) << m;
        EXPECT_LE(at.x + disc, east) << m;
        EXPECT_GE(at.z - disc, south) << m;
        EXPECT_LE(at.z + disc, north) << m;
        // The sensor turns with the sentry: its far corners stay inside the disc.
        const Sprite& sensor = get<Sprite>(m + "/Sensor");
        const float far = obj(m + "/Sensor").transform().localPosition().z + sensor.size.y / 2;
        EXPECT_LE(std::hypot(sensor.size.x / 2, far), disc + 0.5f) << m;
    }
}

}  // namespace
}  // namespace mh::test
