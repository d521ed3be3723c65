// What the pointer sees through a camera: rays, screen and world points.
#include "engine/core/camera.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/input/input.h"
#include "tests/fx/fx_fixture.h"

namespace mh {
namespace {

// Absolute tolerance for each component. It suits world units near the origin; checks on pixels or
// on far points pass a wider one, because float error grows with the size of the numbers.
constexpr float kTol = 1e-3f;

// Compares one axis at a time with non-fatal checks, so a failure lists each wrong axis and prints
// both whole vectors beside it.
void expectNear(Vec3 a, Vec3 b, float tol = kTol) {
    EXPECT_NEAR(a.x, b.x, tol) << a << " vs " << b;
    EXPECT_NEAR(a.y, b.y, tol) << a << " vs " << b;
    EXPECT_NEAR(a.z, b.z, tol) << a << " vs " << b;
}

class CameraTest : public test::FxSceneTest {
protected:
    // `fields` lands inside the component's braces and is written without its own, while
    // `transform` is spliced in after the tag and must start with a comma. The scene is loaded
    // anew on each call, so callers take the returned pointer afresh.
    Camera* camera(const std::string& fields, const std::string& transform = "") {
        std::string obj = R"({"name": "Cam", "tag": "MainCamera")" + transform +
                          R"(, "components": [{"type": "Camera", "fields": {)" + fields + "}}]}";
        // Non-fatal, since a fatal gtest assertion cannot stand in a function that returns a
        // value. Callers check the pointer for null instead.
        EXPECT_TRUE(load(obj));
        return get<Camera>("Cam");
    }
};

TEST_F(CameraTest, PerspectiveCentreRayRunsAlongTheCameraAxis) {
    Camera* cam = camera("", R"(, "position": [1, 2, 3], "rotation": [0, 90, 0])");
    ASSERT_NE(cam, nullptr);
    // (640, 360) is the centre of the 1280 by 720 screen that the fixture sets.
    Ray r = cam->screenPointToRay({640, 360});
    // A yaw of 90 turns the camera's +z to the world's +x.
    expectNear(r.direction, {1, 0, 0});
    // The ray starts on the near plane, not at the camera: the default near distance of 0.3 is
    // added along world +x. Distances along the ray count from there, so point(10) lies at x = 1 +
    // 0.3 + 10 = 11.3.
    expectNear(r.origin, {1 + 0.3f, 2, 3});
    expectNear(r.point(10), {11.3f, 2, 3});
}

TEST_F(CameraTest, PixelsRightAndUpOfCentreLookToTheCamerasOwnRightAndUp) {
    Camera* cam = camera("", R"(, "rotation": [0, 90, 0])");
    ASSERT_NE(cam, nullptr);
    Vec3 right = cam->transform().right();
    Vec3 up = cam->transform().up();
    Ray toRight = cam->screenPointToRay({1000, 360});
    Ray toTop = cam->screenPointToRay({640, 100});
    EXPECT_GT(dot(toRight.direction, right), 0.1f);
    EXPECT_NEAR(dot(toRight.direction, up), 0, kTol);
    EXPECT_GT(dot(toTop.direction, up), 0.1f);  // screen y grows downwards
    EXPECT_NEAR(dot(toTop.direction, right), 0, kTol);
    EXPECT_NEAR(toRight.direction.length(), 1, kTol);
}

TEST_F(CameraTest, PerspectiveFieldOfViewIsVerticalAndWidthFollowsTheAspect) {
    Camera* cam = camera(R"("fieldOfView": 90)");
    ASSERT_NE(cam, nullptr);
    // At depth 4 a 90-degree view is 4 up from the axis and 4 * 16/9 to the side.
    expectNear(cam->screenToWorldPoint({640, 0, 4}), {0, 4, 4});
    // The bottom right corner: 4 * tan(45) = 4 down and 4 * 16/9 = 7.11 across. The third number
    // is depth along the camera's axis, not distance along the ray, so z stays 4 even in a corner.
    expectNear(cam->screenToWorldPoint({1280, 720, 4}), {4 * 16.0f / 9.0f, -4, 4});
    expectNear(cam->screenToWorldPoint({640, 360, 0}), {0, 0, 0});  // depth 0 is the camera itself
    EXPECT_NEAR(cam->aspect(), 16.0f / 9.0f, 1e-5f);
}

TEST_F(CameraTest, OrthographicViewIsTwoSizesHighAndRaysAreParallel) {
    Camera* cam = camera(R"("orthographic": true, "orthographicSize": 5)", R"(, "position": [0, 0, -10])");
    ASSERT_NE(cam, nullptr);
    // Depth counts from the camera's own position and not from its near plane, so depth 0 gives z
    // = -10 and depth 10 on the next line gives z = 0.
    expectNear(cam->screenToWorldPoint({640, 0, 0}), {0, 5, -10});
    expectNear(cam->screenToWorldPoint({1280, 360, 10}), {5 * 16.0f / 9.0f, 0, 0});
    // The pointer-to-world mapping of a flat puzzle: screen depth 0, x and y only.
    Vec3 p = cam->screenToWorldPoint({960, 540, 0});
    // Pixel 960 is halfway from the centre to the right edge, hence half of 8.89; pixel 540 is
    // halfway to the bottom, hence -2.5.
    EXPECT_NEAR(p.x, 5 * 16.0f / 9.0f / 2, kTol);
    EXPECT_NEAR(p.y, -2.5f, kTol);
    // Two opposite corners and the centre. Under an orthographic camera the pixel moves only the
    // ray's origin, so the direction has to be the same for the three.
    for (Vec2 px : {Vec2{0, 0}, Vec2{640, 360}, Vec2{1279, 719}}) {
        Ray r = cam->screenPointToRay(px);
        expectNear(r.direction, {0, 0, 1});
        EXPECT_NEAR(r.origin.z, -10 + 0.3f, kTol);
        Vec3 onScreen = cam->worldToScreenPoint(r.origin);
        EXPECT_NEAR(onScreen.x, px.x, 0.01f);
        EXPECT_NEAR(onScreen.y, px.y, 0.01f);
    }
}

TEST_F(CameraTest, WorldAndScreenPointsRoundTrip) {
    struct Case {
        const char* what;
        std::string fields;
    };
    const Case cameras[] = {{"perspective", R"("fieldOfView": 50)"},
                            {"orthographic", R"("orthographic": true, "orthographicSize": 7)"}};
    // These are in the camera's local space with z above 0, which keeps them in front of it
    // whatever its pose.
    const Vec3 worlds[] = {{0, 0, 5}, {3, -2, 8}, {-4, 1, 20}, {0.5f, 6, 2}};
    const Vec3 screens[] = {{0, 0, 1}, {1280, 720, 30}, {100, 650, 2.5f}, {640, 360, 12}};
    for (const Case& c : cameras) {
        // The position is off the origin and the rotation uses three axes, so a transform step
        // left out or applied in the wrong order cannot cancel out unseen.
        Camera* cam = camera(c.fields, R"(, "position": [2, 3, -4], "rotation": [20, -35, 10])");
        ASSERT_NE(cam, nullptr) << c.what;
        for (Vec3 s : screens) {
            Vec3 back = cam->worldToScreenPoint(cam->screenToWorldPoint(s));
            expectNear(back, s, 0.02f);
        }
        for (Vec3 local : worlds) {
            Vec3 w = cam->transform().transformPoint(local);  // in front of the camera
            Vec3 s = cam->worldToScreenPoint(w);
            // Screen z is the depth along the camera's forward axis: local {3, -2, 8} must come
            // back with z = 8 whatever the projection.
            EXPECT_NEAR(s.z, local.z, kTol) << c.what;
            expectNear(cam->screenToWorldPoint(s), w, 0.01f);
            // The ray through a point's pixel passes through the point.
            Ray r = cam->screenPointToRay(s.xy());
            // Projecting onto the direction gives the distance to the ray's nearest point, which
            // holds only for a unit direction. That nearest point equals w only if the ray really
            // meets it.
            float along = dot(w - r.origin, r.direction);
            expectNear(r.point(along), w, 0.01f);
        }
    }
}

TEST_F(CameraTest, FollowsTheScreenSize) {
    Camera* cam = camera(R"("orthographic": true, "orthographicSize": 2)");
    ASSERT_NE(cam, nullptr);
    // The camera is already loaded, so this shows that the size is read at query time and not kept
    // from loading. At 400 by 800 the half height stays 2 and the half width becomes 2 * 0.5 = 1.
    Input::setScreenSize({400, 800});
    EXPECT_NEAR(cam->aspect(), 0.5f, 1e-6f);
    expectNear(cam->screenToWorldPoint({400, 800, 0}), {1, -2, 0});
    Input::reset();
}

TEST_F(CameraTest, MainIsTheFirstLiveTaggedCameraInSceneOrder) {
    auto cam = [](const std::string& name, const std::string& extra) {
        return R"({"name": ")" + name + "\"" + extra + R"(, "components": [{"type": "Camera"}]})";
    };
    // The first three objects each miss one condition: no tag, an inactive object, a disabled
    // component. "First" is therefore the fourth in the scene but the first that qualifies.
    ASSERT_TRUE(
        load(cam("Untagged", "") + "," + cam("Off", R"(, "tag": "MainCamera", "active": false)") + "," +
             R"({"name": "Disabled", "tag": "MainCamera", "components": [{"type": "Camera", "enabled": false}]},)" +
             cam("First", R"(, "tag": "MainCamera")") + "," + cam("Second", R"(, "tag": "MainCamera")")));
    EXPECT_EQ(Camera::main(), get<Camera>("First"));

