// The vehicle controller's speed cap and its brakes, through Move as the
// user control calls it once per physics step.
#include <limits>

#include "engine/physics/physics.h"
#include "tests/runner/runner_fixture.h"

namespace mh::test {
namespace {

class CarControllerTest : public RunnerTest {
protected:
    void SetUp() override {
        RunnerTest::SetUp();
        ASSERT_TRUE(load(carJson("Car", {0, 10, 0})));
        car = &get<CarController>("Car");
        body = &get<RigidBody>("Car");
        for (const char* w : {"Car/WFL", "Car/WFR", "Car/WRL", "Car/WRR"}) wheels.push_back(&get<WheelCollider>(w));
    }
    void moveTimes(int n, float v, float handbrake = 0) {
        for (int i = 0; i < n; ++i) car->Move(0, v, v, handbrake);
    }
    void setSpeedMph(float mph, Vec3 direction = Vec3::forward()) {
        body->setVelocity(direction.normalized() * (mph / CarController::kMph));
    }
    CarController* car = nullptr;
    RigidBody* body = nullptr;
    std::vector<WheelCollider*> wheels;
};

TEST_F(CarControllerTest, CapStartsAtTheCarsMaximumFallsWhileReleasedAndClimbsBackByTwoAStep) {
    EXPECT_FLOAT_EQ(CarController::m_Topspeed, 30);
    moveTimes(1, 1);
    EXPECT_FLOAT_EQ(CarController::m_Topspeed, 30) << "every wheel's test fails at the maximum";
    moveTimes(10, 0);
    EXPECT_NEAR(CarController::m_Topspeed, 26, 1e-4);
    moveTimes(1, 1);
    EXPECT_NEAR(CarController::m_Topspeed, 28, 1e-4);
    moveTimes(1, 1);
    EXPECT_NEAR(CarController::m_Topspeed, 30, 1e-4);
    moveTimes(1, 0.5f);
    EXPECT_NEAR(CarController::m_Topspeed, 30, 1e-4) << "a partly pressed accelerator holds the cap";
}

TEST_F(CarControllerTest, EachWheelTestsTheCapBeforeMovingIt) {
    struct Case {
        float cap, accel, expected;
    } cases[] = {
        {29.8f, 1, 30.3f},    // the first wheel lifts it past the maximum; the rest leave it
        {0.05f, 0, -0.05f},   // the first wheel takes it below zero; the rest leave it
        {-0.05f, 0, -0.05f},  // and there it stays
    };
    for (const Case& c : cases) {
        CarController::m_Topspeed = c.cap;
        car->Move(0, c.accel, c.accel, 0);
        EXPECT_NEAR(CarController::m_Topspeed, c.expected, 1e-5) << "cap " << c.cap << " accel " << c.accel;
    }
}

TEST_F(CarControllerTest, VelocityAboveTheCapIsScaledToItInTheSameDirection) {
    const Vec3 direction = Vec3{3, 0, 4}.normalized();  // 37 degrees off the heading: the footbrake branch
    setSpeedMph(35, direction);
    car->Move(0, 0.5f, 0.5f, 0);
    const Vec3 v = body->velocity();
    EXPECT_NEAR(v.length(), 30 / CarController::kMph, 1e-4);
    EXPECT_NEAR(dot(v.normalized(), direction), 1, 1e-6);
}

// The cap is a speed over the ground: the fall is gravity's, whatever the cap.
TEST_F(CarControllerTest, TheCapLimitsTheLevelSpeedAndLeavesTheFallAlone) {
    body->setVelocity({0, -20, 20});  // about 45 mph down and 45 mph along, cap 30
    car->Move(0, 0.5f, 0.5f, 0);
    EXPECT_NEAR(body->velocity().z, 30 / CarController::kMph, 1e-4);
    EXPECT_EQ(body->velocity().y, -20);
}

TEST_F(CarControllerTest, AReleasedCarInTheAirFallsAtGravitysRate) {
    body->useGravity = true;
    body->setVelocity({});
    CarController::m_Topspeed = 0.05f;  // run down by a long release
    h->setFrameTime(0.02f);  // one physics step a frame, one drive step each
    for (int i = 0; i < 50; ++i) {  // 1 s
        car->Move(0, 0, 0, 0);
        h->step(1);
    }
    EXPECT_NEAR(body->velocity().y, -9.81f, 0.6f);  // gravity, and a little downforce
    EXPECT_LT(obj("Car").transform().position().y, 10 - 4.5f);  // about 4.9 m in the second
}

TEST_F(CarControllerTest, AnyHandbrakeLocksAllFourWheelsAndReleasingClearsThemOnce) {
    moveTimes(1, 0, 0.2f);
    for (WheelCollider* w : wheels) EXPECT_EQ(w->brakeTorque, std::numeric_limits<float>::max());
    moveTimes(1, 0, 0);
    for (WheelCollider* w : wheels) EXPECT_EQ(w->brakeTorque, 0);
    wheels[2]->brakeTorque = 5;  // set by someone else after the release
    moveTimes(1, 0, 0);
    EXPECT_EQ(wheels[2]->brakeTorque, 5) << "the handbrake clears its torque once, not every step";
}

TEST_F(CarControllerTest, NegativeVerticalBrakesWhenFastAndReversesWhenSlow) {
    // At 12 mph heading forward: the footbrake on every wheel; the cap only
    // falls (accelerator up).
    CarController::m_Topspeed = 20;
    setSpeedMph(12);
    car->Move(0, -0.5f, -0.5f, 0);
    for (WheelCollider* w : wheels) {
        EXPECT_FLOAT_EQ(w->brakeTorque, 1000 * 0.5f);
        EXPECT_FLOAT_EQ(w->motorTorque, 0);
    }
    EXPECT_NEAR(CarController::m_Topspeed, 19.6f, 1e-4);

    // At 5 mph: no brake, reverse torque, and per wheel +0.5 then -0.1.
    setSpeedMph(5);
    car->Move(0, -0.5f, -0.5f, 0);
    for (WheelCollider* w : wheels) {
        EXPECT_FLOAT_EQ(w->brakeTorque, 0);
        EXPECT_FLOAT_EQ(w->motorTorque, -300 * 0.5f);
    }
    EXPECT_NEAR(CarController::m_Topspeed, 19.6f + 4 * 0.4f, 1e-4);
    EXPECT_FLOAT_EQ(car->BrakeInput, 0.5f);
    EXPECT_FLOAT_EQ(car->AccelInput, 0);
}

int speedEvents = 0;
void countSpeed() {
    ++speedEvents;
}

TEST_F(CarControllerTest, EveryDriveStepRaisesOnSpeedAndAZeroCapLeavesGearAndRevsUsable) {
    speedEvents = 0;
    CarController::OnSpeed.subscribe(&countSpeed);
    moveTimes(3, 1);
    EXPECT_EQ(speedEvents, 3);
    CarController::m_Topspeed = 0;  // a half-pressed accelerator holds it there
    setSpeedMph(5);
    moveTimes(3, 0.5f);
    EXPECT_TRUE(std::isfinite(car->Revs));
    EXPECT_GE(car->gear(), 0);
    EXPECT_LT(car->gear(), CarController::NoOfGears);
}

TEST_F(CarControllerTest, MobileUserControlDrivesFromTheVirtualVerticalAxisEveryPhysicsStep) {
    ASSERT_TRUE(load(carJson("Car", {0, 10, 0}, R"(, {"type": "CarUserControl", "fields": {"inputType": "Mobile"}})")));
    CarController::m_Topspeed = 20;
    Input::setVirtualAxis("Vertical", 1);
    h->step(6);  // five physics steps in six frames
    EXPECT_NEAR(CarController::m_Topspeed, 30, 1e-4);
    Input::setVirtualAxis("Vertical", 0);
    h->step(6);
    EXPECT_NEAR(CarController::m_Topspeed, 28, 1e-4);
}

}  // namespace
}  // namespace mh::test
