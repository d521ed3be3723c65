// What is drawn is where the pointer picks: the renderer's matrices against
// the camera's own screen maths.
#include "engine/render/internal/render_math.h"

#include <gtest/gtest.h>

#include "engine/input/input.h"
#include "tests/fx/fx_fixture.h"

namespace mh {
namespace {

// Checks the matrices used for drawing against the engine's own answers for the same scene. The
// camera tests load a small JSON scene, take the camera from it and send world points through
// toPixels, comparing the result with the camera's screen point or with the expected depth. The
// others compare object matrices with Transform and pin the corners of the flat screen projection.
// The screen size is shared state in Input, and both toPixels and the aspect ratio depend on it.
class RenderMathTest : public test::FxSceneTest {};

// Through projection × view to pixels, the way the GPU puts a vertex on screen.
Vec3 toPixels(const Camera& cam, Vec3 world) {
    Vec2 s = Input::screenSize();
    // The result is used as clip coordinates from -1 to 1. On a 450 by 800 screen (0, 0) becomes
    // pixel (225, 400), and y is flipped because pixels count downwards. Depth is passed on
    // unscaled.
    Vec3 ndc = (projectionMatrix(cam, s.x / s.y) * viewMatrix(cam)).transformPoint(world);
    return {(ndc.x + 1) / 2 * s.x, (1 - ndc.y) / 2 * s.y, ndc.z};
}

TEST_F(RenderMathTest, VerticesLandOnThePixelsTheCameraReports) {
    struct Case {
        const char* camera;
        Vec2 screen;
    };
    // Mixes perspective and orthographic views, tilted and rolled cameras, tall and wide screens.
    // The last screen has an aspect of 1080 / 2340, about 0.46, which is below its minAspect of
    // 0.5625, so that limit comes into play.
    const Case cases[] = {
        {R"("position": [0, 4, -10], "rotation": [18, 0, 0], "components": [{"type": "Camera"}])", {450, 800}},
        {R"("position": [3, 1, 2], "rotation": [-10, 135, 20], "components": [{"type": "Camera", "fields": {"fieldOfView": 35}}])",
         {1280, 720}},
        {R"("position": [0, 10, 0], "rotation": [90, 0, 0], "components": [{"type": "Camera", "fields": {"orthographic": true, "orthographicSize": 7}}])",
         {450, 800}},
        {R"("position": [1, 2, -5], "rotation": [0, -30, 0], "components": [{"type": "Camera", "fields": {"orthographic": true, "orthographicSize": 2.5}}])",
         {800, 450}},
        {R"("position": [0, 6, -14], "rotation": [4, 0, 0], "components": [{"type": "Camera", "fields": {"minAspect": 0.5625}}])",
         {1080, 2340}},
    };
    const Vec3 points[] = {{0, 0, 0}, {2, 1, 3}, {-3, 0.5f, 6}, {0.25f, -1, 1.5f}, {4, 2, -1}};
    for (const auto& c : cases) {
        // Has to come before the points are projected, since toPixels reads the size back from
        // Input.
        Input::setScreenSize(c.screen);
        ASSERT_TRUE(load(std::string(R"({"name": "Cam", "tag": "MainCamera", )") + c.camera + "}"));
        Camera* cam = get<Camera>("Cam");
        ASSERT_NE(cam, nullptr);
        for (Vec3 p : points) {
            Vec3 expected = cam->worldToScreenPoint(p);
            if (expected.z <= cam->near) continue;  // behind the camera: clipped, not drawn
            Vec3 got = toPixels(*cam, p);
            EXPECT_NEAR(got.x, expected.x, 0.05f) << c.camera << " point " << p;
            EXPECT_NEAR(got.y, expected.y, 0.05f) << c.camera << " point " << p;
        }
    }
}

TEST_F(RenderMathTest, DepthRunsFromTheNearPlaneToTheFarOne) {
    for (const char* ortho : {"false", "true"}) {
        // The loop's word is pasted in as a bare JSON boolean, so the same checks run for both
        // projections.
        ASSERT_TRUE(
            load(std::string(R"({"name": "Cam", "tag": "MainCamera", "position": [1, 2, 3], "rotation": [0, 90, 0],
            "components": [{"type": "Camera", "fields": {"near": 0.5, "far": 50, "orthographic": )") +
                 ortho + "}}]}"));
        Camera* cam = get<Camera>("Cam");
        // The camera looks along world +x here.
        EXPECT_NEAR(toPixels(*cam, {1.5f, 2, 3}).z, -1, 1e-4f) << ortho;
        // The far plane is 50 units ahead of x = 1, hence 51; the near one is at 1 + 0.5.
        EXPECT_NEAR(toPixels(*cam, {51, 2, 3}).z, 1, 1e-4f) << ortho;
        EXPECT_LT(toPixels(*cam, {5, 2, 3}).z, toPixels(*cam, {6, 2, 3}).z) << ortho;
    }
}

TEST_F(RenderMathTest, WorldMatrixPutsEveryChildWhereTheEngineSaysItIs) {
    // The wheel's quarter turn about z swaps its x and y under the truck's uneven scale, so the
    // truck's factor of 2 acts along the wheel's y. Applying scale and rotation in the wrong order
    // would move the points.
    ASSERT_TRUE(load(R"({"name": "Truck", "position": [1, 2, 3], "rotation": [0, 40, 0], "scale": [2, 1, 0.5],
        "children": [{"name": "Wheel", "position": [1, -0.5, 2], "rotation": [0, 0, 90], "scale": [0.5, 0.5, 0.5],
                      "children": [{"name": "Bolt", "position": [0, 1, 0]}]}]})"));
    for (const char* path : {"Truck", "Truck/Wheel", "Truck/Wheel/Bolt"}) {
        const Transform& t = h.find(path)->transform();
        // The origin tests the position alone; the other two points also bring in rotation and
        // scale.
        for (Vec3 local : {Vec3{0, 0, 0}, Vec3{0.5f, -0.5f, 0.5f}, Vec3{-1, 2, 0.25f}}) {
            Vec3 drawn = worldMatrix(t).transformPoint(local), engine = t.transformPoint(local);
            EXPECT_LT(distance(drawn, engine), 1e-4f) << path << " " << local << ": " << drawn << " vs " << engine;
        }
    }
}

TEST(ScreenOrthoTest, MapsScreenCornersToClipCorners) {
    Mat4 m = Mat4::screenOrtho(450, 800);
    // Two opposite corners fix both scale and offset on each axis: 450 pixels span 2 clip units.
    Vec3 tl = m.transformPoint({0, 0, 0}), br = m.transformPoint({450, 800, 0});
    EXPECT_FLOAT_EQ(tl.x, -1);
    EXPECT_FLOAT_EQ(tl.y, 1);  // screen y runs down, clip y up
    EXPECT_FLOAT_EQ(br.x, 1);
    EXPECT_FLOAT_EQ(br.y, -1);
}

}  // namespace
}  // namespace mh