    // Order is the scene's, not the order the cameras came on.
    h.find("First")->setActive(false);
    EXPECT_EQ(Camera::main(), get<Camera>("Second"));
    // "Second" has been on longest by now and "First" comes on last, yet "Off" must win because it
    // stands earliest in the scene.
    h.find("Off")->setActive(true);
    h.find("First")->setActive(true);
    EXPECT_EQ(Camera::main(), get<Camera>("Off"));

    // A tag changed at run time counts at once.
    h.find("Off")->setTag("Untagged");
    EXPECT_EQ(Camera::main(), get<Camera>("First"));

    // "Off" is still active here but has lost its tag, so no camera qualifies and the answer is
    // null.
    for (const char* n : {"First", "Second"}) h.find(n)->setActive(false);
    EXPECT_EQ(Camera::main(), nullptr);
    h.find("Disabled")->getComponent<Camera>()->setEnabled(true);
    EXPECT_EQ(Camera::main(), get<Camera>("Disabled"));
}

TEST_F(CameraTest, MainIsGoneWithItsScene) {
    ASSERT_TRUE(load(R"({"name": "Cam", "tag": "MainCamera", "components": [{"type": "Camera"}]})"));
    ASSERT_NE(Camera::main(), nullptr);
    // Loading replaces the scene, so the answer must not go on pointing at the camera of the old
    // one.
    ASSERT_TRUE(load(R"({"name": "NoCamera"})"));
    EXPECT_EQ(Camera::main(), nullptr);
}

}  // namespace
}  // namespace mh

