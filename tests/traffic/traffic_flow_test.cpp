// The traffic run end to end on the shipped content: from the hub's button
// through the first-entry level, braking for traffic, to the finish and
// the next level with its advert; the bot over every level; the content check.
#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>

#include "games/traffic/traffic_bot.h"
#include "engine/core/random.h"
#include "engine/input/input.h"
#include "engine/runtime/harness.h"
#include "engine/ui/ui_rect.h"
#include "games/register.h"
#include "games/traffic/level_generator_game5_traffic.h"
#include "games/traffic/move_player_traffic.h"
#include "games/traffic/traffic_content_check.h"
#include "tests/support/fixture.h"

namespace mh::test {
namespace {

// Plays the shipped traffic run headless from the Hub to the next level, lets the bot drive every
// level, and runs the content check on small broken folders and on the shipped content. The flow
// tests use clicks, taps and game time, then read the outcome from live objects and from the
// harness dump; the content tests compare error texts. There is no shared fixture, so each test
// registers the game types itself before it makes a harness or a content library. objectAt()
// returns a pointer into the dump it is given, or null, so that dump has to stay alive and
// unchanged while the pointer is in use.
const nlohmann::json* objectAt(const nlohmann::json& state, const std::string& path) {
    for (const auto& o : state["objects"])
        if (o["path"] == path) return &o;
    return nullptr;
}

TEST(TrafficFlow, HubToTheFirstLevelThroughTheTrafficToTheFinishAndTheNextLevel) {
    registerGameTypes();
    Input::reset();
    // A fixed seed makes the random draws repeat, so the drive does not change from one test run
    // to the next.
    Random::seed(3);
    Harness h;
    ASSERT_TRUE(h.ok()) << h.error();
    ASSERT_TRUE(h.loadScene("Hub"));
    h.step(1);
    ASSERT_TRUE(h.click("Canvas/Game_5_TrafficRun"));
    h.runFor(0.2);
    ASSERT_EQ(h.scene().name(), "Game_5_TrafficRun");
    ASSERT_NE(h.find("BuildPoint/level00"), nullptr) << "the very first entry builds element 0";
    EXPECT_EQ(h.prefs().getInt("Game9TrafficRun"), 1);
    EXPECT_TRUE(MovePlayerTraffic::stopGame) << "waiting for the tap";

    const Vec2 screen = Input::screenSize();
    // The tap is only queued here; the step that follows lets the game take it and swap the
    // prompts.
    Input::pushTap({screen.x / 2, screen.y / 2});
    h.step(1);
    EXPECT_FALSE(h.find("Canvas/TapToPlay")->activeSelf());
    EXPECT_TRUE(h.find("Canvas/TapToStop")->activeSelf());
    TrafficBotLevel run;
    driveTrafficRun(h, run);
    ASSERT_TRUE(run.finished) << run.problem;
    EXPECT_FALSE(run.crashed);
    // At least one hold shows that the level was not won by driving straight through.
    EXPECT_GT(run.holds, 0) << "the convoy made the car wait";
    EXPECT_GT(run.coins, 0);

    nlohmann::json state = h.dump();
    EXPECT_EQ(state["prefs"]["CoinGame5"], run.coins) << "every coin stored as it came";
    // Points into `state`, so it is used up before `state` is assigned again further down.
    const nlohmann::json* confetti = objectAt(state, "BuildPoint/level00/Finish/Confetti0");
    ASSERT_NE(confetti, nullptr);
    EXPECT_TRUE((*confetti)["active"]);
    EXPECT_GE((*confetti)["particles"].get<int>(), 1);
    // Good only until the panel's button is pressed: that loads the scene again, with new objects.
    SceneObject* complete = h.find("Canvas/LevelComplete");
    // 1.9 s and then 0.2 s put the two checks on either side of the 2 s wait, at 1.9 s and 2.1 s.
    h.runFor(1.9);
    EXPECT_FALSE(complete->activeSelf()) << "the panel waits 2 s after the finish";
    h.runFor(0.2);
    ASSERT_TRUE(complete->activeSelf());

    ASSERT_TRUE(h.click("Canvas/LevelComplete/Button"));
    h.runFor(2);  // the advert loads 1.5 s after the press
    state = h.dump();
    // The next level is the same scene loaded a second time; the stored counter decides what it
    // builds.
    EXPECT_EQ(state["loads"], nlohmann::json({"Hub", "Game_5_TrafficRun", "Game_5_TrafficRun"}));
    EXPECT_EQ(state["prefs"]["Game9TrafficRun"], 2);
    std::vector<std::string> ads;
    for (const auto& a : state["ads"]) ads.push_back(a["event"]);
    EXPECT_EQ(ads, (std::vector<std::string>{"request", "loaded", "shown"}));
    // The first entry built element 0 with no counter stored and left it at 1. It is 2 by this
    // load, so level02 follows level00 and level01 is passed over.
    EXPECT_NE(h.find("BuildPoint/level02"), nullptr) << "the counter indexes the table";
}

// The tap-to-play cover takes a tap anywhere, but not the Hub button's.
TEST(TrafficFlow, TheHubButtonAnswersWhileTheRunWaitsForItsTap) {
    registerGameTypes();
    Input::reset();
    Harness h;
    ASSERT_TRUE(h.ok()) << h.error();
    // A stored counter makes this an ordinary entry, not the very first one.
    h.prefs().setInt("Game9TrafficRun", 4);
    ASSERT_TRUE(h.loadScene("Game_5_TrafficRun"));
    h.step(1);
    const UiRect* hub = h.find("Canvas/Hub")->getComponent<UiRect>();
    ASSERT_NE(hub, nullptr);
    // Tapping the button's centre on the screen, where the cover takes taps too, makes the game
    // choose between them; the scene that is open afterwards tells which one got it.
    Input::pushTap(hub->rect().center());
    h.runFor(0.3);
    EXPECT_EQ(h.scene().name(), "Hub");
}

// Every level asks for at least one hold: none is won by driving straight through.
TEST(TrafficBot, WinsTheFirstEntryLevelAndAllTwentyLevelsByHoldingAndLettingGo) {
    registerGameTypes();
    Harness h;
    ASSERT_TRUE(h.ok()) << h.error();
    // Both ends count: element 0 is the first-entry level and the rest are the numbered ones. The
    // checks inside do not stop the loop, so one lost level still lets the later ones be played
    // and reported.
    for (int level = 0; level <= LevelGeneratorGame5Traffic::kLastLevel; ++level) {
        const TrafficBotLevel r = playTrafficLevel(h, level);
        EXPECT_TRUE(r.won) << "level " << level << ": " << r.problem;
        EXPECT_GE(r.holds, 1) << "level " << level;
    }
}

TEST(TrafficContent, ValidateAsksForElementZeroAndTwentyLevels) {
    registerGameTypes();
    const auto dir = freshDir();
    writeFile(dir / "build.json", R"({"scenes": ["Game_5_TrafficRun"]})");
    // A root with nothing but a name: it loads as a template but has no player's path, which the
    // last check below relies on.
    writeFile(dir / "templates" / "lv" / "bare.json", R"({"format": 1, "root": {"name": "bare"}})");
    writeFile(dir / "scenes" / "Game_5_TrafficRun.json",
              R"({"format": 1, "objects": [{"name": "BuildPoint"}, {"name": "LevelGenerator", "components": [
                  {"type": "LevelGeneratorGame5Traffic", "fields": {"_buildPoint": {"ref": "BuildPoint"},
                   "_levelCar": [{"template": "lv/bare"}, {"template": "lv/bare"}]}}]}]})");
    Harness h(dir.string());
    ASSERT_TRUE(h.ok()) << h.error();
    std::vector<std::string> messages;
    for (const DataError& e : h.content().validateAll()) messages.push_back(e.text());
    // Looks for a part of a message, so the tests do not depend on the order of the errors or on
    // the rest of their wording.
    const auto mentions = [&](const std::string& what) {
        for (const std::string& m : messages)
            if (m.find(what) != std::string::npos) return true;
        return false;
    };
    EXPECT_TRUE(mentions("expected 21 templates (element 0 and levels 1-20), got 2"))
        << testing::PrintToString(messages);
    EXPECT_TRUE(mentions("LevelGenerator")) << "names the object";
    EXPECT_TRUE(mentions("_levelCar")) << "names the field";
    EXPECT_TRUE(mentions("WaypointsPathPlayer")) << "a level without the player's path";
}

