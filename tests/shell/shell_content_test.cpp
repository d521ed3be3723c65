// The shell's content as a player meets it: every scene of the build loads
// with its sound service and camera, the hub's buttons open the scenes they
// are named after, the menus store the level pressed, and the `minihaul`
// command walks the hub into a level from a script.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/runtime/harness.h"
#include "engine/ui/ui_rect.h"
#include "games/register.h"
#include "shell/sound_manager.h"
#include "tests/support/fixture.h"

using ::testing::ElementsAre;

namespace mh {
namespace {

// Loads the content as shipped and walks it at three levels: by clicking buttons by path, by
// tapping their place on a portrait screen, and by running the built command as a separate
// process. The first kind makes a new Harness for each case; the second keeps one in the fixture
// and replaces it by calling SetUp again. In both, a scene is opened and stepped one frame before
// anything is pressed, and 0.2 s is run after a press because scene changes are delayed.
class ShellContent : public ::testing::Test {
protected:
    void SetUp() override {
        registerEngineTypes();
        registerGameTypes();
    }
    // A failed load prints the last log line, if there is one, as the reason.
    static void open(Harness& h, const std::string& scene) {
        ASSERT_TRUE(h.ok()) << h.error();
        ASSERT_TRUE(h.loadScene(scene)) << (Log::lines().empty() ? "" : Log::lines().back());
        h.step(1);
    }
};

TEST_F(ShellContent, EveryBuiltSceneHasItsSoundServiceAndMainCamera) {
    Harness probe;
    ASSERT_TRUE(probe.ok()) << probe.error();
    const auto scenes = probe.content().buildScenes();
    ASSERT_EQ(scenes.front(), "Hub");
    for (const std::string& name : scenes) {
        SCOPED_TRACE(name);
        Harness h;
        open(h, name);
        int services = 0;
        // Counts components and not objects, so two services on one object would fail as well.
        h.scene().forEachObject(
            [&](SceneObject& o) { services += static_cast<int>(o.getComponents<SoundManager>().size()); });
        EXPECT_EQ(services, 1);
        EXPECT_TRUE(SoundManager::instance);
        // By tag: an orbiting camera hangs under its pivot.
        SceneObject* camera = h.scene().findByTag("MainCamera");
        // Has to stop here on null, since the next line reads the camera's name.
        ASSERT_NE(camera, nullptr);
        EXPECT_EQ(camera->name(), "Main Camera");
    }
}

TEST_F(ShellContent, TheContentValidates) {
    Harness h;
    const auto errors = h.content().validateAll();
    // Each validation error becomes its own failure, so one run lists them all; no errors means a
    // pass.
    for (const auto& e : errors) ADD_FAILURE() << e.text();
}

TEST_F(ShellContent, EachHubButtonOpensTheSceneItIsNamedAfter) {
    for (const char* scene : {"Game1Menu", "Game2Menu", "Game3Menu", "Game4_petnashki", "Game5_ClearBox",
                              "Game2_SpaceShooter", "Game_5_TrafficRun", "Game6_MovePlanet", "Game11_DrawDrive"}) {
        SCOPED_TRACE(scene);
        Harness h;
        open(h, "Hub");
        // A click by path does not depend on where the button lies; PortraitPhone tests that part.
        ASSERT_TRUE(h.click(std::string("Canvas/") + scene));
        h.runFor(0.2);
        EXPECT_EQ(h.scene().name(), scene);
    }
}

// Laid out for a portrait phone: a finger on the middle of a button reaches
// that button.
class PortraitPhone : public ShellContent {
protected:
    // Also called from inside the tests to begin each case with a new engine, so no counter or
    // scene carries over from the case before.
    void SetUp() override {
        ShellContent::SetUp();
        // Assigning alone would build the new engine before destroying the old one, so the old one
        // goes first.
        h.reset();  // one engine at a time
        h = std::make_unique<Harness>();
        // Set after the engine exists and before a scene is opened, so the scene is laid out for
        // this size from its first frame.
        Input::setScreenSize({1080, 2340});
    }
    void tap(const std::string& path) {
        SceneObject* o = h->find(path);
        ASSERT_NE(o, nullptr) << path;
        const Vec2 middle = o->getComponent<UiRect>()->rect().center();
        const Vec2 screen = Input::screenSize();
        // A button laid out beyond the edge could not be reached by a finger, so that counts as a
        // failure here.
        ASSERT_TRUE(middle.x > 0 && middle.x < screen.x && middle.y > 0 && middle.y < screen.y) << path;
        std::string error;
        // The script uses absolute time, so the tap is put just ahead of now: at 2 s it is due at
        // 2.05, and the 0.1 s run below passes it.
        const std::string line = std::to_string(Time::time() + 0.05) + " tap " + std::to_string(middle.x) + " " +
                                 std::to_string(middle.y) + "\n";
        ASSERT_TRUE(h->setTimeline(line, "tap", error)) << error;
        h->runFor(0.1);
    }
    // Held by pointer so that SetUp can destroy and rebuild it between cases.
    std::unique_ptr<Harness> h;
};

TEST_F(PortraitPhone, EveryHubButtonTakesATapOnItsMiddle) {
    for (const char* scene : {"Game1Menu", "Game2Menu", "Game3Menu", "Game4_petnashki", "Game5_ClearBox",
                              "Game2_SpaceShooter", "Game_5_TrafficRun", "Game6_MovePlanet", "Game11_DrawDrive"}) {
        SCOPED_TRACE(scene);
        SetUp();
        open(*h, "Hub");
        tap(std::string("Canvas/") + scene);
        h->runFor(0.2);
        EXPECT_EQ(h->scene().name(), scene);
    }
}

TEST_F(PortraitPhone, MenuLevelButtonsStoreTheirOwnNumber) {
    struct Case {
        const char* menu;
        const char* key;
        const char* level;
        int n;
        const char* page;
    };
    // The levels sit at the ends of the pages, 1, 16, 17 and 32 for the first menu and 1, 10, 11
    // and 20 for the second, with two more from inside Page1.
    const Case cases[] = {
        {"Game1Menu", "levelTruckGame1", "Game1Level", 1, "Page1"},
        {"Game1Menu", "levelTruckGame1", "Game1Level", 4, "Page1"},
        {"Game1Menu", "levelTruckGame1", "Game1Level", 13, "Page1"},
        {"Game1Menu", "levelTruckGame1", "Game1Level", 16, "Page1"},
        {"Game1Menu", "levelTruckGame1", "Game1Level", 17, "Page2"},
        {"Game1Menu", "levelTruckGame1", "Game1Level", 32, "Page2"},
        {"Game2Menu", "levelTruckGame2", "Game2Level", 1, "Page1"},
        {"Game2Menu", "levelTruckGame2", "Game2Level", 10, "Page1"},
        {"Game2Menu", "levelTruckGame2", "Game2Level", 11, "Page2"},
        {"Game2Menu", "levelTruckGame2", "Game2Level", 20, "Page2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.menu) + " level " + std::to_string(c.n));
        SetUp();
        // Level 2 lies on Page1 in both menus, so the start page is known and a Page2 case needs
        // exactly one page turn. No case presses 2, so a press that stored nothing would show.
        h->prefs().setInt(c.key, 2);
        open(*h, c.menu);
        if (std::string(c.page) == "Page2") tap("Canvas/Page1/NextPage");
        tap(std::string("Canvas/") + c.page + "/Level" + std::to_string(c.n));
        EXPECT_EQ(h->prefs().getInt(c.key), c.n);
        h->runFor(0.2);
        EXPECT_EQ(h->scene().name(), c.level);
    }
}

TEST_F(ShellContent, PageButtonsTurnBetweenTheTwoPages) {
    for (const char* menu : {"Game1Menu", "Game2Menu"}) {
        SCOPED_TRACE(menu);
        Harness h;
        // Nothing is stored here, so the menu falls back to level 1 and opens on Page1.
        open(h, menu);
        ASSERT_TRUE(h.click("Canvas/Page1/NextPage"));
        EXPECT_FALSE(h.find("Canvas/Page1")->activeSelf());
        EXPECT_TRUE(h.find("Canvas/Page2")->activeSelf());
        ASSERT_TRUE(h.click("Canvas/Page2/PreviousPage"));
        EXPECT_TRUE(h.find("Canvas/Page1")->activeSelf());
        EXPECT_FALSE(h.find("Canvas/Page2")->activeSelf());
        // Back sits outside the pages, so it works whichever page is showing.
        ASSERT_TRUE(h.click("Canvas/Back"));
        h.runFor(0.2);
        EXPECT_EQ(h.scene().name(), "Hub");
    }
}

TEST_F(ShellContent, ScenesStillToComeLeadBackToTheHub) {
    for (const char* scene : {"Game3Menu", "Game3Level", "Game4_petnashki", "Game5_ClearBox", "Game2_SpaceShooter",
                              "Game_5_TrafficRun", "Game6_MovePlanet", "Game11_DrawDrive"}) {
        SCOPED_TRACE(scene);
        Harness h;
        open(h, scene);
        if (!h.find("Canvas/Back")) continue;  // a real scene of that game has replaced the placeholder
        ASSERT_TRUE(h.click("Canvas/Back"));
        h.runFor(0.2);
        EXPECT_EQ(h.scene().name(), "Hub");
    }
}

// Returns the command's whole output; status is left as the caller set it if the process cannot be
// started.
std::string runCommand(const std::string& args, int& status) {
    std::string out;
    // Errors are folded into the same output, so a failing run can show its reason in the test
    // message.
    FILE* p = popen((std::string(MINIHAUL_BIN) + " " + args + " 2>&1").c_str(), "r");
    if (!p) return out;
    char buf[4096];
    std::size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    const int s = pclose(p);
    // A command ended by a signal has no exit code and is reported as -1.
    status = WIFEXITED(s) ? WEXITSTATUS(s) : -1;
    return out;
}

TEST(ShellWalk, TheRunCommandWalksFromTheHubIntoALevel) {
    // Starts as a failure, so a command that never ran cannot pass for a 0.
    int status = -1;
    const std::string out = runCommand(
        "run --scene Hub --script " + std::string(MINIHAUL_EXAMPLES) + "/shell/hub_to_level.txt --seconds 2 --dump -",
        status);
    ASSERT_EQ(status, 0) << out;
    // Other output may come before the dump, so parsing starts at the first brace.
    const auto start = out.find('{');
    ASSERT_NE(start, std::string::npos) << out;
    // With exceptions switched off, bad JSON gives a discarded value, and the next check can print
    // the output.
    const nlohmann::json d = nlohmann::json::parse(out.substr(start), nullptr, false);
    ASSERT_FALSE(d.is_discarded()) << out;
    EXPECT_EQ(d["scene"], "Game1Level");
    EXPECT_THAT(d["loads"], ElementsAre("Hub", "Game1Menu", "Game1Level"));
    EXPECT_EQ(d["prefs"]["levelTruckGame1"], 5);
    // Indexing a const JSON array past its end is undefined, so the size is checked before the
    // entries are read.
    ASSERT_GE(d["sounds"].size(), 2u);
    for (int i : {0, 1}) {
        EXPECT_EQ(d["sounds"][i]["clip"], "button");
        EXPECT_EQ(d["sounds"][i]["source"], "SoundManager");
    }
    // The tolerance of 0.02 s is a little more than one frame at 60 per second, about 0.017 s.
    EXPECT_NEAR(d["sounds"][0]["t"].get<double>(), 0.5, 0.02);
    EXPECT_NEAR(d["sounds"][1]["t"].get<double>(), 1.0, 0.02);
}

}  // namespace
}  // namespace mh
