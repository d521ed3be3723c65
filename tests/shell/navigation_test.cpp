// The hub, the scene buttons and the truck-assembly level-select menus,
// driven through their buttons as a player presses them.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "tests/shell/shell_fixture.h"

using ::testing::ElementsAre;

namespace mh {
namespace {

// Drives the hub, the level-select menus and the plain scene buttons through small JSON scenes,
// checking which scene opens, what is stored and which sounds play. SetUp writes the build list
// and the destination rooms, then each test writes the scene it starts from, opens a Harness on
// the same directory, sets a stored counter if it needs one, loads the scene and steps a frame
// before pressing anything. Presses open their scene only after a delay, so tests step further
// frames before reading the scene name.
class Navigation : public test::ShellTest {
protected:
    // Every scene a hub button may open, plus the level scenes, each an
    // empty room with its sound service.
    void SetUp() override {
        ShellTest::SetUp();
        buildList({"Hub", "Game1Menu", "Game2Menu", "Game3Menu", "Game4_petnashki", "Game5_ClearBox",
                   "Game2_SpaceShooter", "Game_5_TrafficRun", "Game6_MovePlanet", "Game1Level", "Game2Level",
                   "Game11_DrawDrive"});
        // Hub, Game1Menu and Game2Menu are in the build list but get no room here: a test that
        // loads or opens one must write it first, with hubScene, menuScene or its own JSON.
        for (const char* s : {"Game3Menu", "Game4_petnashki", "Game5_ClearBox", "Game2_SpaceShooter",
                              "Game_5_TrafficRun", "Game6_MovePlanet", "Game1Level", "Game2Level", "Game11_DrawDrive"})
            scene(s, test::soundManager().text());
    }

    // A menu scene: the menu component with its two pages, each page
    // starting as `pagesActive` says, and a page-turn button.
    void menuScene(const std::string& name, const std::string& type, bool pagesActive) {
        // Spliced in without quotes, so the page's "active" field is a JSON boolean rather than a
        // string.
        const std::string active = pagesActive ? "true" : "false";
        // ToPage2 binds two calls to one click, hiding page index 0 and then showing index 1.
        // Broken asks for index 2, one past the end of the two-entry _panelMenu. Level5 is a child
        // of Page1, so it is shown only while that page is.
        scene(name, test::soundManager().text() + R"(,
            {"name": "Menu", "components": [{"type": ")" +
                        type + R"(", "fields": {
                "_panelMenu": [{"ref": "Page1"}, {"ref": "Page2"}]}}]},
            {"name": "Page1", "active": )" +
                        active + R"(, "children": [)" + test::button("Level5", "Menu", type, "LevelStart", 5).text() +
                        R"(]},
            {"name": "Page2", "active": )" +
                        active + R"(},
            {"name": "ToPage2", "components": [{"type": "Button", "fields": {"onClick": [
                {"target": {"ref": "Menu"}, "component": ")" +
                        type + R"(", "method": "MenuFinish", "arg": 0},
                {"target": {"ref": "Menu"}, "component": ")" +
                        type + R"(", "method": "MenuStart", "arg": 1}]}}]},
            )" + test::button("Broken", "Menu", type, "MenuStart", 2).text());
    }