TEST(TrafficContent, AnEmptySlotAPathOrLaneWithoutWaypointsAndAMissingGeneratorAreNamed) {
    registerGameTypes();
    // Left open inside the `_levelCar` list: each case that uses it adds its own slots and then
    // the brackets that close the list, the component and the object.
    const std::string generator = R"({"name": "BuildPoint"}, {"name": "LevelGenerator", "components": [
        {"type": "LevelGeneratorGame5Traffic", "fields": {"_buildPoint": {"ref": "BuildPoint"}, "_levelCar": [)";
    // `objects` is the scene's object list, `level` the root of the template lv/level, and `words`
    // what some error has to say. In the first case the null is the second slot, hence
    // `_levelCar[1]`.
    const struct {
        std::string objects, level, words;
    } cases[] = {
        {generator + R"({"template": "lv/level"}, null]}}]})", R"({"name": "level"})",
         "object 'LevelGenerator', component 'LevelGeneratorGame5Traffic', field '_levelCar[1]': expected a level "
         "template"},
        {generator + R"({"template": "lv/level"}]}}]})",
         R"({"name": "level", "children": [{"name": "WaypointsPathPlayer", "components": [{"type": "WaypointsPlayer"}]}]})",
         "lv/level.json: object 'level/WaypointsPathPlayer', component 'WaypointsPlayer': the player's path needs a "
         "waypoint"},
        {generator + R"({"template": "lv/level"}]}}]})",
         R"({"name": "level", "children": [{"name": "Lane", "components": [{"type": "Waypoints"}]}]})",
         "lv/level.json: object 'level/Lane', component 'Waypoints': a ship lane needs a waypoint"},
        {R"({"name": "BuildPoint"})", R"({"name": "level"})",
         "Game_5_TrafficRun.json: component 'LevelGeneratorGame5Traffic': the scene needs its level generator"},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.words);
        // freshDir() gives the same folder throughout one test, so a numbered folder inside it
        // keeps each case away from the files of the one before.
        const auto dir = freshDir() / std::to_string(++n);
        writeFile(dir / "build.json", R"({"scenes": ["Game_5_TrafficRun"]})");
        writeFile(dir / "templates" / "lv" / "level.json", R"({"format": 1, "root": )" + c.level + "}");
        writeFile(dir / "scenes" / "Game_5_TrafficRun.json", sceneJson(c.objects));
        ContentLibrary content(dir.string());
        std::string error;
        // The build list names the scene to check, so it is read before the validator runs.
        ASSERT_TRUE(content.loadBuildList(error)) << error;
        std::vector<DataError> errors;
        // Calls the traffic check directly, without a harness, so the errors collected are its
        // own.
        validateTrafficContent(content, errors);
        std::string all;
        for (const DataError& e : errors) all += e.text() + "\n";
        // The words are searched for among all the errors because such a small folder breaks other
        // rules too, such as the number of templates.
        EXPECT_NE(all.find(c.words), std::string::npos) << all;
    }
}

TEST(TrafficContent, TheShippedContentValidates) {
    registerGameTypes();
    Harness h;
    ASSERT_TRUE(h.ok()) << h.error();
    std::vector<std::string> messages;
    for (const DataError& e : h.content().validateAll()) messages.push_back(e.text());
    // Printing the whole list shows every problem in the content from one failed run.
    EXPECT_TRUE(messages.empty()) << testing::PrintToString(messages);
}

}  // namespace
}  // namespace mh::test
