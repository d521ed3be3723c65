// The cars' engine sound: where the pitch settles, by car and speed.
#include "engine/audio/audio.h"
#include "engine/physics/physics.h"
#include "games/runner/car_script_cgcs.h"
#include "games/runner/car_script_cgcs_hummer.h"
#include "games/runner/runner_engine_sound.h"
#include "tests/runner/runner_fixture.h"

namespace mh::test {
namespace {

// Floats a wheel-less car at a chosen speed and checks the gear and the engine pitch after enough
// time for the pitch to settle. car() builds the scene for either car script, and pitch() reads
// the audio source the script drives. The joystick tests cut one field from that JSON before
// loading it. The last test uses the same car as the target of the following camera.
class WheelCarTest : public RunnerTest {
protected:
    // A body floating with no wheels: only the test sets its speed.
    std::string car(const std::string& type, const std::string& fields = {}) {
        // Returns the car and a canvas with a stick as an object list, so a test can append
        // further objects after a comma. Extra fields must begin with a comma too, as they follow
        // wheelCollider.
        return R"({"name": "Car", "tag": "Player", "components": [
            {"type": "RigidBody", "fields": {"useGravity": false}},
            {"type": "AudioSource", "fields": {"clip": {"clip": "motor"}, "loop": true}},
            {"type": ")" +
               type +
               R"(", "fields": {"highAccel": {"ref": "Car"}, "rb": {"ref": "Car"}, "wheelMesh": [], "wheelCollider": [])" +
               fields + R"(}}]},
            {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
                {"name": "Stick", "tag": "Joystick", "components": [{"type": "UiRect"}, {"type": "Joystick"}]}]})";
    }
    float pitch() { return get<AudioSource>("Car").pitch; }
};

TEST_F(WheelCarTest, JoystickCarPitchSettlesAtHalfAtRestAndAtOneAndAHalfWhenMoving) {
    std::string cgcs = car("CarScriptCgcs");
    // The joystick car is loaded without rb. The 21 characters are the field and its comma, and
    // the space left behind means nothing in JSON. If the text in car() changes, find fails and
    // replace throws.
    cgcs.replace(cgcs.find(R"("rb": {"ref": "Car"}, )"), 21, "");
    ASSERT_TRUE(load(cgcs));
    h->runFor(5);
    EXPECT_NEAR(pitch(), 0.5f, 1e-3);
    EXPECT_EQ(get<CarScriptCgcs>("Car").gear(), 1) << "this car's gear never follows the speed";
    Input::setJoystick({0.001f, 0});  // off centre: no brake and no drag, so the speed holds
    get<RigidBody>("Car").setVelocity({0, 0, 2});
    h->runFor(5);
    EXPECT_NEAR(pitch(), 1.5f, 1e-3);
    EXPECT_EQ(get<RigidBody>("Car").drag, 0);
    Input::setJoystick({0, 0});
    // The brake is applied by the running script, so frames must pass before drag is read.
    h->step(2);
    EXPECT_EQ(get<RigidBody>("Car").drag, 2) << "a centred stick brakes with drag";
}

TEST_F(WheelCarTest, JoystickCarGearZeroInTheSceneBecomesOneInTheFirstFrame) {
    std::string cgcs = car("CarScriptCgcs", R"(, "currentGear": 0)");
    cgcs.replace(cgcs.find(R"("rb": {"ref": "Car"}, )"), 21, "");
    ASSERT_TRUE(load(cgcs));
    EXPECT_EQ(get<CarScriptCgcs>("Car").gear(), 1);
}

TEST_F(WheelCarTest, KeyboardCarDropsToGearZeroAtRestAndItsPitchSettlesAtAQuarter) {
    ASSERT_TRUE(load(car("CarScriptCgcsHummer")));
    // Read straight after loading: the drop to 0 has already happened by then, before any further
    // frame.
    EXPECT_EQ(get<CarScriptCgcsHummer>("Car").gear(), 0);
    h->runFor(5);
    EXPECT_NEAR(pitch(), 0.25f, 1e-3);
}

TEST_F(WheelCarTest, KeyboardCarStaysInTopGearAboveFullSpeed) {
    ASSERT_TRUE(load(car("CarScriptCgcsHummer", R"(, "currentGear": 4)")));
    // Going beyond the top speed must neither push the gear past 4 nor drop it.
    get<RigidBody>("Car").setVelocity({0, 0, 100});  // 300 against a maxSpeed of 200
    h->runFor(3);
    EXPECT_EQ(get<CarScriptCgcsHummer>("Car").gear(), 4);
    EXPECT_NEAR(pitch(), 1.5f, 1e-3);
}

// The runner's car is heard while it drives: the loop climbs through the
// gears with the speed and grows louder with the revs; at rest it idles low.
TEST_F(WheelCarTest, RunnerEngineFollowsTheSpeedThroughTheGears) {
    struct Case {
        float speed;  // body speed; × 3 against a maxSpeed of 40
        int gear;
        float pitch, volume;
    } cases[] = {
        {0, 0, 0.5f, 0.3f},           // lowPitch 2 × a quarter
        {20.0f / 3, 2, 1.2f, 0.58f},  // s = 0.5: halfway up gear 2, rpm 0.7
        {20, 4, 1.5f, 0.7f},          // past the top: the last gear at full revs
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.speed);
        newHarness();
        ASSERT_TRUE(load(R"({"name": "Car", "components": [
            {"type": "RigidBody", "fields": {"useGravity": false}},
            {"type": "AudioSource", "fields": {"clip": {"clip": "motor"}, "loop": true, "playOnStart": true}},
            {"type": "RunnerEngineSound", "fields": {"engineLoop": {"ref": "Car"}, "lowPitch": 2}}]})"));
        get<RigidBody>("Car").setVelocity({0, 0, c.speed});
        h->runFor(6);
        EXPECT_EQ(get<RunnerEngineSound>("Car").gear(), c.gear);
        EXPECT_NEAR(get<AudioSource>("Car").pitch, c.pitch, 1e-3);
        EXPECT_NEAR(get<AudioSource>("Car").volume, c.volume, 1e-3);
        EXPECT_TRUE(get<AudioSource>("Car").isPlaying());
    }
}

TEST_F(WheelCarTest, StickingCameraAfterTheTurnSitsFourUpAndTenAndAHalfBehind) {
    // The offset of 1 and the camera's tilt are there to be overridden. If either showed in the
    // result, the turn would not have taken over.
    ASSERT_TRUE(load(car("CarScriptCgcsHummer") + R"(, {"name": "Cam", "rotation": [20, 5, 0],
        "components": [{"type": "CameraFollow", "fields": {"cameraOffset": [1, 1, 1]}}]})"));
    ASSERT_TRUE(h->call("Cam", "CameraFollow", "CameraMoveRoteit"));
    // Moved after the call, so the camera has to follow the car rather than stay where the turn
    // put it.
    obj("Car").transform().setPosition({3, 0, 7});
    h->step(3);
    // Read after the steps, to compare with the car's place in the same frame. From here on, car
    // names this position and hides the helper.
    const Vec3 car = obj("Car").transform().position();
    EXPECT_EQ(obj("Cam").transform().position(), (car + Vec3{0, 4, -10.5f}));
    EXPECT_EQ(obj("Cam").transform().localEulerAngles(), Vec3::zero());
}

}  // namespace
}  // namespace mh::test
