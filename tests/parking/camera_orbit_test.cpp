// The orbit camera: its limits, a turn and a zoom in one frame, the swing to
// a preset direction after a drag, and standing still while a truck is
// drawn; and the two set-ups that cannot run (no input, no trucks).
#include "games/parking/camera_orbit.h"

#include <sys/wait.h>

#include <cstdio>

#include "engine/core/device.h"
#include "games/parking/input_manager.h"
#include "tests/parking/parking_fixture.h"

namespace mh::test {
namespace {

// A camera over a target at the origin, its pivot following the wanted turn
// at once (a large orbitDampening), with one preset at yaw 0.
std::string orbitScene(const std::string& orbitFields, float snapRegion = 20, bool input = true) {
    return sceneJson(R"({"name": "Target"},
        {"name": "SnapPoint", "components": [{"type": "SnapPoint", "fields": {"pivot": 90, "angle": )" +
                     num(snapRegion) + R"(, "orbitDampening": 2}}]},
        {"name": "Main Camera", "tag": "MainCamera", "position": [0, 20, -20], "components": [
          {"type": "Camera"},)" +
                     std::string(input ? R"({"type": "InputManager", "fields": {"inputType": "Mouse"}},)" : "") +
                     R"({"type": "CameraOrbit", "fields": {"target": {"ref": "Target"}, "orbitDampening": 1000,
            "localRotation": [0, 45, 0], "cameraDistance": 30, "snapPoints": [{"ref": "SnapPoint"}])" +
                     orbitFields + "}}]}");
}

class CameraOrbitTest : public ParkingTest {
protected:
    bool loadOrbit(const std::string& fields, float region = 20) {
        if (!h->loadSceneFile(writeFile(dir / "orbit.json", orbitScene(fields, region)))) return false;
        h->step(1);
        return true;
    }
    // The camera hangs under its pivot once started.
    CameraOrbit& orbit() { return *h->scene().findComponent<CameraOrbit>(); }
    // A drag of `pixels` to the right, one move a frame, the pointer then held still.
    void drag(float pixels, int frames = 1) {
        Input::pushPointerDown({200, 400});
        h->step(1);
        for (int i = 1; i <= frames; ++i) {
            Input::pushPointerMove({200 + pixels * static_cast<float>(i) / static_cast<float>(frames), 400});
            h->step(1);
        }
    }
};

TEST_F(CameraOrbitTest, SwappedLimitsWorkTheRightWayRound) {
    ASSERT_TRUE(loadOrbit(R"(, "minDistance": 40, "maxDistance": 20, "minHeightAngle": 80, "maxHeightAngle": 10)"));
    EXPECT_EQ(orbit().distanceLimits(), (Vec2{20, 40}));
    EXPECT_EQ(orbit().pitchLimits(), (Vec2{10, 80}));
    EXPECT_NEAR(orbit().wantedDistance(), 29.1f, 1e-4) << "the start's zoom step of 0.1: 3 % closer";
    EXPECT_TRUE(orbit().resting()) << "no swing before the first input";
    EXPECT_EQ(orbit().pivotObject()->name(), "Camera pivot");
}

TEST_F(CameraOrbitTest, ADragWithTheWheelTurnedTurnsAndZoomsInOneFrame) {
    ASSERT_TRUE(loadOrbit(""));
    Input::pushPointerDown({200, 400});
    h->step(1);
    Input::pushPointerMove({250, 380});  // Mouse X = +5, Mouse Y = +2 (up is positive)
    Input::pushScroll(1);
    h->step(1);
    EXPECT_FLOAT_EQ(orbit().yaw(), 5);
    EXPECT_FLOAT_EQ(orbit().pitch(), 43);
    EXPECT_NEAR(orbit().wantedDistance(), 29.1f * 0.7f, 1e-4);
    EXPECT_FALSE(orbit().resting());
}

TEST_F(CameraOrbitTest, OnATouchPadOneFingerTurnsAndAPinchZooms) {
    std::string scene = orbitScene("");
    scene.replace(scene.find(R"("inputType": "Mouse")"), 20, R"("inputType": "TouchPad")");
    ASSERT_TRUE(h->loadSceneFile(writeFile(dir / "touch.json", scene)));
    h->step(1);
    Input::pushTouch(0, TouchPhase::Began, {100, 400});
    h->step(1);
    Input::pushTouch(0, TouchPhase::Moved, {110, 396});  // 10 px right, 4 px up
    h->step(1);
    EXPECT_FLOAT_EQ(orbit().yaw(), 10);
    EXPECT_FLOAT_EQ(orbit().pitch(), 41);
    Input::pushTouch(1, TouchPhase::Began, {300, 396});  // 190 px apart
    h->step(1);
    const float before = orbit().wantedDistance();
    Input::pushTouch(0, TouchPhase::Moved, {110.25f, 396});
    Input::pushTouch(1, TouchPhase::Moved, {299.75f, 396});  // half a pixel closer together: +0.5
    h->step(1);
    EXPECT_NEAR(orbit().wantedDistance(), before + 0.5f * (before * -0.3f), 1e-3) << "a pinch in comes closer";
}

// Automatic input follows the device: a handheld pinches, a desktop drags
// the mouse, anything else reads nothing.
TEST_F(CameraOrbitTest, AutomaticInputIsTheDevicesOwn) {
    struct Case {
        const char* what;
        DeviceType device;
        InputManager::InputType resolved;
        bool pinchZooms;
    };
    const Case cases[] = {
        {"a phone", DeviceType::Handheld, InputManager::InputType::TouchPad, true},
        {"a desktop", DeviceType::Desktop, InputManager::InputType::Mouse, false},
        {"a console", DeviceType::Console, InputManager::InputType::Automatic, false},
        {"an unknown device", DeviceType::Unknown, InputManager::InputType::Automatic, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fresh();
        Device::setType(c.device);
        std::string scene = orbitScene("");
        scene.replace(scene.find(R"("inputType": "Mouse")"), 20, R"("inputType": "Automatic")");
        const bool loaded = h->loadSceneFile(writeFile(dir / "auto.json", scene));
        if (loaded) {
            h->step(1);
            const float before = orbit().wantedDistance();
            Input::pushTouch(0, TouchPhase::Began, {100, 400});
            Input::pushTouch(1, TouchPhase::Began, {300, 400});
            h->step(1);
            Input::pushTouch(0, TouchPhase::Moved, {110, 400});
            Input::pushTouch(1, TouchPhase::Moved, {290, 400});  // 20 px closer: a pinch in
            h->step(1);
            EXPECT_EQ(h->scene().findComponent<InputManager>()->type(), c.resolved);
            EXPECT_EQ(orbit().wantedDistance() < before, c.pinchZooms);
        }
        Device::setType(DeviceType::Desktop);
        ASSERT_TRUE(loaded);
    }
}

TEST_F(CameraOrbitTest, LettingGoOutsideEveryRegionLeavesTheView) {
    ASSERT_TRUE(loadOrbit(R"(, "mouseSensitivity": 3)"));
    drag(200, 4);  // 60 degrees
    Input::pushPointerUp();
    h->runFor(1);
    EXPECT_FLOAT_EQ(orbit().yaw(), 60);
    EXPECT_FALSE(orbit().resting());
}

TEST_F(CameraOrbitTest, LettingGoInsideARegionSwingsByItsStepEachFrameThenRests) {
    ASSERT_TRUE(loadOrbit("", 90));
    drag(80);  // 8 degrees
    Input::pushPointerUp();
    std::vector<float> yaws;
    for (int i = 0; i < 8; ++i) {
        h->step(1);
        yaws.push_back(orbit().yaw());
    }
    // The frame of the release takes the preset; then 2 degrees a frame; at 0 it rests.
    EXPECT_EQ(yaws, (std::vector<float>{8, 6, 4, 2, 0, 0, 0, 0}));
    EXPECT_TRUE(orbit().resting());
}

// The shipped camera's pivot lags the wanted turn (orbitDampening 10 of a
// frame's time) and looks at a target off the ground's level: the swing must
// still land on the preset and stay there.
TEST_F(CameraOrbitTest, ALaggingSwingComesToRestOnThePreset) {
    for (float targetY : {0.0f, 2.0f}) {
        SCOPED_TRACE("target at y " + num(targetY));
        fresh();
        std::string scene = orbitScene("", 90);
        scene.replace(scene.find(R"("orbitDampening": 1000)"), 22, R"("orbitDampening": 10)");
        scene.replace(scene.find(R"({"name": "Target"})"), 18,
                      R"({"name": "Target", "position": )" + vecText(0, targetY, 0) + "}");
        ASSERT_TRUE(h->loadSceneFile(writeFile(dir / "lag.json", scene)));
        h->step(1);
        drag(300, 3);  // 30 degrees
        Input::pushPointerUp();
        h->runFor(4);
        EXPECT_TRUE(orbit().resting());
        const float yaw = orbit().yaw();
        EXPECT_FLOAT_EQ(yaw, 0) << "the preset's own yaw, not past it";
        const Vec3 v = orbit().viewDirection();
        EXPECT_LT(angle(Vec3{v.x, 0, v.z}, Vec3{0, 0, -1}), 0.1f);
        h->runFor(1);
        EXPECT_EQ(orbit().yaw(), yaw) << "at rest it stays";
    }
}

TEST_F(CameraOrbitTest, TheCameraStandsStillWhileATruckIsDrawn) {
    const std::string orbitObject = R"({"name": "Orbit", "position": [0, 10, -10], "components": [
        {"type": "InputManager", "fields": {"inputType": "Mouse"}}, {"type": "CameraOrbit"}]})";
    ASSERT_TRUE(load(Lot{}, orbitObject));
    CameraOrbit& cam = *h->scene().findComponent<CameraOrbit>();
    drawPath(line({0, -4}, {1, 2}));
    ASSERT_GT(truck().path().size(), 5u);
    EXPECT_EQ(cam.yaw(), 0) << "a drag from the truck draws, it does not turn the view";
    EXPECT_TRUE(cam.Enable) << "on again once the pointer is let go";
    press(2, -4);  // off the truck: the same drag now turns the view
    moveTo(2.5f, -4);
    EXPECT_GT(cam.yaw(), 0);
}

TEST_F(CameraOrbitTest, TheSurfaceWritesTheCameraFlagOnlyWhenTheLockChanges) {
    const std::string orbitObject = R"({"name": "Orbit", "components": [
        {"type": "InputManager", "fields": {"inputType": "Mouse"}}, {"type": "CameraOrbit"}]})";
    ASSERT_TRUE(load(Lot{}, orbitObject));
    CameraOrbit& cam = *h->scene().findComponent<CameraOrbit>();
    cam.ToggleEnable();
    h->runFor(0.2);
    EXPECT_FALSE(cam.Enable) << "nobody draws, and the lock has not changed: the flag is left alone";
}

int runBinary(const std::string& args, std::string& out) {
    FILE* p = popen((std::string(MINIHAUL_BIN) + " " + args + " 2>&1").c_str(), "r");
    if (!p) return -1;
    char buf[4096];
    std::size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    const int status = pclose(p);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST_F(CameraOrbitTest, ScenesThatCannotRunLogWhyAndQuit) {
    struct Case {
        const char* what;
        std::string scene;
        const char* line;
    };
    Lot noTrucks;
    noTrucks.trucks.clear();
    const Case cases[] = {
        {"a camera without its input", orbitScene("", 20, false), CameraOrbit::kNoInput},
        {"a surface without trucks", sceneJson(lotObjects(noTrucks)), Ground::kNoTrucks},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fresh();
        const std::string file = writeFile(dir / "cannot.json", c.scene);
        ASSERT_TRUE(h->loadSceneFile(file));
        h->step(3);
        EXPECT_EQ(logCount(c.line), 1);
        EXPECT_TRUE(h->engine().quitRequested());
        std::string out;
        EXPECT_NE(runBinary("run --scene-file " + file + " --frames 10", out), 0) << out;
        EXPECT_NE(out.find(c.line), std::string::npos) << out;
    }
}

}  // namespace
}  // namespace mh::test