    void hubScene(const std::string& menuGame) {
        // The button and its ButtonManager sit on one object, also named Hub, so a click on "Hub"
        // means this object and not the scene.
        scene("Hub", test::soundManager().text() + R"(,
            {"name": "Hub", "components": [
                {"type": "ButtonManager", "fields": {"_menuGame": ")" +
                         menuGame + R"("}},
                {"type": "Button", "fields": {"onClick": [
                    {"target": {"ref": "Hub"}, "component": "ButtonManager", "method": "LoadMenuGame"}]}}]})");
    }
};

TEST_F(Navigation, MenuOpensOnThePageThatHoldsTheStoredLevel) {
    struct Case {
        const char* menu;
        const char* key;
        int stored;  // 0: never stored
        int counter;
        bool page1, page2;
    };
    // The rows sit on either side of each page boundary: the first menu turns from page 1 to page
    // 2 between 16 and 17, the second between 10 and 11. A counter below 1 becomes 1. The two
    // menus differ past page 2: 33 falls back to 1 in the first, while 21 is kept in the second
    // with both pages hidden.
    const Case cases[] = {
        {"ButtonManagerMenu", "levelTruckGame1", 0, 1, true, false},
        {"ButtonManagerMenu", "levelTruckGame1", -4, 1, true, false},
        {"ButtonManagerMenu", "levelTruckGame1", 16, 16, true, false},
        {"ButtonManagerMenu", "levelTruckGame1", 17, 17, false, true},
        {"ButtonManagerMenu", "levelTruckGame1", 32, 32, false, true},
        {"ButtonManagerMenu", "levelTruckGame1", 33, 1, true, false},  // past the last level: level 1
        {"ButtonManagerMenu2", "levelTruckGame2", 0, 1, true, false},
        {"ButtonManagerMenu2", "levelTruckGame2", -1, 1, true, false},
        {"ButtonManagerMenu2", "levelTruckGame2", 10, 10, true, false},
        {"ButtonManagerMenu2", "levelTruckGame2", 11, 11, false, true},
        {"ButtonManagerMenu2", "levelTruckGame2", 20, 20, false, true},
        {"ButtonManagerMenu2", "levelTruckGame2", 21, 21, false, false},
    };
    for (const Case& c : cases)
        for (bool pagesActive : {false, true}) {
            SCOPED_TRACE(std::string(c.menu) + " stored " + std::to_string(c.stored) +
                         (pagesActive ? ", pages shown in the data" : ", pages hidden in the data"));
            menuScene("Game1Menu", c.menu, pagesActive);
            Harness h(dir.string());
            // A 0 row leaves the key absent, so the 1 expected below has to be written by the menu
            // as it starts.
            if (c.stored != 0) h.prefs().setInt(c.key, c.stored);
            ASSERT_TRUE(h.loadScene("Game1Menu"));
            h.step(1);
            EXPECT_EQ(h.prefs().getInt(c.key), c.counter);
            EXPECT_EQ(h.find("Page1")->activeSelf(), c.page1);
            EXPECT_EQ(h.find("Page2")->activeSelf(), c.page2);
        }
}

TEST_F(Navigation, LevelButtonStoresAtOnceAndOpensTheLevelATenthOfASecondLater) {
    struct Case {
        const char* menu;
        const char* key;
        const char* level;
    };
    for (const Case& c : {Case{"ButtonManagerMenu", "levelTruckGame1", "Game1Level"},
                          Case{"ButtonManagerMenu2", "levelTruckGame2", "Game2Level"}}) {
        SCOPED_TRACE(c.menu);
        // Both menu types run under the scene name Game1Menu, so the level that opens must follow
        // from the component type and not from the scene's name.
        menuScene("Game1Menu", c.menu, true);
        Harness h(dir.string());
        // 3 keeps Page1 open, where Level5 sits, and differs from 5, so the value read after the
        // click can only come from that click.
        h.prefs().setInt(c.key, 3);
        ASSERT_TRUE(h.loadScene("Game1Menu"));
        h.step(1);
        ASSERT_TRUE(h.click("Page1/Level5"));
        // Read before any further step, so storing cannot wait for the delayed scene change.
        EXPECT_EQ(h.prefs().getInt(c.key), 5);
        EXPECT_THAT(sounds(h), ElementsAre("button"));
        h.step(5);  // 0.083 s
        EXPECT_EQ(h.scene().name(), "Game1Menu");
        h.step(2);  // 0.117 s
        EXPECT_EQ(h.scene().name(), c.level);
        // Opening the level must leave the chosen number as it was.
        EXPECT_EQ(h.prefs().getInt(c.key), 5);
    }
}

TEST_F(Navigation, PageButtonsTurnThePageAndABadIndexDoesNothing) {
    menuScene("Game1Menu", "ButtonManagerMenu", true);
    Harness h(dir.string());
    ASSERT_TRUE(h.loadScene("Game1Menu"));
    h.step(1);
    ASSERT_TRUE(h.click("ToPage2"));
    EXPECT_FALSE(h.find("Page1")->activeSelf());
    EXPECT_TRUE(h.find("Page2")->activeSelf());
    // One click gives two sounds because MenuFinish and MenuStart each play one.
    EXPECT_THAT(sounds(h), ElementsAre("button", "button"));
    ASSERT_TRUE(h.click("Broken"));  // index 2 of a two-page list
    EXPECT_FALSE(h.find("Page1")->activeSelf());
    EXPECT_TRUE(h.find("Page2")->activeSelf());
    // Still the two sounds from before: a bad index is silent as well as leaving the pages alone.
    EXPECT_EQ(sounds(h).size(), 2u);
}

TEST_F(Navigation, HubButtonOpensExactlyTheEightMiniGameScenes) {
    struct Case {
        const char* menuGame;
        const char* opens;  // null: stays on the hub
    };
    // The misspelt rows differ from Game1Menu only in letter case, so the match has to be
    // case-sensitive.
    const Case cases[] = {
        {"Game1Menu", "Game1Menu"},
        {"Game2Menu", "Game2Menu"},
        {"Game3Menu", "Game3Menu"},
        {"Game4_petnashki", "Game4_petnashki"},
        {"Game5_ClearBox", "Game5_ClearBox"},
        {"Game2_SpaceShooter", "Game2_SpaceShooter"},
        {"Game_5_TrafficRun", "Game_5_TrafficRun"},
        {"Game6_MovePlanet", "Game6_MovePlanet"},
        {"game1menu", nullptr},
        {"GAME1MENU", nullptr},
        {"Game1menu", nullptr},
        {"Game1Level", nullptr},  // in the build, but not a hub destination
        {"Game11_DrawDrive", nullptr},
        {"", nullptr},
    };
    menuScene("Game1Menu", "ButtonManagerMenu", true);
    menuScene("Game2Menu", "ButtonManagerMenu2", true);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("_menuGame \"") + c.menuGame + "\"");
        hubScene(c.menuGame);
        Harness h(dir.string());
        ASSERT_TRUE(h.loadScene("Hub"));
        h.step(1);
        ASSERT_TRUE(h.click("Hub"));
        // Ten frames, about 0.167 s, outlast the tenth-of-a-second delay, so staying on the hub
        // means refused and not merely pending.
        h.step(10);
        EXPECT_EQ(h.scene().name(), c.opens ? c.opens : "Hub");
        // The press sounds once even when the name opens nothing.
        EXPECT_THAT(sounds(h), ElementsAre("button"));
    }
}

