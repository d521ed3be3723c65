// Game time follows the wall clock while playing and stands still while paused.
#include "engine/platform/frame_pacer.h"

#include <gtest/gtest.h>

namespace mh {
namespace {

TEST(FramePacerTest, RealFrameTimesAreClampedAndPausesAreNotGameTime) {
    FramePacer p(0.1f);
    EXPECT_FLOAT_EQ(p.next(10.0, false), 1.0f / 60);  // the first frame has no previous one
    EXPECT_NEAR(p.next(10.016, false), 0.016f, 1e-6f);
    EXPECT_NEAR(p.next(10.050, false), 0.034f, 1e-6f);
    EXPECT_FLOAT_EQ(p.next(12.0, false), 0.1f);  // a stall arrives as one long frame, not a spiral
    // Minimised for a minute: no frames, and the minute is not played afterwards.
    EXPECT_EQ(p.next(20.0, true), 0);
    EXPECT_EQ(p.next(80.0, true), 0);
    EXPECT_FLOAT_EQ(p.next(80.001, false), 1.0f / 60);
    EXPECT_NEAR(p.next(80.021, false), 0.02f, 1e-6f);
    EXPECT_EQ(p.next(80.021, false), 0);  // no time passed: nothing to run
}

}  // namespace
}  // namespace mh
