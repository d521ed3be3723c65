// The speed read-out: the general float format, raw or rounded with halves
// to the even neighbour, and never a "-0".
#include "shell/speed_text.h"

#include <gtest/gtest.h>

namespace mh {
namespace {

TEST(SpeedText, RawAndRoundedReadOuts) {
    struct Case {
        float cap;
        const char* raw;
        const char* rounded;
    };
    const Case cases[] = {
        {37, "37", "37"},   {37.2f, "37.2", "37"}, {36.5f, "36.5", "36"}, {37.5f, "37.5", "38"},  {2.5f, "2.5", "2"},
        {3.5f, "3.5", "4"}, {0, "0", "0"},         {-0.0f, "0", "0"},     {-0.05f, "-0.05", "0"}, {-0.6f, "-0.6", "-1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cap);
        EXPECT_EQ(speedText(c.cap), c.raw);
        EXPECT_EQ(roundedSpeedText(c.cap), c.rounded);
    }
}

}  // namespace
}  // namespace mh