TEST_F(Navigation, MoveMenuOpensAnySceneOfTheBuildAndNothingElse) {
    // The first two names are ones the hub button refuses; MoveMenu accepts them because they are
    // in the build list.
    for (const char* target : {"Game11_DrawDrive", "Game1Level", "NoSuchScene"}) {
        SCOPED_TRACE(target);
        scene("Hub", test::soundManager().text() + R"(,
            {"name": "Go", "components": [{"type": "MoveMenu", "fields": {"nameMenu": ")" +
                         std::string(target) + R"("}}]})");
        Harness h(dir.string());
        ASSERT_TRUE(h.loadScene("Hub"));
        h.step(1);
        ASSERT_TRUE(h.call("Go", "MoveMenu", "MenuStart"));
        h.step(10);
        const bool known = std::string(target) != "NoSuchScene";
        EXPECT_EQ(h.scene().name(), known ? target : "Hub");
        EXPECT_THAT(sounds(h), ElementsAre("button"));
        // An unknown name must leave a line in the log, and a known one must leave none.
        EXPECT_EQ(Log::lines().empty(), known);
    }
}

TEST_F(Navigation, AButtonDestroyedBeforeItsDelayOpensNothing) {
    scene("Hub", test::soundManager().text() + R"(,
        {"name": "Go", "components": [{"type": "MoveMenu", "fields": {"nameMenu": "Game1Level"}}]})");
    Harness h(dir.string());
    ASSERT_TRUE(h.loadScene("Hub"));
    h.step(1);
    ASSERT_TRUE(h.call("Go", "MoveMenu", "MenuStart"));
    // Destroyed after the press but before the delay runs out, so the pending scene change has to
    // go with its object.
    destroy(h.find("Go"));
    h.step(10);
    EXPECT_EQ(h.scene().name(), "Hub");
}

}  // namespace
}  // namespace mh
