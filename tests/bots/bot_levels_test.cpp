// The loop every bot shares: the range --level is checked against, the
// screen --screen asks for, and the exit status.
#include "bots/level_loop.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/input/input.h"

namespace mh::test {
namespace {

TEST(BotLevels, PlaysTheRangeAskedForOnTheScreenAskedFor) {
    struct Case {
        int level;
        std::vector<int> played;
        int status;
    };
    const BotLevels levels{"demo", 0, 3, "demo has levels 0-3"};
    const Case cases[] = {
        {-1, {0, 1, 2, 3}, 1},  // level 2 is lost
        {1, {1}, 0},
        {3, {3}, 0},
        {4, {}, 1},   // out of range: nothing played
        {-2, {}, 1},
    };
    for (const Case& c : cases) {
        std::vector<int> played;
        std::vector<Vec2> screens;
        const int status = playBotLevels(levels, c.level, {1080, 2340}, [&](Harness&, int n) {
            played.push_back(n);
            screens.push_back(Input::screenSize());
            return n != 2;
        });
        EXPECT_EQ(played, c.played) << "level " << c.level;
        EXPECT_EQ(status, c.status) << "level " << c.level;
        // A new harness starts on the default screen; the bot must still play on the one asked for.
        for (Vec2 s : screens) EXPECT_EQ(s, (Vec2{1080, 2340})) << "level " << c.level;
    }
    // With no range message any level is played (the runner's seeds).
    std::vector<int> played;
    EXPECT_EQ(playBotLevels({"seeds", 1, 50, "", "tracks"}, 77, {450, 800},
                            [&](Harness&, int n) { return played.push_back(n), true; }),
              0);
    EXPECT_EQ(played, std::vector<int>{77});
}

}  // namespace
}  // namespace mh::test
