// Easing curves at their ends and middle, and the back curves' overshoot.
#include "engine/tween/ease.h"

#include <gtest/gtest.h>

#include <cmath>

namespace mh {
namespace {

// Checks easing curves through one evaluating function, first at fixed points from a table and
// then by sampling the back curves finely for their extremes. Input outside 0 to 1 must give the
// end values, while the output of back curves may leave that range.
TEST(EaseTest, EveryCurveRunsFromZeroToOneThroughItsMiddleValue) {
    // InBack is 2.70158 t^3 - 1.70158 t^2, here with t = 0.5. OutBack is its mirror image, hence
    // one minus this value in the table.
    const float inBackMiddle = 2.70158f * 0.125f - 1.70158f * 0.25f;  // -0.0876975
    const struct {
        Ease ease;
        const char* name;
        float middle;
    } cases[] = {
        {Ease::Linear, "Linear", 0.5f},
        {Ease::InSine, "InSine", 1 - std::sqrt(0.5f)},
        {Ease::OutSine, "OutSine", std::sqrt(0.5f)},
        {Ease::InOutSine, "InOutSine", 0.5f},
        {Ease::InQuad, "InQuad", 0.25f},
        {Ease::OutQuad, "OutQuad", 0.75f},
        {Ease::InOutQuad, "InOutQuad", 0.5f},
        {Ease::InCubic, "InCubic", 0.125f},
        {Ease::OutCubic, "OutCubic", 0.875f},
        {Ease::InOutCubic, "InOutCubic", 0.5f},
        {Ease::InBack, "InBack", inBackMiddle},
        {Ease::OutBack, "OutBack", 1 - inBackMiddle},
        {Ease::InOutBack, "InOutBack", 0.5f},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(evaluateEase(c.ease, 0), 0, 1e-6f) << c.name;
        EXPECT_NEAR(evaluateEase(c.ease, 0.5f), c.middle, 1e-6f) << c.name;
        EXPECT_NEAR(evaluateEase(c.ease, 1), 1, 1e-6f) << c.name;
        EXPECT_EQ(evaluateEase(c.ease, -1), evaluateEase(c.ease, 0)) << c.name << ": clamped below";
        EXPECT_EQ(evaluateEase(c.ease, 2), evaluateEase(c.ease, 1)) << c.name << ": clamped above";
    }
}

// The standard overshoot 1.70158 is the one that pulls back by a tenth.
TEST(EaseTest, BackCurvesOvershootByATenth) {
    // Each lowest starts at 1 and each highest at 0, so the samples replace them.
    float lowest = 1, highest = 0, inOutLowest = 1, inOutHighest = 0;
    for (int i = 0; i <= 10000; ++i) {
        const float t = i / 10000.0f;
        // The dip lies near t = 0.42: 2.70158 x 0.0741 - 1.70158 x 0.1764 is about -0.1.
        lowest = std::min(lowest, evaluateEase(Ease::InBack, t));
        highest = std::max(highest, evaluateEase(Ease::OutBack, t));
        inOutLowest = std::min(inOutLowest, evaluateEase(Ease::InOutBack, t));
        inOutHighest = std::max(inOutHighest, evaluateEase(Ease::InOutBack, t));
    }
    EXPECT_NEAR(lowest, -0.1f, 1e-3f);
    EXPECT_NEAR(highest, 1.1f, 1e-3f);
    EXPECT_NEAR(inOutLowest, -0.1f, 1e-3f);
    EXPECT_NEAR(inOutHighest, 1.1f, 1e-3f);
    // Pulled back at the start, not at the end.
    EXPECT_LT(evaluateEase(Ease::InBack, 0.2f), 0);
    // At 0.9 the curve gives about 0.59, and at 0.2 about -0.05.
    EXPECT_GT(evaluateEase(Ease::InBack, 0.9f), 0.5f);
}

}  // namespace
}  // namespace mh
