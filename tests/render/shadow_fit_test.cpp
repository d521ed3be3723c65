// The sun's shadow map fitted to the view: what the camera sees of the
// solids lies inside the map, casters out of view still reach it, and the
// sky above and the void below cost it no texels.
#include "engine/render/internal/shadow_fit.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/camera.h"
#include "engine/input/input.h"
#include "tests/fx/fx_fixture.h"

namespace mh {
namespace {

class ShadowFitTest : public test::FxSceneTest {
protected:
    // A chase camera behind and above a car on a long road, on a phone held upright.
    const Camera& chaseCamera(float z = -8) {
        Input::setScreenSize({450, 800});
        EXPECT_TRUE(load(R"({"name": "Cam", "tag": "MainCamera", "position": [0, 4, )" + std::to_string(z) +
                         R"(], "rotation": [18, 0, 0], "components": [{"type": "Camera"}]})"));
        return *get<Camera>("Cam");
    }
    static constexpr float kAspect = 450.0f / 800.0f;
    const Vec3 sun = Vec3{0.35f, -0.8f, 0.5f}.normalized();
    const Bounds road{{0, -0.05f, 50}, {10, 0.05f, 100}};
    const Bounds car{{0, 0.75f, 0}, {1, 0.75f, 2}};
    // A deck high above and behind the view: out of sight, its shadow falls beside the car.
    const Bounds deck{{0, 12, -6}, {3, 0.5f, 3}};
};

TEST_F(ShadowFitTest, WhatTheCameraSeesLiesInTheMapAndCastersOutOfViewStillReachIt) {
    const Camera& cam = chaseCamera();
    const auto slice = viewSlice(cam, kAspect, cam.near, 20);
    ShadowFit fit = fitShadowToView(sun, slice, {road, car, deck}, {car, deck}, 1024, 3);
    ASSERT_FALSE(fit.empty);
    // The road where each of a grid of rays through the screen meets it, out to the slice's end.
    int seen = 0;
    for (float sx = 0; sx <= 450; sx += 45)
        for (float sy = 0; sy <= 800; sy += 40) {
            Ray r = cam.screenPointToRay({sx, sy});
            if (r.direction.y > -1e-3f) continue;
            Vec3 p = r.origin + r.direction * (-r.origin.y / r.direction.y);
            if (dot(p - cam.transform().position(), cam.transform().forward()) > 20) continue;
            Vec3 m = fit.sun.transformPoint(p);
            EXPECT_LE(std::fabs(m.x), 1) << p;
            EXPECT_LE(std::fabs(m.y), 1) << p;
            EXPECT_LE(std::fabs(m.z), 1) << p;
            ++seen;
        }
    EXPECT_GT(seen, 40);
    // The deck's underside is in front of the far plane and behind the near one: its shadow is drawn.
    EXPECT_TRUE(fit.reaches(deck));
    for (float dx : {-3.0f, 3.0f})
        for (float dz : {-3.0f, 3.0f}) EXPECT_GE(fit.sun.transformPoint(deck.centre + Vec3{dx, 0.5f, dz}).z, -1);
    // A box far beside the road throws nothing into the view.
    EXPECT_FALSE(fit.reaches({{60, 1, 10}, {1, 1, 1}}));
}

TEST_F(ShadowFitTest, TheSkyAboveAndTheVoidBelowCostNoTexels) {
    const Camera& cam = chaseCamera();
    const auto slice = viewSlice(cam, kAspect, cam.near, 60);
    ShadowFit onRoad = fitShadowToView(sun, slice, {road, car}, {car}, 1024, 3);
    // The same view with something reaching far above and below: the whole slice has to be covered.
    ShadowFit tall = fitShadowToView(sun, slice, {road, car, {{0, 0, 30}, {1, 200, 1}}}, {car}, 1024, 3);
    ASSERT_FALSE(onRoad.empty);
    EXPECT_LT(onRoad.texel, tall.texel * 0.8f) << onRoad.texel << " against " << tall.texel;
    // Nothing solid in the slice: no map at all.
    EXPECT_TRUE(fitShadowToView(sun, slice, {{{0, 0, -50}, {1, 1, 1}}}, {}, 1024, 3).empty);
}

TEST_F(ShadowFitTest, ACameraHighAboveTheGroundSeesSolidsOnlyFromTheTallestOfThemDown) {
    Input::setScreenSize({450, 800});
    ASSERT_TRUE(load(
        R"({"name": "Cam", "tag": "MainCamera", "position": [0, 30, 0], "rotation": [90, 0, 0], "components": [{"type": "Camera"}]})"));
    const Camera& cam = *get<Camera>("Cam");
    const Bounds box{{0, 1, 0}, {1, 1, 1}};
    Vec2 d = seenDepths(cam, kAspect, cam.near, 60, {road, box});
    EXPECT_NEAR(d.x, 28, 1e-3f);  // the box's top
    EXPECT_NEAR(d.y, 30.1f, 1e-3f);  // the road slab's underside
    // Nothing in view: no depths at all.
    d = seenDepths(cam, kAspect, cam.near, 20, {road, box});
    EXPECT_EQ(d.x, 20);
    EXPECT_EQ(d.y, 20);
}

TEST_F(ShadowFitTest, AsTheCameraDrivesOnTheMapKeepsItsSizeAndMovesByWholeTexels) {
    ShadowFit a = fitShadowToView(sun, viewSlice(chaseCamera(-8), kAspect, 0.3f, 20), {road, car}, {car}, 1024, 3);
    ShadowFit b = fitShadowToView(sun, viewSlice(chaseCamera(-7.37f), kAspect, 0.3f, 20), {road, car}, {car}, 1024, 3);
    ASSERT_FALSE(a.empty || b.empty);
    EXPECT_FLOAT_EQ(a.max.x - a.min.x, b.max.x - b.min.x);
    EXPECT_FLOAT_EQ(a.max.y - a.min.y, b.max.y - b.min.y);
    const float tx = (a.max.x - a.min.x) / 1024, ty = (a.max.y - a.min.y) / 1024;
    for (float steps : {(b.min.x - a.min.x) / tx, (b.min.y - a.min.y) / ty})
        EXPECT_NEAR(steps, std::round(steps), 2e-2f);
    EXPECT_NE(a.min.y, b.min.y) << "the camera moved, the map did not";
}

TEST(BoundsTest, APlacedBoxIsBoundedByTheWorldBoxOfItsCorners) {
    const Mat4 m = Mat4::trs({1, 2, 3}, Quat::fromEuler(0, 30, 0), {2, 1, 0.5f});
    const Bounds local{{0, 0.5f, 0}, {0.5f, 0.5f, 0.5f}};
    Bounds w = transformBounds(m, local);
    for (float x : {-0.5f, 0.5f})
        for (float y : {0.0f, 1.0f})
            for (float z : {-0.5f, 0.5f}) {
                Vec3 p = m.transformPoint({x, y, z}) - w.centre;
                EXPECT_LE(std::fabs(p.x), w.half.x + 1e-4f);
                EXPECT_LE(std::fabs(p.y), w.half.y + 1e-4f);
                EXPECT_LE(std::fabs(p.z), w.half.z + 1e-4f);
            }
    EXPECT_NEAR(w.half.y, 0.5f, 1e-5f);  // turned about y: its height is kept exactly
}

}  // namespace
}  // namespace mh
