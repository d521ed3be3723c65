// Both assembly bots win every level of the shipped content by pointer alone.
#include "games/assembly/assembly_bot.h"

#include <gtest/gtest.h>

#include "engine/runtime/harness.h"
#include "games/register.h"

namespace mh::test {
namespace {

TEST(AssemblyBot, WinsEveryLevelOfBothVariants) {
    registerGameTypes();
    struct Variant {
        int number, levels, parts;
    } variants[] = {{1, 32, 8}, {2, 21, 6}};
    for (const Variant& v : variants) {
        Harness h;
        ASSERT_TRUE(h.ok()) << h.error();
        const auto results = playAllAssemblyLevels(h, v.number);
        ASSERT_EQ(static_cast<int>(results.size()), v.levels);
        for (const AssemblyBotLevel& r : results) {
            SCOPED_TRACE(testing::Message() << "assembly" << v.number << " level " << r.level);
            EXPECT_TRUE(r.won) << r.problem;
            EXPECT_EQ(r.partsPlaced, v.parts);
            EXPECT_EQ(r.taps, v.parts);  // one press per part: nothing missed
            EXPECT_EQ(r.panel, "LevelComplete");
            EXPECT_GT(r.seconds, 0.5);
        }
    }
}

}  // namespace
}  // namespace mh::test
