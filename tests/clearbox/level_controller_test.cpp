// The box-clearing controller's decision, as a player sees it: which panel
// shows when the loader comes to rest, the box label and bar, the taps, the
// complete label and the level-1 hints.
#include "games/clearbox/level_controller.h"

#include "tests/clearbox/clearbox_fixture.h"

namespace mh::test {
namespace {

using LevelControllerTest = ClearBoxTest;

TEST_F(LevelControllerTest, ALoaderAtRestBeforeAnyTapDecidesNothing) {
    ASSERT_TRUE(load());
    // 100 frames of 0.02 s make 2 s, longer than the one-second wait before the complete panel, so
    // a win decided early would be visible by now.
    h->step(100);
    EXPECT_TRUE(LoaderPlayer::PlayerPokoi) << "the loader starts at rest";
    EXPECT_FALSE(LevelController::_levelPobeda);
    EXPECT_FALSE(shown("Canvas/LevelComplete"));
    EXPECT_FALSE(shown("Canvas/LevelRestart"));
}

TEST_F(LevelControllerTest, BrushingThePlatformAndRestingElsewhereInTheBandWinsOneSecondLater) {
    ASSERT_TRUE(load());
    // The loader is 0.5 high, so at y = 0.45 its underside is at 0.2, which is 0.05 inside the
    // platform's top at 0.25. Its sideways speed keeps it from counting as at rest.
    brushPlatform();
    EXPECT_GE(controller().platformSteps(), 1);
    EXPECT_FALSE(LevelController::_levelPobeda) << "still moving";
    // Far from the platform on purpose: the earlier contact steps are remembered, so the loader
    // need not rest where it touched.
    restAt({0, 5, 0});
    EXPECT_TRUE(LevelController::_levelPobeda);
    EXPECT_FALSE(LoaderPlayer::PlayerPokoi) << "held clear once the level is decided";
    EXPECT_FALSE(shown("Canvas/LevelComplete")) << "the panel comes a second later";
    h->runFor(1.0);
    EXPECT_TRUE(shown("Canvas/LevelComplete"));
    EXPECT_FALSE(shown("Canvas/LevelRestart"));
    h->step(1);  // the panel's own start step plays the win sound
    EXPECT_EQ(sounds("game_win"), 1);
}

TEST_F(LevelControllerTest, OneStepOnTheRoadThenRestingOnThePlatformLosesAtOnce) {
    ASSERT_TRUE(load());
    // At x = 5 the loader spans 4.5 to 5.5, clear of the platform's edge at 1, so the single step
    // counts for the road alone.
    brushRoad(1);
    EXPECT_EQ(controller().roadSteps(), 1);
    placeLoader({0, 0.5f, 0});  // just above the platform: it settles there, touching it
    h->step(1);
    // Now the underside is at 0.24, 0.01 into the platform, and the loader is still. It has
    // touched both surfaces when it comes to rest, and the road contact decides.
    placeLoader({0, 0.49f, 0});
    h->step(3);
    EXPECT_GE(controller().platformSteps(), 1);
    EXPECT_TRUE(shown("Canvas/LevelRestart"));
    EXPECT_FALSE(shown("Canvas/LevelComplete"));
    // Longer than the second a win waits, so a complete panel that was wrongly scheduled would
    // show up here.
    h->runFor(2);
    EXPECT_FALSE(shown("Canvas/LevelComplete")) << "a lost level never shows the complete panel";
    EXPECT_EQ(sounds("game_over"), 1);
}

TEST_F(LevelControllerTest, ContactStepsAccumulateAndTheFirstOutcomeStands) {
    ASSERT_TRUE(load());
    brushPlatform();
    restAt({0, 5, 0});
    ASSERT_TRUE(LevelController::_levelPobeda);
    // These steps fall between the decision and its panel: with the rests around them they take
    // about 0.2 s of the second. A road contact in that gap must not turn the win into a loss.
    brushRoad(5);
    restAt({0, 5, 0});
    h->runFor(1.5);
    EXPECT_TRUE(shown("Canvas/LevelComplete"));
    EXPECT_FALSE(shown("Canvas/LevelRestart")) << "one end panel: the win stands";
}

TEST_F(LevelControllerTest, TheBarIsFullWithEveryBoxAndEmptyAfterTheLastWithASoundAndABurstPerTap) {
    ASSERT_TRUE(load());
    EXPECT_EQ(controller().boxesAtStart(), 2u);
    EXPECT_EQ(text("Canvas/Count"), "2");
    EXPECT_FLOAT_EQ(fill(), 1);
    ASSERT_TRUE(tapBox("Box1"));
    EXPECT_EQ(LevelController::_cauntBox, 1);
    // The count changes in the frame of the tap, while label and bar are read one frame later. The
    // bar is boxes left over boxes at the start, here 1 / 2 = 0.5.
    h->step(1);
    EXPECT_EQ(text("Canvas/Count"), "1");
    EXPECT_FLOAT_EQ(fill(), 0.5f);
    EXPECT_NE(h->scene().findByName("burst"), nullptr) << "a burst where the box was";
    ASSERT_TRUE(tapBox("Box2"));
    h->step(1);
    EXPECT_EQ(text("Canvas/Count"), "0");
    EXPECT_FLOAT_EQ(fill(), 0);
    EXPECT_EQ(sounds("button"), 2);
    h->runFor(1.1);
    EXPECT_EQ(h->scene().findByName("burst"), nullptr) << "each burst is gone a second later";
}

TEST_F(LevelControllerTest, ATapAfterTheOutcomeRemovesTheBoxButLabelAndBarKeepTheirValues) {
    ASSERT_TRUE(load());
    brushRoad(1);
    restAt({0, 5, 0});
    ASSERT_TRUE(shown("Canvas/LevelRestart"));
    ASSERT_TRUE(tapBox("Box1"));
    h->step(5);
    // The static count goes on after the outcome while the label stays at 2, so the two may differ
    // once a level is decided.
    EXPECT_EQ(LevelController::_cauntBox, 1);
    EXPECT_EQ(text("Canvas/Count"), "2");
    EXPECT_FLOAT_EQ(fill(), 1);
}

TEST_F(LevelControllerTest, TheCompleteLabelReadsTheLevelStoredWhenItShows) {
    ASSERT_TRUE(load(clearBoxScene(), 2));
    EXPECT_EQ(text("Canvas/LevelText"), "LEVEL 2");
    brushPlatform();
    restAt({0, 5, 0});
    // The scene was loaded at level 2, so reading 7 below proves that the label takes the stored
    // key when the panel opens and not the number from the load.
    storeKey(keys::Game5ClearBox, 7);  // before the panel's second is up
    h->runFor(1.0);
    EXPECT_EQ(text("Canvas/LevelComplete/Text"), "Level 7 Complete");
}

TEST_F(LevelControllerTest, TheHintsShowOnLevelOneOnlyAndAStoredZeroIsLevelOne) {
    const struct {
        int stored;
        int level;
        bool hints;
    } cases[] = {{0, 1, true}, {-3, 1, true}, {1, 1, true}, {2, 2, false}};
    // All cases share one harness, and each load replaces the scene. Stored values of 0 and -3
    // must read back as 1, not merely be shown as level 1.
    for (const auto& c : cases) {
        SCOPED_TRACE("stored " + std::to_string(c.stored));
        ASSERT_TRUE(load(clearBoxScene(), c.stored));
        h->runFor(2);
        EXPECT_EQ(readKey(keys::Game5ClearBox), c.level);
        EXPECT_EQ(shown("Canvas/Tap"), c.hints);
        EXPECT_EQ(shown("Canvas/Move"), c.hints);
    }
}

}  // namespace
}  // namespace mh::test
