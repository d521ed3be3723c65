// The player's ship, the enemy's gun and its swerves, through the joystick,
// "Fire1" and the clock.
#include "games/shooter/done_evasive_maneuver.h"

#include <cmath>
#include <vector>

#include "engine/physics/physics.h"
#include "tests/shooter/shooter_fixture.h"

namespace mh::test {
namespace {

// Runs small JSON scenes through the harness and checks what the ship, an enemy and a gun did
// after a given time. Input is pushed as joystick, pointer or key events, the clock is stepped,
// and the results are read back from transforms, rigid bodies and the number of bolts in the
// scene. The bolt template has to be written before a scene that refers to it is loaded. A bolt
// here is a bare named object with no mover or collider, so it stays where it was spawned and a
// count can be compared with an earlier one.
const std::string kBolt = R"({"name": "bolt"})";

// The ship on a field of x in [-4, 4] at z = 1, with two muzzles and the stick.
std::string shipJson(float fireRate = 0.25f) {
    // The sound manager comes first because the ship's scene shares its clip name "button". Equal
    // zMin and zMax pin the ship to z = 1, and the fire rate is spliced in as plain decimal text,
    // 0.25 becoming 0.250000.
    return shooterSoundManagerJson() + R"(,
    {"name": "Player", "tag": "Player", "position": [0, 0, 1], "components": [
        {"type": "RigidBody", "fields": {"useGravity": false}},
        {"type": "BoxCollider", "fields": {"isTrigger": true}},
        {"type": "AudioSource", "fields": {"clip": {"clip": "button"}}},
        {"type": "Done_PlayerController", "fields": {"speed": 10, "tilt": 4,
            "boundary": {"xMin": -4, "xMax": 4, "zMin": 1, "zMax": 1},
            "joystickPlayer": {"ref": "Canvas/Stick"}, "shot": {"template": "t/bolt"},
            "shotSpawn": [{"ref": "Player/Left"}, {"ref": "Player/Right"}], "fireRate": )" +
           std::to_string(fireRate) + R"(}}],
     "children": [{"name": "Left", "position": [-0.5, 0, 0.6]}, {"name": "Right", "position": [0.5, 0, 0.6]}]},
    {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "Stick", "tag": "Joystick", "components": [{"type": "UiRect"}, {"type": "Joystick"}]}]})";
}

class ShipTest : public ShooterTest {
protected:
    void SetUp() override {
        // The base set-up makes the folder that the template is written into, so it has to run
        // first.
        ShooterTest::SetUp();
        writeTemplate("t/bolt", kBolt);
    }
    void stick(float x) {
        Input::pushJoystick({x, 0});
        h->step(1);
    }
    float x() { return obj("Player").transform().position().x; }
    // Euler angles read as 0 to 360, so a roll to the negative side is brought back below zero:
    // 340 becomes -20 and can be compared with -tilt x velocity directly.
    float roll() {
        float r = obj("Player").transform().eulerAngles().z;
        return r > 180 ? r - 360 : r;
    }
    float vx() { return get<RigidBody>("Player").velocity().x; }
};

TEST_F(ShipTest, TheStickSteersSidewaysOnlyAndCentredStopsTheShipAtOnceLevel) {
    ASSERT_TRUE(load(shipJson()));
    // One push holds until the next one. Half a stick at speed 10 is 5 units per second, so 0.5 s
    // covers about 2.5 units, give or take a few physics steps of 0.1.
    Input::pushJoystick({0.5f, 1});  // the vertical value does nothing
    h->runFor(0.5);
    EXPECT_NEAR(vx(), 5, 1e-3);
    EXPECT_NEAR(roll(), -4 * 5, 1e-2) << "a roll of -tilt x velocity";
    EXPECT_NEAR(obj("Player").transform().position().z, 1, 1e-4);
    EXPECT_NEAR(x(), 2.5f, 0.15f);
    stick(0);
    // A short run lets a physics step take in the centred stick before the position is sampled;
    // sampled earlier, the ship could still be moving and the exact comparison below would fail.
    h->runFor(0.05);
    const float stopped = x();
    h->runFor(0.5);
    EXPECT_EQ(vx(), 0.0f);
    EXPECT_EQ(x(), stopped) << "no drift";
    EXPECT_NEAR(roll(), 0, 1e-3);
}

TEST_F(ShipTest, PushedAgainstTheEdgeTheShipStaysThereStillRollingWithItsVelocity) {
    ASSERT_TRUE(load(shipJson()));
    Input::pushJoystick({1, 0});
    // At 10 units per second the edge at 4 is reached after 0.4 s, so a full second leaves the
    // ship pressed against it.
    h->runFor(1);
    for (int frame = 0; frame < 60; ++frame) {
        h->step(1);
        // Clamped before each step moves it: never more than one step past the edge.
        ASSERT_GE(x(), 4.0f);
        // One 0.02 s step at speed 10 adds 0.2, so the furthest allowed x is 4.2 plus rounding.
        ASSERT_LE(x(), 4.0f + 10 * 0.02f + 1e-3f);
        ASSERT_NEAR(roll(), -40, 1e-2);
    }
    Input::pushJoystick({-1, 0});
    // Crossing from 4 to -4 takes 0.8 s, so two seconds again end at the edge, now with the roll
    // reversed.
    h->runFor(2);
    EXPECT_LE(x(), -4.0f + 1e-3f);
    EXPECT_GE(x(), -4.0f - 0.2f - 1e-3f);
    EXPECT_NEAR(roll(), 40, 1e-2);
}

TEST_F(ShipTest, HoldingFire1FiresAtMostOneVolleyPerFireRateOneBoltPerMuzzle) {
    ASSERT_TRUE(load(shipJson(0.25f)));
    Input::pushPointerDown(Input::screenSize() * 0.5f);
    std::vector<double> volleys;
    int bolts = 0;
    // Stepping a single frame at a time dates each volley by the frame in which the bolt count
    // grows.
    while (now() < 2.0) {
        h->step(1);
        const int n = count("bolt");
        if (n > bolts) {
            EXPECT_EQ(n - bolts, 2) << "one bolt per muzzle";
            volleys.push_back(now());
        }
        bolts = n;
    }
    // Two seconds hold eight gaps of 0.25 s, so nine volleys at most. Shots fall on frames, which
    // can stretch each gap, hence the looser lower limit of seven.
    ASSERT_GE(volleys.size(), 7u);
    EXPECT_LE(volleys.size(), 9u);
    for (std::size_t i = 1; i < volleys.size(); ++i) EXPECT_GT(volleys[i] - volleys[i - 1], 0.25 - 1e-6) << i;
    std::vector<float> xs;
    // The stick was never touched, so the ship is still at x = 0 and the first two bolts show the
    // muzzle offsets of -0.5 and 0.5.
    for (SceneObject* b : named("bolt")) xs.push_back(b->transform().position().x);
    EXPECT_NEAR(xs[0], -0.5f, 1e-4) << "at the muzzles, in their order";
    EXPECT_NEAR(xs[1], 0.5f, 1e-4);
    const auto heard = sounds();
    EXPECT_EQ(static_cast<std::size_t>(std::count(heard.begin(), heard.end(), "button")), volleys.size())
        << "the ship's own sound once per volley";
    Input::pushPointerUp();
    // One second is four fire rates, long enough for a trigger that was still held to show itself.
    h->runFor(1);
    EXPECT_EQ(count("bolt"), bolts) << "nothing fires once it is let go";
    Input::pushKeyDown("Space");  // the desktop's fire key
    // 0.1 s is shorter than the fire rate, so the held key can add one volley of two bolts and no
    // second one.
    h->runFor(0.1);
    EXPECT_EQ(count("bolt"), bolts + 2);
}

// An enemy on the centre line or either side, swerving soon after it starts.
std::string enemyJson(const std::string& name, float x0) {
    // Equal ends in each wait and time pair take the spread out of the timing: the swerve runs
    // from about 0.1 s to 1.1 s and the next is not due until about 6.1 s. The size of the swerve
    // still varies.
    return R"({"name": ")" + name + R"(", "tag": "Enemy", "position": [)" + std::to_string(x0) + R"(, 0, 5],
      "components": [{"type": "RigidBody", "fields": {"useGravity": false}},
        {"type": "Done_Mover", "fields": {"speed": -1}},
        {"type": "Done_EvasiveManeuver", "fields": {"boundary": {"xMin": -6, "xMax": 6, "zMin": -20, "zMax": 20},
          "tilt": 10, "dodge": 3, "smoothing": 5, "startWait": [0.1, 0.1], "maneuverTime": [1, 1],
          "maneuverWait": [5, 5]}}]})";
}

