// The road-tile puzzle end to end on the shipped content: from the hub into
// the last level, solved by taps, driven, and on to level 1 with an advert;
// the bot over every level; and the content check.
#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>

#include "games/roadtiles/roadtiles_bot.h"
#include "engine/core/random.h"
#include "engine/input/input.h"
#include "engine/runtime/harness.h"
#include "engine/ui/text_label.h"
#include "games/register.h"
#include "games/roadtiles/controller_game4.h"
#include "games/roadtiles/roadtiles.h"

namespace mh::test {
namespace {

// Plays the shipped scenes through one harness per test, with none of the small levels the other
// road-tile tests write. Input and the random generator are global, so SetUp resets both before
// the harness is built. Results are mostly read from the JSON of dump(), whose sounds, loads and
// ads entries the helpers list or count. The long test follows a single session, so each of its
// expectations builds on the presses and scene loads before it.
class RoadTilesFlowTest : public ::testing::Test {
protected:
    void SetUp() override {
        registerGameTypes();
        Input::reset();
        Random::seed(5);
        h = std::make_unique<Harness>();
    }
    void TearDown() override {
        // The flag is static and outlives the harness: left true by a test that ends in mid-drive,
        // it would set the next test's truck going.
        ControllerGame4::moveTruckPlayer = false;
        Input::reset();
    }
    std::vector<std::string> list(const nlohmann::json& state, const char* what, const char* key) {
        std::vector<std::string> out;
        for (const auto& e : state[what]) out.push_back(e[key]);
        return out;
    }
    int sounds(const nlohmann::json& state, const std::string& clip) {
        int n = 0;
        for (const auto& s : state["sounds"]) n += s["clip"] == clip;
        return n;
    }
    std::unique_ptr<Harness> h;
};

TEST_F(RoadTilesFlowTest, HubToTheLastLevelSolvedByTapsDrivenAndOnToLevel1) {
    // Saved before any scene loads, because the game scene picks its level from this value: 16
    // gives the label LEVEL 16 and the template level16.
    h->prefs().setInt("Game4Petnashki", 16);
    ASSERT_TRUE(h->loadScene("Hub"));
    h->step(1);
    ASSERT_TRUE(h->click("Canvas/Game4_petnashki"));
    h->runFor(0.2);
    ASSERT_EQ(h->scene().name(), "Game4_petnashki");
    EXPECT_EQ(h->find("Canvas/LevelText")->getComponent<TextLabel>()->text(), "LEVEL 16");
    ASSERT_NE(h->find("BuildPoint/level16"), nullptr);
    EXPECT_FALSE(h->find("Canvas/LevelComplete")->activeSelf());

    const RoadTilesBotLevel played = solveShownRoadTiles(*h);
    ASSERT_TRUE(played.won) << played.problem;
    EXPECT_GT(played.taps, 0);
    nlohmann::json state = h->dump();
    EXPECT_EQ(sounds(state, "motor"), 1) << "the truck sets off once";
    EXPECT_EQ(sounds(state, "button"), played.taps + 1) << "each tap, and the hub button";
    EXPECT_EQ(sounds(state, "game_win"), 1);
    EXPECT_GE(sounds(state, "engine_high_accel"), 1);
    EXPECT_EQ(h->find("Canvas/LevelComplete/Title")->getComponent<TextLabel>()->text(), "Level 16 Complete");

    ASSERT_TRUE(h->click("Canvas/LevelComplete/Next"));
    EXPECT_EQ(h->prefs().getInt("Game4Petnashki"), 1) << "the wrap after the last level";
    h->runFor(2);  // the advert loads 1.5 s after the press
    state = h->dump();
    // Next loads the same scene again, not one per level; the saved number, now 1, is what makes
    // it build level01.
    EXPECT_EQ(state["loads"], nlohmann::json({"Hub", "Game4_petnashki", "Game4_petnashki"}));
    EXPECT_EQ(list(state, "ads", "event"), (std::vector<std::string>{"request", "loaded", "shown"}));
    EXPECT_EQ(sounds(state, "button"), played.taps + 1) << "the road-tile next button plays no sound";
    EXPECT_NE(h->find("BuildPoint/level01"), nullptr);
    EXPECT_FALSE(ControllerGame4::moveTruckPlayer) << "cleared when the scene starts again";
}

TEST_F(RoadTilesFlowTest, TheBotWinsEveryLevelByTapsAlone) {
    // One harness serves all the levels, so each starts from whatever the level before left
    // behind. EXPECT rather than ASSERT lets the loop go on and name every level that fails.
    for (int level = 1; level <= kRoadTilesLastLevel; ++level) {
        const RoadTilesBotLevel r = playRoadTilesLevel(*h, level);
        EXPECT_TRUE(r.won) << "level " << level << ": " << r.problem;
    }
}

TEST_F(RoadTilesFlowTest, TheShippedLevelsPassTheContentCheck) {
    std::vector<DataError> errors;
    validateRoadTilesContent(h->content(), errors);
    for (const DataError& e : errors) ADD_FAILURE() << e.text();
}

}  // namespace
}  // namespace mh::test