namespace mh {
namespace {

TEST_F(CameraTest, MinWidthKeepsALandscapeLayoutWholeOnAPortraitScreen) {
    Camera* cam = camera(R"("orthographic": true, "orthographicSize": 5, "minWidth": 17.7)");
    ASSERT_NE(cam, nullptr);
    // 16:9 already shows 17.78 units across: nothing changes.
    expectNear(cam->screenToWorldPoint({0, 0, 1}), {-5 * 1280.0f / 720.0f, 5, 1});
    // Half height 5 would show only 10 * 450/800 = 5.6 units across here. The view grows until
    // 17.7 fit, which makes the half height 8.85 * 800/450 = 15.7.
    Input::setScreenSize({450, 800});
    Vec3 left = cam->screenToWorldPoint({0, 400, 1});
    Vec3 right = cam->screenToWorldPoint({450, 400, 1});
    EXPECT_NEAR(right.x - left.x, 17.7f, kTol);
    EXPECT_NEAR(cam->screenToWorldPoint({225, 0, 1}).y, 17.7f / 2 * 800 / 450, kTol);
    // The screen size is process-wide and outlives the test.
    Input::setScreenSize({1280, 720});
}

TEST_F(CameraTest, MinAspectKeepsAPerspectiveViewAsWideOnATallerScreen) {
    Camera* cam = camera(R"("fieldOfView": 60, "minAspect": 0.5625)");
    ASSERT_NE(cam, nullptr);
    // Half the view's height at depth 1, about 0.577. Multiplied by an aspect it gives the half
    // width there.
    const float halfTan = std::tan(30 * kDeg2Rad);
    struct Case {
        Vec2 screen;
        float halfWidth;  // at depth 1
    };
    // Wider than 9:16 the field of view stands; narrower, the width of 9:16 is kept.
    for (const Case& c : {Case{{1280, 720}, halfTan * 1280 / 720}, Case{{450, 800}, halfTan * 0.5625f},
                          Case{{1080, 2340}, halfTan * 0.5625f}}) {
        // 450 by 800 sits exactly on the 0.5625 limit and 1080 by 2340 is below it at 0.46, so
        // both must give the same half width of about 0.325.
        Input::setScreenSize(c.screen);
        const Vec3 right = cam->screenToWorldPoint({c.screen.x, c.screen.y / 2, 1});
        EXPECT_NEAR(right.x, c.halfWidth, kTol) << c.screen;
        // The pointer and the way back agree.
        expectNear(cam->worldToScreenPoint(right), {c.screen.x, c.screen.y / 2, 1}, 0.05f);
    }
    Input::setScreenSize({1280, 720});
}

}  // namespace
}  // namespace mh
