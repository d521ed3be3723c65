#include "engine/core/number_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>

namespace mh {
namespace {

// The stand-in the web build uses where to_chars has no floats: it must read
// back exactly and be as short as to_chars for the values the game shows.
TEST(ShortestText, DigitsStandInReadsBackAndMatchesToCharsOnPlainValues) {
    for (float v : {0.0f, 1.0f, -3.0f, 12.5f, 0.1f, 34.0f, 99.99f, -0.25f, 1234.5f}) {
        EXPECT_EQ(shortestTextByDigits(v), shortestText(v)) << v;
    }
    for (float v : {0.1f + 0.2f, 1.0f / 3.0f, 3.14159274f, 16777216.0f, 1e-7f, std::numeric_limits<float>::max(),
                    std::numeric_limits<float>::denorm_min()}) {
        const std::string text = shortestTextByDigits(v);
        EXPECT_EQ(std::strtof(text.c_str(), nullptr), v) << text;
        EXPECT_LE(text.size(), shortestText(v).size() + 4) << text;  // %g's exponent is wider
    }
}

}  // namespace
}  // namespace mh
