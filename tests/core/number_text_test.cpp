#include "engine/core/number_text.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>

namespace mh {
namespace {

std::string toChars(float v) {
    char buffer[64];
    return std::string(buffer, std::to_chars(buffer, buffer + sizeof buffer, v).ptr);
}

// The texts the game shows, as every build must write them (the browser's
// libc++ has no to_chars to fall back on: these are the texts, not a copy of it).
TEST(ShortestText, WritesTheNumbersTheGameShows) {
    const std::pair<float, const char*> cases[] = {
        {30, "30"},         {0, "0"},          {-0.0f, "-0"},        {1, "1"},           {100, "100"},
        {37.2f, "37.2"},    {0.25f, "0.25"},   {-3, "-3"},           {0.1f, "0.1"},      {1e-7f, "1e-07"},
        {1.5e-7f, "1.5e-07"}, {1e20f, "1e+20"}, {16777216, "16777216"}, {1234.5f, "1234.5"}, {0.001f, "0.001"},
        {1.0f / 3, "0.33333334"}, {std::numeric_limits<float>::infinity(), "inf"},
    };
    for (const auto& [value, text] : cases) EXPECT_EQ(shortestText(value), text) << text;
}

// The same text as std::to_chars wherever the desktop has it: whole numbers,
// tenths and hundredths, powers of ten and of two (where a float's rounding
// interval is lopsided) and random bit patterns, the extremes among them.
TEST(ShortestText, MatchesToCharsOverTheFloats) {
    std::vector<float> values;
    for (int i = -2000; i <= 2000; ++i) values.insert(values.end(), {float(i), i / 10.0f, i / 100.0f});
    for (int e = -45; e <= 38; ++e) values.insert(values.end(), {std::pow(10.0f, float(e)), std::ldexp(1.0f, e)});
    values.insert(values.end(), {std::numeric_limits<float>::max(), std::numeric_limits<float>::min(),
                                 std::numeric_limits<float>::denorm_min(), 0.1f + 0.2f, 3.14159274f});
    std::mt19937 random(32);
    for (int i = 0; i < 200000; ++i) {
        const std::uint32_t bits = random();
        float v;
        std::memcpy(&v, &bits, sizeof v);
        if (!std::isnan(v)) values.push_back(v);
    }
    int wrong = 0;
    for (float v : values)
        if (shortestText(v) != toChars(v) && ++wrong <= 10) ADD_FAILURE() << toChars(v) << " written " << shortestText(v);
    EXPECT_EQ(wrong, 0);
}

}  // namespace
}  // namespace mh