TEST_F(ShipTest, AnEnemySwervesTowardsTheMiddleAndOneOnTheCentreLineGoesToMinusX) {
    ASSERT_TRUE(load(enemyJson("Centre", 0) + "," + enemyJson("Right", 2) + "," + enemyJson("Left", -2)));
    // This leaves roughly 0.2 s of swerving, enough for the sideways speed to reach 5 x 0.2 = 1 at
    // most.
    h->runFor(0.3);
    struct Case {
        const char* name;
        float sign;
    } cases[] = {{"Centre", -1}, {"Right", -1}, {"Left", 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto& steer = get<Done_EvasiveManeuver>(c.name);
        // The size is random between 1 and the dodge of 3, so only its range is checked, and its
        // sign separately.
        EXPECT_GE(std::fabs(steer.target()), 1.0f);
        EXPECT_LE(std::fabs(steer.target()), 3.0f);
        EXPECT_EQ(std::copysign(1.0f, steer.target()), c.sign);
        const Vec3 v = get<RigidBody>(c.name).velocity();
        EXPECT_EQ(std::copysign(1.0f, v.x), c.sign) << "the sideways speed follows the target";
        EXPECT_LE(std::fabs(v.x), 5 * 0.2f + 1e-3f) << "by at most smoothing x time";
        EXPECT_NEAR(v.z, -1, 1e-4) << "the forward speed of its start, kept";
        // The angle is made signed as in roll(): with v.x = 1 the enemy rolls to -10, which reads
        // as 350.
        EXPECT_NEAR(obj(c.name).transform().eulerAngles().z > 180 ? obj(c.name).transform().eulerAngles().z - 360
                                                                  : obj(c.name).transform().eulerAngles().z,
                    -10 * v.x, 0.05);
    }
    // At about 2.3 s the one-second swerve has ended and the five-second wait has not, so the
    // target must be zero.
    h->runFor(2);  // the swerve is over: back to straight ahead
    EXPECT_EQ(get<Done_EvasiveManeuver>("Centre").target(), 0.0f);
    EXPECT_NEAR(get<RigidBody>("Centre").velocity().x, 0, 1e-4);
    // A move is limited to the step and never overshoots: from 0 towards -2 by 0.1 gives -0.1,
    // while -1.95 is only 0.05 away and lands exactly on -2. The last two rows do the same on the
    // way back to zero.
    struct Step {
        float current, target, step, expected;
    } steps[] = {{0, -2, 0.1f, -0.1f}, {-1.95f, -2, 0.1f, -2}, {1, 0, 0.5f, 0.5f}, {0.2f, 0, 0.5f, 0}};
    for (const Step& s : steps)
        EXPECT_FLOAT_EQ(Done_EvasiveManeuver::approach(s.current, s.target, s.step), s.expected)
            << s.current << " -> " << s.target;
}

TEST_F(ShipTest, AnEnemyGunFiresAfterItsDelayThenEveryFireRate) {
    ASSERT_TRUE(load(shooterSoundManagerJson() + R"(,
        {"name": "Gun", "components": [{"type": "AudioSource", "fields": {"clip": {"clip": "button"}}},
          {"type": "Done_WeaponController", "fields": {"shot": {"template": "t/bolt"},
            "shotSpawn": [{"ref": "Gun/Muzzle"}], "fireRate": 0.5, "delay": 1}}],
         "children": [{"name": "Muzzle", "position": [0, 0, -1], "rotation": [0, 180, 0]}]})"));
    // With a delay of 1 and a rate of 0.5 the shots are due at 1.0, 1.5 and 2.0 s. The runs stop
    // near 0.95, 1.05 and 2.05 s, to either side of a shot.
    h->runFor(0.95);
    EXPECT_EQ(count("bolt"), 0);
    h->runFor(0.1);
    EXPECT_EQ(count("bolt"), 1);
    EXPECT_NEAR(named("bolt")[0]->transform().eulerAngles().y, 180, 1e-3) << "with the muzzle's rotation";
    h->runFor(1.0);
    EXPECT_EQ(count("bolt"), 3);
    // The three bolts still counted afterwards show that they outlive the gun; two more seconds
    // would have brought about four more shots.
    destroy(&obj("Gun"));
    h->runFor(2);
    EXPECT_EQ(count("bolt"), 3) << "no gun, no more bolts";
}

}  // namespace
}  // namespace mh::test
