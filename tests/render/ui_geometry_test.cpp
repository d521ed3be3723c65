// Fill images show exactly their fill, from the edge or angle players expect,
// and labels snap to one type scale.
#include "engine/render/internal/ui_geometry.h"

#include <gtest/gtest.h>

#include <cmath>

namespace mh {
namespace {

float area(const std::vector<Vec2>& t) {
    float a = 0;
    for (std::size_t i = 0; i + 2 < t.size(); i += 3)
        a += std::fabs((t[i + 1].x - t[i].x) * (t[i + 2].y - t[i].y) - (t[i + 2].x - t[i].x) * (t[i + 1].y - t[i].y)) /
             2;
    return a;
}

TEST(UiGeometryTest, FilledAreaIsTheFillAmountOfTheRect) {
    const ScreenRect bar{10, 20, 300, 40}, dial{0, 0, 100, 100};
    for (float amount : {0.0f, 0.125f, 0.25f, 0.5f, 0.75f, 0.875f, 1.0f}) {
        EXPECT_NEAR(area(fillTriangles(bar, amount, FillDirection::Horizontal)), amount * 300 * 40, 0.01f) << amount;
        EXPECT_NEAR(area(fillTriangles(bar, amount, FillDirection::Vertical)), amount * 300 * 40, 0.01f) << amount;
        // Radial sweeps by angle, which matches the area on a square at eighths.
        EXPECT_NEAR(area(fillTriangles(dial, amount, FillDirection::Radial)), amount * 100 * 100, 0.05f) << amount;
    }
    EXPECT_TRUE(fillTriangles(bar, -1, FillDirection::Horizontal).empty());
    EXPECT_NEAR(area(fillTriangles(bar, 7, FillDirection::Vertical)), 300 * 40, 0.01f);
}

TEST(UiGeometryTest, FillsGrowFromTheLeftTheBottomAndTwelveOClock) {
    const ScreenRect r{10, 20, 300, 40};
    for (Vec2 p : fillTriangles(r, 0.3f, FillDirection::Horizontal)) {
        EXPECT_GE(p.x, 10);
        EXPECT_LE(p.x, 10 + 90.001f);
    }
    for (Vec2 p : fillTriangles(r, 0.25f, FillDirection::Vertical))
        EXPECT_GE(p.y, 20 + 30 - 0.001f);  // screen y runs down
    // A quarter of a dial is the upper-right quadrant: clockwise from straight up.
    const ScreenRect dial{0, 0, 100, 100};
    auto q = fillTriangles(dial, 0.25f, FillDirection::Radial);
    ASSERT_FALSE(q.empty());
    EXPECT_NEAR(q[1].x, 50, 1e-3f);  // the sweep starts at twelve o'clock
    EXPECT_NEAR(q[1].y, 0, 1e-3f);
    for (Vec2 p : q) {
        EXPECT_GE(p.x, 50 - 1e-3f);
        EXPECT_LE(p.y, 50 + 1e-3f);
    }
}

TEST(UiGeometryTest, APressedButtonSinksIntoItsShadow) {
    const ScreenRect r{0, 0, 300, 120};
    UiLook up = lookFor(UiRole::Button, r, false), down = lookFor(UiRole::Button, r, true);
    EXPECT_EQ(up.pressOffset, 0);
    EXPECT_GT(down.pressOffset, 0);
    EXPECT_LE(down.pressOffset, down.shadowOffset);  // it never sinks below its own base
    EXPECT_LE(up.cornerRadius, 60);                  // rounded, never more than a pill
    EXPECT_FLOAT_EQ(lookFor(UiRole::Bar, r, false).cornerRadius, 60);
}

TEST(TypeScaleTest, SizesSnapToTheNearestStepAndTheEndsAreKept) {
    const std::pair<float, float> cases[] = {{36, 36}, {39, 36},   {41, 44}, {50, 56},   {60, 56}, {64, 72},
                                             {90, 96}, {140, 128}, {26, 28}, {300, 300}, {12, 12}, {0, 0}};
    for (auto [asked, got] : cases) EXPECT_EQ(typeScaleSize(asked), got) << asked;
}

}  // namespace
}  // namespace mh
