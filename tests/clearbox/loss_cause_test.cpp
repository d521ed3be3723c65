// A loader that falls below the road loses the level at once, and the
// restart panel says which rule lost it: the road, the band, the fall.
#include <functional>

#include "games/clearbox/loader_fall.h"
#include "tests/clearbox/clearbox_fixture.h"

namespace mh::test {
namespace {

using LossCauseTest = ClearBoxTest;

// Each case loads the level afresh, plays its moves, then expects the panel, the flag and the text
// to agree with its reason. An empty reason means the level is still open, so panel and flag must
// both stay off.
TEST_F(LossCauseTest, TheRestartPanelNamesTheRuleThatLostTheLevel) {
    struct Case {
        const char* what;
        std::function<void()> play;
        const char* reason;  // empty: still open
    };
    // Starts a unit below the -2 that the last case shows to be still open, already moving down,
    // so no rest is involved.
    auto fall = [this] {
        placeLoader({0, -3, 0}, {0, -1, 0});
        h->step(2);
    };
    const Case cases[] = {
        {"touched the road, then rests",
         [this] {
             brushRoad(1);
             restAt({0, 5, 0});
         },
         "road"},
        {"rests outside the band",
         [this] {
             restAt({3, 5, 0});
         },
         "band"},
        {"road and band both: the road is named",
         [this] {
             // The rest at x 3 is enough to lose by the band, as the case above shows, so only the
             // order of the rules can make this read "road".
             brushRoad(1);
             restAt({3, 5, 0});
         },
         "road"},
        {"falls below the road, never resting", fall, "fall"},
        {"touched the road, then falls: the fall decided it",
         [&] {
             brushRoad(1);
             fall();
         },
         "fall"},
        {"at the fall height itself, moving: still open",
         [this] {
             placeLoader({0, -2, 0}, {0.5f, 0, 0});
             h->step(1);
         },
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(load());
        c.play();
        const bool lost = *c.reason != '\0';
        EXPECT_EQ(shown("Canvas/LevelRestart"), lost);
        // The flag is expected true after a loss, so it does not tell a win from a loss here.
        EXPECT_EQ(LevelController::_levelPobeda, lost);
        if (lost) {
            EXPECT_EQ(text("Canvas/LevelRestart/Text"), c.reason);
        }
        // Leaves time for a delayed win panel to appear, which would be wrong in the lost cases
        // and the open one alike.
        h->runFor(1.5);
        EXPECT_FALSE(shown("Canvas/LevelComplete"));
    }
}

TEST_F(LossCauseTest, AFallDecidesOnceAndALaterRestOnThePlatformDoesNotWin) {
    ASSERT_TRUE(load());
    brushPlatform();
    placeLoader({0, -3, 0}, {0, -1, 0});
    h->step(1);
    ASSERT_TRUE(shown("Canvas/LevelRestart"));
    // This rest comes after the level is decided, so it must add neither a win panel nor a second
    // "game_over" sound, and the reason must stay "fall".
    restAt({0, 0.5f, 0});
    h->runFor(1.5);
    EXPECT_FALSE(shown("Canvas/LevelComplete"));
    EXPECT_EQ(text("Canvas/LevelRestart/Text"), "fall");
    EXPECT_EQ(sounds("game_over"), 1);
}

}  // namespace
}  // namespace mh::test
