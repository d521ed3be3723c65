// How a wheel car lands, holds and rolls: a car shaped like the runner's
// (its hull's floor level with the tops of the wheels' travel) dropped,
// launched off a ramp, parked on a slope and let go.
#include <cmath>

#include "tests/physics/physics_fixture.h"

namespace mh::test {
namespace {

constexpr float kMph = 2.23693633f;

// A 1000 kg car whose wheels hang from 0.3 above its origin, 0.25 of travel.
std::string car(Vec3 at, Vec3 euler = {}, float engineDrag = 0) {
    std::string wheels;
    const char* names[] = {"FL", "FR", "RL", "RR"};
    const Vec3 spots[] = {{-0.85f, 0.3f, 1.25f}, {0.85f, 0.3f, 1.25f}, {-0.85f, 0.3f, -1.25f}, {0.85f, 0.3f, -1.25f}};
    for (int i = 0; i < 4; ++i) {
        wheels += std::string(i ? "," : "") + R"({"name": ")" + names[i] + R"(", "position": )" + vec(spots[i]).dump() +
                  R"(, "components": [{"type": "WheelCollider", "fields": {"radius": 0.35, "suspensionDistance": 0.25,
                     "spring": 35000, "damper": 4500, "mass": 20, "engineDrag": )" +
                  std::to_string(engineDrag) + "}}]}";
    }
    return R"({"name": "Car", "position": )" + vec(at).dump() + R"(, "rotation": )" + vec(euler).dump() + R"(, "components": [
        {"type": "RigidBody", "fields": {"mass": 1000, "angularDrag": 0.5, "centerOfMass": [0, 0.2, 0]}},
        {"type": "BoxCollider", "fields": {"center": [0, 0.65, 0], "size": [1.8, 0.7, 3.6]}}], "children": [)" +
           wheels + "]}";
}

class WheelFeelTest : public PhysicsSceneTest {
protected:
    void loadCar(const std::string& scenery, Vec3 at, Vec3 euler = {}, float engineDrag = 0) {
        ASSERT_TRUE(load(scenery + "," + car(at, euler, engineDrag)));
        for (const char* n : {"FL", "FR", "RL", "RR"}) wheels.push_back(get<WheelCollider>(std::string("Car/") + n));
        body = get<RigidBody>("Car");
    }
    bool allGrounded() const {
        for (WheelCollider* w : wheels)
            if (!w->isGrounded()) return false;
        return true;
    }
    // The car's roll: how far its right side tips out of the level.
    float roll() const { return std::fabs(std::asin(std::clamp(body->transform().right().y, -1.0f, 1.0f))) * kRad2Deg; }

    // Where the car rests on flat ground, from a scene of its own.
    float restHeight() {
        loadCar(ground(1000), {0, 0.5f, 0});
        h.step(150);
        const float rest = position("Car").y;
        wheels.clear();
        return rest;
    }

    std::vector<WheelCollider*> wheels;
    RigidBody* body = nullptr;
};

// A hard landing is soaked up by the springs and the bump stop: no wheel
// leaves the ground for long and the car is not thrown back up.
TEST_F(WheelFeelTest, ADroppedCarSettlesWithinASecondAndAHalfWithoutBouncing) {
    const float rest = restHeight();
    EXPECT_NEAR(rest, 0.23f, 0.02f);  // on the springs, the hull clear of the ground
    for (float drop : {5.0f, 20.0f}) {
        wheels.clear();
        loadCar(ground(1000), {0, rest + drop, 0});
        int steps = 0;
        while (!allGrounded() && steps < 500) {
            h.step(1);
            ++steps;
        }
        ASSERT_TRUE(allGrounded()) << "drop " << drop;
        float highest = -1e9f;
        for (int i = 0; i < 75; ++i) {  // 1.5 s
            h.step(1);
            highest = std::max(highest, position("Car").y);
        }
        EXPECT_LT(highest - rest, drop * 0.1f) << "drop " << drop;
        EXPECT_LT(body->velocity().length(), 0.05f) << "drop " << drop;
        EXPECT_NEAR(position("Car").y, rest, 0.02f) << "drop " << drop;
        EXPECT_TRUE(allGrounded()) << "drop " << drop;
    }
}

TEST_F(WheelFeelTest, NinetyMphOverAFifteenDegreeRampLandsOnItsWheels) {
    const std::string ramp = R"({"name": "Ramp", "position": [0, 0.4, 20], "rotation": [-15, 0, 0],
        "components": [{"type": "BoxCollider", "fields": {"size": [5, 0.3, 4]}}]})";
    const float rest = restHeight();
    loadCar(ground(1000) + "," + ramp, {0, rest, 0});
    h.step(1);
    body->setVelocity({0, 0, 90 / kMph});
    float worstRoll = 0;
    bool flew = false;
    for (int i = 0; i < 400; ++i) {  // 8 s: up, over, down and on
        h.step(1);
        flew = flew || position("Car").y > 3;
        if (flew) worstRoll = std::max(worstRoll, roll());
    }
    ASSERT_TRUE(flew) << "the ramp launches the car";
    EXPECT_LT(worstRoll, 30);
    EXPECT_TRUE(allGrounded());
    EXPECT_GT(body->transform().up().y, 0.95f) << "on its wheels";
}

TEST_F(WheelFeelTest, ABrakedCarHoldsOnATenDegreeSlope) {
    for (bool handbrake : {false, true}) {
        const float rest = restHeight();
        const std::string slope = R"({"name": "Slope", "position": [0, -0.5, 0], "rotation": [-10, 0, 0],
            "components": [{"type": "BoxCollider", "fields": {"size": [60, 1, 60]}}]})";
        loadCar(slope, {0, rest + 0.05f, 0}, {-10, 0, 0});
        for (WheelCollider* w : wheels) w->brakeTorque = handbrake ? 3.4e38f : 2000;
        h.step(100);  // settle on the springs
        ASSERT_TRUE(allGrounded());
        const Vec3 parked = position("Car");
        h.step(250);  // 5 s
        EXPECT_LT(distance(position("Car"), parked), 0.001f) << (handbrake ? "handbrake" : "brake");
    }
}

TEST_F(WheelFeelTest, AReleasedCarRollsToAStopOnFlatGround) {
    const float rest = restHeight();
    loadCar(ground(1000), {0, rest, 0}, {}, 250);
    h.step(1);
    body->setVelocity({0, 0, 11});
    int steps = 0;
    while (body->velocity().length() > 0.05f && steps < 400) {
        h.step(1);
        ++steps;
    }
    EXPECT_LE(steps * 0.02f, 6.0f);
    const float stoppedAt = position("Car").z;
    EXPECT_GT(stoppedAt, 10) << "it rolled, not skidded to a halt";
    h.step(50);
    EXPECT_NEAR(position("Car").z, stoppedAt, 0.01f) << "and stays";
}

// Rolling resistance alone is gentle: an engine-free wheel coasts a long way.
TEST_F(WheelFeelTest, WithoutEngineDragTheCarCoastsFarButSlows) {
    const float rest = restHeight();
    loadCar(ground(1000), {0, rest, 0});
    h.step(1);
    body->setVelocity({0, 0, 11});
    h.step(150);
    EXPECT_LT(body->velocity().z, 11);
    EXPECT_GT(body->velocity().z, 9);
}

}  // namespace
}  // namespace mh::test
