// Whole runs through the shipped scenes, by pointer only: from the hub into
// a level-select menu, onto a level, the truck assembled, and the next-level
// button past the last level back to level 1.
#include <gtest/gtest.h>

#include <algorithm>

#include "games/assembly/assembly_bot.h"
#include "engine/input/input.h"
#include "engine/runtime/harness.h"
#include "engine/ui/text_label.h"
#include "engine/ui/ui_rect.h"
#include "games/assembly/part_bottom.h"
#include "games/register.h"

namespace mh::test {
namespace {

class AssemblyFlowTest : public ::testing::Test {
protected:
    void SetUp() override {
        registerGameTypes();
        h = std::make_unique<Harness>();
        ASSERT_TRUE(h->ok()) << h->error();
        ASSERT_TRUE(h->loadScene("Hub"));
        h->step(1);
    }

    // A finger taps the middle of a button, then the scene gets `settle` seconds.
    void tap(const std::string& path, double settle = 0.2) {
        SceneObject* o = h->find(path);
        ASSERT_TRUE(o && o->activeInHierarchy()) << path << " is not on screen in " << h->scene().name();
        Input::pushTap(o->getComponent<UiRect>()->rect().center());
        h->step(1);
        h->runFor(settle);
    }
    void assemble(const std::string& expectedLevelText) {
        ASSERT_EQ(h->find("Canvas/LevelText")->getComponent<TextLabel>()->text(), expectedLevelText);
        const AssemblyBotLevel r = assembleShownLevel(*h);
        ASSERT_TRUE(r.won) << r.problem;
        ASSERT_EQ(r.panel, "LevelComplete");
    }
    // An advert over the level closes with a tap on an empty spot.
    void closeAdvert() {
        const Vec2 screen = Input::screenSize();
        Input::pushTap({screen.x * 0.5f, screen.y * 0.95f});
        h->step(1);
    }

    std::vector<std::string> list(const char* key, const char* field) const {
        std::vector<std::string> out;
        const nlohmann::json state = h->dump();
        for (const auto& e : state[key]) out.push_back(e[field]);
        return out;
    }
    // The sounds from the last part placed on: the panel's, then the button's.
    std::vector<std::string> soundsAfterLastPart() const {
        auto s = list("sounds", "clip");
        auto last = std::find(s.rbegin(), s.rend(), "place_part");
        return {last.base(), s.end()};
    }

    std::unique_ptr<Harness> h;
};

TEST_F(AssemblyFlowTest, HubToTheLastTruckOfTheFirstVariantAndNextLevelStoresOne) {
    tap("Canvas/Game1Menu");
    ASSERT_EQ(h->scene().name(), "Game1Menu");
    tap("Canvas/Page1/NextPage", 0);
    tap("Canvas/Page2/Level32");
    ASSERT_EQ(h->scene().name(), "Game1Level");
    EXPECT_EQ(h->prefs().getInt("levelTruckGame1"), 32);
    assemble("Level 32");
    tap("Canvas/LevelComplete/Card/Next", 2);  // the advert loads 1.5 s after the press

    EXPECT_EQ(h->prefs().getInt("levelTruckGame1"), 1);
    const nlohmann::json state = h->dump();
    EXPECT_EQ(state["loads"], nlohmann::json({"Hub", "Game1Menu", "Game1Level", "Game1Level"}));
    EXPECT_EQ(soundsAfterLastPart(), (std::vector<std::string>{"game_win", "button"}));
    EXPECT_EQ(list("ads", "event"), (std::vector<std::string>{"request", "loaded", "shown"}));
    EXPECT_EQ(h->find("Canvas/LevelText")->getComponent<TextLabel>()->text(), "Level 1");
    EXPECT_NE(h->find("BuildPoint/level01"), nullptr);
}

TEST_F(AssemblyFlowTest, HubToTheSecondVariantPlaysLevelTwentyOneAndWrapsToOne) {
    tap("Canvas/Game2Menu");
    ASSERT_EQ(h->scene().name(), "Game2Menu");
    tap("Canvas/Page1/NextPage", 0);
    tap("Canvas/Page2/Level20");
    ASSERT_EQ(h->scene().name(), "Game2Level");
    assemble("Level 20");
    tap("Canvas/LevelComplete/Card/Next", 2);
    EXPECT_EQ(h->prefs().getInt("levelTruckGame2"), 21);  // the last level is played, not skipped
    closeAdvert();
    assemble("Level 21");
    tap("Canvas/LevelComplete/Card/Next", 2);

    EXPECT_EQ(h->prefs().getInt("levelTruckGame2"), 1);
    const nlohmann::json state = h->dump();
    EXPECT_EQ(state["loads"], nlohmann::json({"Hub", "Game2Menu", "Game2Level", "Game2Level", "Game2Level"}));
    EXPECT_EQ(soundsAfterLastPart(), (std::vector<std::string>{"game_win", "button"}));
    EXPECT_EQ(list("ads", "event"),
              (std::vector<std::string>{"request", "loaded", "shown", "request", "loaded", "shown"}));
    EXPECT_EQ(h->find("Canvas/LevelText")->getComponent<TextLabel>()->text(), "Level 1");
    EXPECT_NE(h->find("BuildPoint/level01"), nullptr);
}

}  // namespace
}  // namespace mh::test
