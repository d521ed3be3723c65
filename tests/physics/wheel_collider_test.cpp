/*
 * Drives a four-wheeled car over flat ground and checks its suspension, drive, brakes, steering
 * and free-spinning wheels. SetUp builds the car and lets it settle, so each test starts from rest
 * on the springs. The tests then set torques through drive, step the scene and read the body's
 * motion or the wheels' own reports. The limits on speed and distance are loose, as they ask for
 * the right behaviour rather than an exact figure.
 */
#include <cmath>

#include "tests/physics/physics_fixture.h"

namespace mh::test {
namespace {

// A 1200 kg car, its body 1 m up, on four wheels at its corners.
std::string car(Vec3 at = {0, 1, 0}) {
    std::string wheels;
    const char* names[] = {"FL", "FR", "RL", "RR"};
    // Relative to the car and in the order of names: the front pair, at positive z, comes first.
    // SetUp collects the wheels in this same order, and drive relies on it to steer the first two.
    const Vec3 spots[] = {{-0.8f, -0.3f, 1.3f}, {0.8f, -0.3f, 1.3f}, {-0.8f, -0.3f, -1.3f}, {0.8f, -0.3f, -1.3f}};
    for (int i = 0; i < 4; ++i) {
        if (i) wheels += ",";
        wheels += R"({"name": ")" + std::string(names[i]) + R"(", "position": )" + vec(spots[i]).dump() +
                  R"(, "components": [{"type": "WheelCollider", "fields": {"radius": 0.35, "suspensionDistance": 0.3,
                     "spring": 35000, "damper": 4500, "mass": 20}}]})";
    }
    return R"({"name": "Car", "position": )" + vec(at).dump() + R"(, "components": [
        {"type": "RigidBody", "fields": {"mass": 1200, "centerOfMass": [0, -0.3, 0]}},
        {"type": "BoxCollider", "fields": {"size": [1.8, 0.5, 4]}}], "children": [)" + wheels + "]}";
}

class WheelColliderTest : public PhysicsSceneTest {
protected:
    void SetUp() override {
        PhysicsSceneTest::SetUp();
        ASSERT_TRUE(load(ground(1000) + "," + car()));
        h.step(50);  // settle on the springs
        for (const char* n : {"FL", "FR", "RL", "RR"}) wheels.push_back(get<WheelCollider>(std::string("Car/") + n));
        body = get<RigidBody>("Car");
    }
    // Works on all four wheels, but steers only the front pair. The values stay on the wheels
    // until the next call, which replaces all three, so leaving out steer straightens them.
    void drive(float motor, float brake, float steer = 0) {
        for (WheelCollider* w : wheels) {
            w->motorTorque = motor;
            w->brakeTorque = brake;
        }
        wheels[0]->steerAngle = wheels[1]->steerAngle = steer;
    }
    float speed() const { return body->velocity().length(); }

    // These point at components of the scene loaded in SetUp; the fixture does not own them.
    std::vector<WheelCollider*> wheels;
    RigidBody* body = nullptr;
};

TEST_F(WheelColliderTest, RestsOnItsSpringsWithTheGroundUnderEveryWheel) {
    EXPECT_LT(speed(), 0.05f);
    for (WheelCollider* w : wheels) {
        WheelHit hit;
        ASSERT_TRUE(w->getGroundHit(hit));
        // The wheels sit beneath the hull, so this also shows that they do not take the car's own
        // box for ground.
        EXPECT_EQ(hit.collider, get<BoxCollider>("Ground"));
        EXPECT_NEAR(hit.normal.y, 1, 1e-3f);
        // A quarter of the weight is 1200 * 9.81 / 4 = 2943.
        EXPECT_NEAR(hit.force, 1200 * 9.81f / 4, 300);
        Vec3 at;
        Quat turn;
        w->getWorldPose(at, turn);
        EXPECT_NEAR(at.y, 0.35f, 0.02f);  // the wheel's centre, one radius above the ground
    }
    // The hull reaches 0.25 below the car's centre, so its underside is more than 0.25 up.
    EXPECT_GT(position("Car").y, 0.5f);   // the hull stays clear of the ground
}

TEST_F(WheelColliderTest, AcceleratesAlongItsHeadingAndHoldsTheLine) {
    drive(400, 0);
    h.step(150);  // 3 s
    EXPECT_GT(body->velocity().z, 4);
    EXPECT_GT(position("Car").z, 5);
    EXPECT_NEAR(position("Car").x, 0, 0.05f);
    EXPECT_LT(angle(body->transform().forward(), Vec3::forward()), 0.5f);
    EXPECT_GT(wheels[0]->rpm(), 0);
    // The wheels spin with the road: the pose turns about the axle.
    Vec3 at;
    Quat a, b;
    wheels[0]->getWorldPose(at, a);
    h.step(1);
    wheels[0]->getWorldPose(at, b);
    // At 4 units a second a wheel of radius 0.35 turns about 0.23 radians, or 13 degrees, in one
    // step.
    EXPECT_GT(angle(a, b), 1);
}

TEST_F(WheelColliderTest, BrakesToAStopAndStays) {
    drive(400, 0);
    h.step(150);
    // Without this, a car that never moved would pass the braking checks.
    ASSERT_GT(speed(), 4);
    drive(0, 2000);
    h.step(150);
    EXPECT_LT(speed(), 0.05f);
    const float stoppedAt = position("Car").z;
    // Two more seconds under the brakes show that the car does not creep.
    h.step(100);
    EXPECT_NEAR(position("Car").z, stoppedAt, 0.02f);
}

TEST_F(WheelColliderTest, TurnsRightWithAPositiveSteerAngle) {
    drive(300, 0, 20);
    h.step(200);
    EXPECT_GT(position("Car").x, 1);
    const float yaw = body->transform().eulerAngles().y;
    EXPECT_GT(yaw, 20);
    // A left turn would read as a negative yaw or one above 180, outside both limits.
    EXPECT_LT(yaw, 180);
    EXPECT_LT(angle(body->transform().up(), Vec3::up()), 10);  // did not roll over
    Vec3 at;
    Quat pose;
    wheels[0]->getWorldPose(at, pose);
    // Compares the axle directions and not the whole rotations, because rolling turns the wheel
    // about that axle and leaves its direction unchanged.
    EXPECT_NEAR(angle(pose * Vec3::right(), body->transform().rotation() * Quat::angleAxis(20, Vec3::up()) * Vec3::right()),
                0, 1);
}

TEST_F(WheelColliderTest, ALiftedWheelIsNotGroundedAndSpinsUnderTorque) {
    body->isKinematic = true;
    body->setPosition({0, 5, 0});
    h.step(1);
    body->isKinematic = false;
    // With gravity off the car hovers at y = 5, well out of the wheels' reach of the ground.
    body->useGravity = false;
    drive(50, 0);
    h.step(10);
    WheelHit hit;
    EXPECT_FALSE(wheels[0]->getGroundHit(hit));
    // With no road to grip, even a small torque spins the wheel up within 0.2 s.
    EXPECT_GT(wheels[0]->rpm(), 10);
}

}  // namespace
}  // namespace mh::test
