// The shooter end to end on the shipped content: from the hub through a run
// to the restart and its advert; and the bot on a few of its seeds.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <nlohmann/json.hpp>

#include "games/shooter/shooter_bot.h"
#include "engine/core/random.h"
#include "engine/input/input.h"
#include "engine/runtime/harness.h"
#include "engine/ui/text_label.h"
#include "engine/ui/ui_rect.h"
#include "games/register.h"

namespace mh::test {
namespace {

// Plays the shooter through the harness as a player would, with taps, a held button and the
// joystick, and reads the outcome from labels, stored values and the harness dump. The fixture
// starts in the hub with a fixed random seed and a record of 15, and the test then goes on through
// one run, its restart and the advert. The bot test instead compares whole runs of the same seed
// that differ only in the record stored beforehand.
class ShooterFlowTest : public ::testing::Test {
protected:
    void SetUp() override {
        registerGameTypes();
        // Input is static and outlives the harness, so it is cleared here and again in TearDown; a
        // held pointer or a tilted stick would otherwise reach the next test.
        Input::reset();
        Random::seed(4);
        h = std::make_unique<Harness>();
        h->prefs().setInt("HighScoreGame2", 15);
        ASSERT_TRUE(h->loadScene("Hub"));
        h->step(1);
    }
    void TearDown() override { Input::reset(); }
    Vec2 centre(const std::string& path) { return h->find(path)->getComponent<UiRect>()->rect().center(); }
    std::string text(const std::string& path) { return h->find(path)->getComponent<TextLabel>()->text(); }
    // Steers at the hazard that will reach the ship's line first.
    void seek() {
        // The ship is used unchecked, so callers must first make sure that an object tagged
        // "Player" still exists.
        SceneObject* ship = findByTag("Player");
        float goal = 0, soonest = 1e9f;
        for (SceneObject* o : findAllByTag("Enemy")) {
            const float dz = o->transform().position().z - ship->transform().position().z;
            // Hazards level with or behind the ship are skipped. With hazards 3 and 7 ahead, the x
            // of the one at 3 becomes the goal; with none ahead the goal stays 0 and the ship
            // heads for the middle.
            if (dz > 0 && dz < soonest) {
                soonest = dz;
                goal = o->transform().position().x;
            }
        }
        const float dx = goal - ship->transform().position().x;
        // Full tilt beyond one unit of distance, proportional within it: a ship at x -2 with its
        // goal at 1.5 gets 1, and one 0.25 short gets 0.25.
        Input::pushJoystick({std::clamp(dx, -1.0f, 1.0f), 0});
    }
    std::unique_ptr<Harness> h;
};

TEST_F(ShooterFlowTest, HubToARunThatEndsOnTheRestartPanelThenTheReloadAndItsAdvert) {
    ASSERT_TRUE(h->click("Canvas/Game2_SpaceShooter"));
    h->runFor(0.2);
    ASSERT_EQ(h->scene().name(), "Game2_SpaceShooter");
    h->runFor(3);
    EXPECT_EQ(findAllByTag("Enemy").size(), 0u) << "nothing before the tap";
    EXPECT_EQ(text("Canvas/ScoreText"), "Score: 0");

    Input::pushTap(centre("Canvas/TapToStart/Tap"));
    h->step(1);
    EXPECT_FALSE(h->find("Canvas/TapToStart")->activeSelf());
    Input::pushPointerDown(centre("Canvas/FireButton"));
    h->runFor(8);  // shooting whatever comes down the middle
    Input::pushPointerUp();
    // The ship is looked up before each seek(), which needs it, and the 60 second limit turns a
    // ship that is never hit into a failed assertion instead of an endless loop.
    for (double t = 0; t < 60 && findByTag("Player"); t += h->frameTime()) {
        seek();
        h->step(1);
    }
    ASSERT_EQ(findByTag("Player"), nullptr) << "the ship met a hazard";
    // The record text is still empty when the ship has just gone; it is expected only once the
    // panel shows.
    EXPECT_TRUE(text("Canvas/LevelRestart/HighScoreText").empty());
    SceneObject* panel = h->find("Canvas/LevelRestart");
    for (double t = 0; t < 30 && !panel->activeSelf(); t += h->frameTime()) h->step(1);
    ASSERT_TRUE(panel->activeSelf());
    const std::string scoreLabel = text("Canvas/ScoreText");
    // For "Score: 40" the space is at index 6, so the text from index 7, "40", is parsed.
    const int score = std::stoi(scoreLabel.substr(scoreLabel.find(' ') + 1));
    // The stored 15 stands unless beaten: a score of 10 leaves 15, a score of 40 makes it 40.
    const int record = std::max(15, score);
    EXPECT_EQ(h->prefs().getInt("HighScoreGame2"), record);
    EXPECT_EQ(text("Canvas/LevelRestart/HighScoreText"), "High Score: " + std::to_string(record));

    Input::pushTap(centre("Canvas/LevelRestart/Restart"));
    h->runFor(2);  // the reload, then the advert 1.5 s after the press
    const nlohmann::json state = h->dump();
    // The shooter scene appears twice because the restart loads it again, which is why the panel
    // is not used after this point and objects are looked up afresh.
    EXPECT_EQ(state["loads"], nlohmann::json({"Hub", "Game2_SpaceShooter", "Game2_SpaceShooter"}));
    std::vector<std::string> ads, sounds;
    for (const auto& a : state["ads"]) ads.push_back(a["event"]);
    for (const auto& s : state["sounds"]) sounds.push_back(s["clip"]);
    EXPECT_EQ(ads, (std::vector<std::string>{"request", "loaded", "shown"}));
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "game_over"), 1);
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "explosion_player"), 1);
    EXPECT_GT(std::count(sounds.begin(), sounds.end(), "player_shot"), 0);
    EXPECT_TRUE(h->find("Canvas/TapToStart")->activeSelf()) << "the new run waits for its tap";
    EXPECT_EQ(text("Canvas/ScoreText"), "Score: 0");
}

TEST(ShooterBot, SurvivesThreeWavesScoresStoresABeatenRecordAndKeepsATiedOne) {
    for (std::uint64_t seed : {2u, 9u}) {
        const ShooterBotRun beat = playShooterRun(seed, 0, 3);
        EXPECT_TRUE(beat.problem.empty()) << seed << ": " << beat.problem;
        EXPECT_GE(beat.wavesSurvived, 3) << seed;
        EXPECT_GT(beat.score, 0) << seed;
        EXPECT_EQ(beat.recordAfter, beat.score) << seed;
        EXPECT_TRUE(beat.panelShown && beat.restarted && beat.advertShown) << seed;
        // The tie relies on the seed and wave count alone deciding the score. If the first run
        // scores 120, the three runs start with records 0, 120 and 121 and must end with 120, 120
        // and 121.
        const ShooterBotRun tie = playShooterRun(seed, beat.score, 3);
        EXPECT_EQ(tie.score, beat.score) << seed << ": the same start plays the same";
        EXPECT_EQ(tie.recordAfter, beat.score) << seed;
        EXPECT_EQ(tie.panelText, "High Score: " + std::to_string(beat.score)) << seed;
        const ShooterBotRun lower = playShooterRun(seed, beat.score + 1, 3);
        EXPECT_EQ(lower.recordAfter, beat.score + 1) << seed << ": a lower score leaves the record";
    }
}

}  // namespace
}  // namespace mh::test
