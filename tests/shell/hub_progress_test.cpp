// The hub as a returning player reads it: each game's button says how far
// the player is, from the key that game already stores, and marks the games
// never played; the icons sit beside the names, one of its own per game.
#include "shell/hub_progress.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/runtime/harness.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text_label.h"
#include "engine/ui/ui_rect.h"
#include "games/register.h"
#include "tests/shell/shell_fixture.h"

using ::testing::HasSubstr;

namespace mh {
namespace {

class HubProgressTest : public ::testing::Test {
protected:
    void SetUp() override {
        registerEngineTypes();
        registerGameTypes();
    }
    void openHub() {
        ASSERT_TRUE(h.ok()) << h.error();
        ASSERT_TRUE(h.loadScene("Hub"));
        h.step(1);
    }
    bool shown(const std::string& path) {
        SceneObject* o = h.find(path);
        return o && o->activeInHierarchy();
    }
    std::string text(const std::string& path) {
        SceneObject* o = h.find(path);
        return o && o->getComponent<TextLabel>() ? o->getComponent<TextLabel>()->text() : "(no label)";
    }
    Harness h;
};

// The hub's games with a key, as a fresh store shows them: nothing done, all new.
TEST_F(HubProgressTest, AFreshPlayerSeesEveryGameNewWithNothingDone) {
    const std::map<std::string, std::string> fresh = {
        {"Game1Menu", "0/32 done"},         {"Game2Menu", "0/21 done"},         {"Game3Menu", "0/500 done"},
        {"Game4_petnashki", "0/16 done"},   {"Game5_ClearBox", "0/20 done"},    {"Game2_SpaceShooter", "Best 0"},
        {"Game_5_TrafficRun", "0/20 done"}, {"Game6_MovePlanet", "0/100 done"}, {"Game11_DrawDrive", "0/24 done"},
    };
    openHub();
    for (const auto& [button, shows] : fresh) {
        SCOPED_TRACE(button);
        EXPECT_EQ(text("Canvas/" + button + "/Progress"), shows);
        EXPECT_TRUE(shown("Canvas/" + button + "/New"));
    }
    // Looking is not playing: the hub stores nothing.
    EXPECT_TRUE(h.dump()["prefs"].empty()) << h.dump()["prefs"].dump();
}

TEST_F(HubProgressTest, EachButtonShowsHowFarItsStoredKeyIs) {
    struct Case {
        const char* button;
        const char* key;
        int stored;
        const char* shows;
        bool isNew;
    } cases[] = {
        {"Game1Menu", "levelTruckGame1", 5, "4/32 done", false},  // level 5 to play: four behind
        {"Game1Menu", "levelTruckGame1", 32, "31/32 done", false},
        {"Game2Menu", "levelTruckGame2", 21, "20/21 done", false},      // the last level itself is still to play
        {"Game3Menu", "levelTruckGame3", 1, "0/500 done", false},       // opened once: played, none done
        {"Game4_petnashki", "Game4Petnashki", 17, "0/16 done", false},  // past the table: the game plays level 1
        {"Game5_ClearBox", "Game5ClearBox", -3, "0/20 done", true},     // the first-start rule has not run
        {"Game_5_TrafficRun", "Game9TrafficRun", 20, "19/20 done", false},
        {"Game6_MovePlanet", "Game6MovePlanet", 100, "99/100 done", false},
        {"Game11_DrawDrive", "Game11DrawDrive", 2, "1/24 done", false},
        {"Game2_SpaceShooter", "HighScoreGame2", 120, "Best 120", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " = " + std::to_string(c.stored));
        h.prefs().setInt(c.key, c.stored);
        openHub();
        const std::string button = std::string("Canvas/") + c.button;
        EXPECT_EQ(text(button + "/Progress"), c.shows);
        EXPECT_EQ(shown(button + "/New"), c.isNew);
        EXPECT_EQ(h.prefs().getInt(c.key), c.stored);  // read only: the game itself applies its rules
    }
}

TEST_F(HubProgressTest, AGameWithNoStoredKeyShowsNoProgressAndNoMark) {
    openHub();
    for (const char* button : {"ArenaShooter", "ObstacleCourse"}) {
        SCOPED_TRACE(button);
        const std::string path = std::string("Canvas/") + button;
        ASSERT_NE(h.find(path), nullptr);
        EXPECT_EQ(h.find(path + "/Progress"), nullptr);
        EXPECT_EQ(h.find(path + "/New"), nullptr);
        EXPECT_EQ(h.find(path)->getComponent<HubProgress>(), nullptr);
    }
}

// What the player saw on the buttons comes from what the last level stored:
// a level won, back to the hub, one more done.
TEST_F(HubProgressTest, ALevelWonShowsOnTheHubWhenThePlayerComesBack) {
    h.prefs().setInt("Game4Petnashki", 3);
    openHub();
    EXPECT_EQ(text("Canvas/Game4_petnashki/Progress"), "2/16 done");
    ASSERT_TRUE(h.loadScene("Game4_petnashki"));
    h.step(1);
    ASSERT_TRUE(h.call("Canvas/LevelComplete", "NextLevelGame4", "NextLevevel"));
    h.runFor(0.2);
    openHub();
    EXPECT_EQ(text("Canvas/Game4_petnashki/Progress"), "3/16 done");
}

// Every hub button, on a tall phone, on the default screen and sideways:
// the icon, the name, the progress and the mark each keep to their own part
// of the button, and no two games share an icon.
TEST_F(HubProgressTest, IconsSitBesideTheNamesAndEachGameHasItsOwn) {
    const auto overlap = [](const ScreenRect& a, const ScreenRect& b) {
        return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
    };
    const auto inside = [](const ScreenRect& part, const ScreenRect& whole) {
        return part.x >= whole.x - 0.5f && part.y >= whole.y - 0.5f &&
               part.x + part.width <= whole.x + whole.width + 0.5f &&
               part.y + part.height <= whole.y + whole.height + 0.5f;
    };
    for (const Vec2 screen : {Vec2{450, 800}, Vec2{1080, 2340}, Vec2{800, 450}}) {
        SCOPED_TRACE(std::to_string(screen.x) + "x" + std::to_string(screen.y));
        Input::setScreenSize(screen);
        openHub();
        std::set<std::string> icons;
        int buttons = 0;
        for (SceneObject* button : h.find("Canvas")->transform().children()) {
            if (!button->getComponent<Button>() || button->name() == "Sound") continue;
            SCOPED_TRACE(button->name());
            ++buttons;
            const std::string path = button->path();
            const ScreenRect whole = button->getComponent<UiRect>()->rect();
            std::vector<std::pair<std::string, ScreenRect>> parts;
            for (const char* part : {"Icon", "Label", "Progress", "New"})
                if (SceneObject* o = h.find(path + "/" + part))
                    parts.emplace_back(part, o->getComponent<UiRect>()->rect());
            ASSERT_GE(parts.size(), 2u);
            for (std::size_t i = 0; i < parts.size(); ++i) {
                EXPECT_TRUE(inside(parts[i].second, whole)) << parts[i].first;
                for (std::size_t j = i + 1; j < parts.size(); ++j)
                    EXPECT_FALSE(overlap(parts[i].second, parts[j].second))
                        << parts[i].first << " over " << parts[j].first;
            }
            icons.insert(h.find(path + "/Icon")->getComponent<Image>()->sprite);
        }
        EXPECT_EQ(buttons, 11);
        EXPECT_EQ(icons.size(), 11u);
    }
}

class HubProgressData : public test::ShellTest {};

// A HubProgress that could show nothing true is named by `minihaul validate`,
// and at run time it says so and leaves its label alone.
TEST_F(HubProgressData, AKeyItCannotShowOrAMissingLabelIsNamed) {
    buildList({"Hub"});
    const auto progress = [](const char* name, const char* key, bool withLabel) {
        test::json fields = {{"storedKey", key}};
        if (withLabel) fields["label"] = test::objectRef(std::string(name) + "/Text");
        return test::Obj(name)
            .with("HubProgress", fields)
            .child(test::Obj("Text").with("TextLabel", {{"text", "as written"}}));
    };
    scene("Hub", test::soundManager().text() + "," + progress("Coins", "CoinGame3", true).text() + "," +
                     progress("Hint", "hintArena", true).text() + "," +
                     progress("Unlabelled", "Game5ClearBox", false).text() + "," +
                     progress("Good", "Game5ClearBox", true).text());
    Harness h(dir.string());
    ASSERT_TRUE(h.ok()) << h.error();
    std::string all;
    for (const auto& e : h.content().validateAll()) all += e.text() + "\n";
    EXPECT_THAT(all, HasSubstr("object 'Coins', component 'HubProgress', field 'storedKey': expected a level counter "
                               "or high score of the stored keys, got \"CoinGame3\""));
    EXPECT_THAT(all, HasSubstr("object 'Hint', component 'HubProgress', field 'storedKey'"));
    EXPECT_THAT(all, HasSubstr("object 'Unlabelled', component 'HubProgress', field 'label'"));
    EXPECT_THAT(all, ::testing::Not(HasSubstr("'Good'")));

    ASSERT_TRUE(h.loadScene("Hub"));
    h.step(1);
    EXPECT_EQ(h.find("Coins/Text")->getComponent<TextLabel>()->text(), "as written");
    EXPECT_EQ(h.find("Good/Text")->getComponent<TextLabel>()->text(), "0/20 done");
    bool named = false;
    for (const std::string& line : Log::lines()) named |= line.find("HubProgress on 'Coins'") != std::string::npos;
    EXPECT_TRUE(named);
}

}  // namespace
}  // namespace mh
