// The level-end panels: the win or game-over sound when a panel shows, the
// next-level press that advances and wraps the counter, asks for an advert
// and reloads, the restart press that reloads with every key unchanged; and
// the rule that builds a level from its template table.
#include "shell/level_end.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <climits>

#include "engine/ads/ads.h"
#include "engine/core/log.h"
#include "engine/runtime/run_settings.h"
#include "shell/level_store.h"
#include "tests/shell/shell_fixture.h"

using ::testing::ElementsAre;

namespace mh {
namespace {

// The part of a level manager this rule is about: build element [counter]
// of the table in the start step.
class TableLevel : public Component {
public:
    // These strings are the names the scene's "fields" use. newlevelGame is left out, so only the
    // start step sets it.
    static void describe(TypeInfo<TableLevel>& t) {
        t.field("key", &TableLevel::key);
        t.field("_buildPoint", &TableLevel::_buildPoint);
        t.field("_levelGame", &TableLevel::_levelGame);
    }
    // The counter is read once, at start. A changed counter therefore shows up as a different
    // level only after the scene is loaded again.
    void onStart() override { newlevelGame = buildLevelFromTable(_levelGame, readKey(key), _buildPoint.get()); }
    std::string key;
    Ref<SceneObject> _buildPoint;
    // The counter is used directly as the index, so element 0 exists even where levels count from
    // 1. A null entry holds a place without a template.
    std::vector<Template> _levelGame;
    // Stays empty when the table has no element for the counter.
    Ref<SceneObject> newlevelGame;
};

// Each test writes a scene named "Level", starts a Harness on the directory, stores the counter
// before loading, then shows the panel and presses its button. The load and the press must come in
// that order, since the press reloads the scene.
class LevelEndPanels : public test::ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        registerType<TableLevel>("TableLevel");
        // RunSettings is shared by the whole process and some tests change adDelay or adFail. The
        // copy is taken before the test body runs, and TearDown puts it back even after a fatal
        // assertion.
        saved = RunSettings::get();
        buildList({"Level"});
        // The root's name, position and rotation are all unlike what a built level should have, so
        // a test can tell whether the builder replaced them.
        for (const char* name : {"level0", "level1", "level2", "level3"})
            test::writeFile(dir / "templates" / "levels" / (std::string(name) + ".json"),
                            R"({"format": 1, "root": {"name": "x", "position": [9, 9, 9], "rotation": [0, 30, 0]}})");
    }
    void TearDown() override { RunSettings::get() = saved; }

    // A level scene with one panel, hidden until the level ends, carrying
    // `type`; its button calls `operation`.
    void levelScene(const std::string& type, const std::string& operation, const std::string& panel = "LevelComplete",
                    bool withSound = true) {
        // The button's target is the panel that carries it, so the panel's name goes in twice and
        // both must match. The sound manager, when wanted, is a separate object placed before the
        // canvas.
        scene("Level", (withSound ? test::soundManager().text() + "," : std::string()) + R"(
            {"name": "Canvas", "children": [
                {"name": ")" +
                           panel + R"(", "active": false, "components": [
                    {"type": ")" +
                           type + R"("},
                    {"type": "Button", "fields": {"onClick": [{"target": {"ref": "Canvas/)" +
                           panel + R"("}, "component": ")" + type + R"(", "method": ")" + operation + R"("}]}}]}]})");
    }
    // The panel shows (the level manager's doing) and its button is pressed.
    static void endAndPress(Harness& h, const std::string& panel = "LevelComplete") {
        // The step between showing and pressing lets the panel's own show step run first. A fatal
        // failure here leaves only this helper, not the test that called it.
        h.find("Canvas/" + panel)->setActive(true);
        h.step(1);
        ASSERT_TRUE(h.click("Canvas/" + panel));
    }
    RunSettings saved;
};

TEST_F(LevelEndPanels, NextLevelAdvancesAndWrapsAfterTheLastLevel) {
    struct Case {
        const char* type;
        const char* operation;
        const char* key;
        int stored;
        int after;
    };
    // Below the last level the press adds one; at or past it the result is 1. For levelTruckGame1,
    // whose last level is 32, 31 gives 32, while 32, 500 and INT_MAX all give 1, so the largest
    // int is never incremented.
    const Case cases[] = {
        {"NextLevelGame1", "NextLevel", "levelTruckGame1", 31, 32},
        {"NextLevelGame1", "NextLevel", "levelTruckGame1", 32, 1},
        {"NextLevelGame2", "NextLevel", "levelTruckGame2", 20, 21},
        {"NextLevelGame2", "NextLevel", "levelTruckGame2", 21, 1},
        {"NextLevelGame3", "NextLevel", "levelTruckGame3", 499, 500},
        {"NextLevelGame3", "NextLevel", "levelTruckGame3", 500, 1},
        {"NextLevelGame4", "NextLevevel", "Game4Petnashki", 15, 16},
        {"NextLevelGame4", "NextLevevel", "Game4Petnashki", 16, 1},
        {"NextLevelGame5", "NextLevevel", "Game5ClearBox", 20, 1},
        {"NextLevelGame5Traffic", "NextLevel", "Game9TrafficRun", 19, 20},
        {"NextLevelGame5Traffic", "NextLevel", "Game9TrafficRun", 20, 1},
        {"NextLevelGame6Planet", "NextLevel", "Game6MovePlanet", 100, 1},
        {"NextLevelGame11DrawDrive", "NextLevel", "Game11DrawDrive", 24, 1},
        // No lower wrap in the button: the first-start rules handle those.
        {"NextLevelGame1", "NextLevel", "levelTruckGame1", 0, 1},
        {"NextLevelGame1", "NextLevel", "levelTruckGame1", -3, -2},
        {"NextLevelGame1", "NextLevel", "levelTruckGame1", 500, 1},
        {"NextLevelGame1", "NextLevel", "levelTruckGame1", INT_MAX, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " at " + std::to_string(c.stored));
        levelScene(c.type, c.operation);
        Harness h(dir.string());
        // Stored before the load, so that anything the scene reads while starting already sees
        // this case's value.
        h.prefs().setInt(c.key, c.stored);
        ASSERT_TRUE(h.loadScene("Level")) << (Log::lines().empty() ? "" : Log::lines().back());
        h.step(2);
        EXPECT_TRUE(sounds(h).empty());  // nothing until the panel shows
        endAndPress(h);
        EXPECT_EQ(h.prefs().getInt(c.key), c.after);
        std::vector<std::string> heard{"game_win"};
        // NextLevelGame4 is the one type here whose press makes no sound.
        if (std::string(c.type) != "NextLevelGame4") heard.push_back("button");
        EXPECT_EQ(sounds(h), heard);
        // Checked before the next step: the press itself asks for the advert, without waiting for
        // the reload.
        EXPECT_THAT(adEvents(h), ElementsAre("request"));
        // The reload is not finished inside the press; it needs a step. The list then holds the
        // first load and the second.
        h.step(1);
        EXPECT_THAT(h.engine().loads(), ElementsAre("Level", "Level"));
        EXPECT_FALSE(h.find("Canvas/LevelComplete")->activeSelf());  // the new level's panel waits again
    }
}

TEST_F(LevelEndPanels, EachClassAnswersOnlyToItsOwnSpelling) {
    registerShellTypes();
    // Scenes bind a button to its method by text, so the odd spellings matter: correcting one in
    // the code would cut off the scenes that use it. Each type must have its row's operation and
    // none of the other three.
    for (const LevelEndRow& row : kLevelEndRows) {
        SCOPED_TRACE(std::string(row.type));
        const TypeDesc* t = TypeRegistry::instance().find(row.type);
        ASSERT_NE(t, nullptr);
        for (const char* op : {"NextLevel", "NextLevevel", "RestartLevels", "RestartLev"})
            EXPECT_EQ(t->method(op) != nullptr, row.operation == op) << op;
        EXPECT_EQ(t->field("levelCauntText") != nullptr, row.type == "NextLevelGame4");
    }
}

TEST_F(LevelEndPanels, RoadTilePanelShowsTheFinishedLevelAndPressesSilently) {
    // Written out here because levelScene has no title label. The label starts as "?", so the
    // expected text can only have been set by the panel.
    scene("Level", test::soundManager().text() + R"(,
        {"name": "Canvas", "children": [
            {"name": "LevelComplete", "active": false, "components": [
                {"type": "NextLevelGame4", "fields": {"levelCauntText": {"ref": "Canvas/LevelComplete/Title"}}},
                {"type": "Button", "fields": {"onClick": [{"target": {"ref": "Canvas/LevelComplete"},
                    "component": "NextLevelGame4", "method": "NextLevevel"}]}}],
             "children": [{"name": "Title", "components": [{"type": "TextLabel", "fields": {"text": "?"}}]}]}]})");
    Harness h(dir.string());
    h.prefs().setInt("Game4Petnashki", 7);
    ASSERT_TRUE(h.loadScene("Level"));
    h.step(1);
    h.find("Canvas/LevelComplete")->setActive(true);
    h.step(1);
    // The title is read before the press, so it names the level just finished, 7. The press then
    // stores 8.
    EXPECT_EQ(h.find("Canvas/LevelComplete/Title")->getComponent<TextLabel>()->text(), "Level 7 Complete");
    ASSERT_TRUE(h.click("Canvas/LevelComplete"));
    EXPECT_EQ(h.prefs().getInt("Game4Petnashki"), 8);
    EXPECT_THAT(sounds(h), ElementsAre("game_win"));
}

TEST_F(LevelEndPanels, RestartReloadsWithEveryKeyUnchanged) {
    struct Case {
        const char* type;
        const char* operation;
        // The sound made when the panel appears; click says whether the press adds "button" to it,
        // and advert whether it requests one.
        const char* shown;
        bool click;
        bool advert;
    };
    const Case cases[] = {
        {"RestartLevel", "RestartLevels", "game_over", true, false},
        {"RestartLevelGame3", "RestartLevels", "game_over", false, false},
        {"RestartLevelGame5", "RestartLev", "game_over", true, false},
        {"RestartLevelGame5Traffic", "RestartLevels", "truck_crash", false, false},
        {"RestartLevelGame6Planet", "RestartLevels", "game_over", false, false},
        {"RestartLevelGame11DrawDrive", "RestartLevels", "game_over", false, false},
        {"RestartGame2SpaceShooter", "RestartLevels", "game_over", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        levelScene(c.type, c.operation, "LevelRestart");
        Harness h(dir.string());
        int v = 3;
        // Every key gets its own value, counting up from 3, so a write to any of them, or a swap
        // of two, changes the map. The copy is taken before the load, so writes made while the
        // scene starts are caught too.
        for (const StoredKey& k : kStoredKeys) h.prefs().setInt(k.key, v++);
        const auto before = h.prefs().all();
        ASSERT_TRUE(h.loadScene("Level"));
        h.step(1);
        endAndPress(h, "LevelRestart");
        h.step(1);
        // Comparing the whole map also catches a key that was added.
        EXPECT_EQ(h.prefs().all(), before);
        std::vector<std::string> heard{c.shown};
        if (c.click) heard.push_back("button");
        EXPECT_EQ(sounds(h), heard);
        EXPECT_EQ(adEvents(h).size(), c.advert ? 1u : 0u);
        EXPECT_THAT(h.engine().loads(), ElementsAre("Level", "Level"));
    }
}

TEST_F(LevelEndPanels, TwoAdvertsAreBothShownWhenBothLoad) {
    // Longer than the 0.5 s between the two presses, so the second request is made while the first
    // is still loading.
    RunSettings::get().adDelay = 1.5;
    levelScene("NextLevelGame1", "NextLevel");
    Harness h(dir.string());
    h.prefs().setInt("levelTruckGame1", 3);
    ASSERT_TRUE(h.loadScene("Level"));
    h.step(1);
    endAndPress(h);
    h.runFor(0.5);  // the new level is up; its advert has not loaded yet
    EXPECT_THAT(adEvents(h), ElementsAre("request"));
    // The panel is looked up by path again, so this presses the one in the reloaded level. The
    // counter goes from 3 to 4 to 5.
    endAndPress(h);
    // The two adverts are due about 1.5 s after their own presses, and 3 s covers both. Each was
    // requested by a panel that its reload has since removed, and is still shown.
    h.runFor(3);
    EXPECT_THAT(adEvents(h), ElementsAre("request", "request", "loaded", "shown", "loaded", "shown"));
    EXPECT_EQ(AdsSystem::current()->overlay().size(), 2u);
    EXPECT_EQ(h.prefs().getInt("levelTruckGame1"), 5);
    EXPECT_EQ(InterstitialAd::liveCount(), 0u);  // both panels are gone, and the service let go
}

TEST_F(LevelEndPanels, AnAdvertThatFailsShowsNothingAndTheGameGoesOn) {
    RunSettings::get().adFail = true;
    levelScene("NextLevelGame2", "NextLevel");
    Harness h(dir.string());
    ASSERT_TRUE(h.loadScene("Level"));
    h.step(1);
    endAndPress(h);
    h.runFor(3);
    // The failure is the last event: nothing is shown and no second request follows.
    EXPECT_THAT(adEvents(h), ElementsAre("request", "failed"));
    // The key is not set in this test, yet the press still brings it to 1.
    EXPECT_EQ(h.prefs().getInt("levelTruckGame2"), 1);
    EXPECT_EQ(InterstitialAd::liveCount(), 0u);
}

// A scene that lacks its sound service still moves on to the next level.
TEST_F(LevelEndPanels, APressWithoutASoundServiceStillAdvances) {
    // The last argument leaves the sound manager out of the scene, so both the panel's sound and
    // the press's have nowhere to go.
    levelScene("NextLevelGame6Planet", "NextLevel", "LevelComplete", false);
    Harness h(dir.string());
    h.prefs().setInt("Game6MovePlanet", 4);
    ASSERT_TRUE(h.loadScene("Level"));
    h.step(1);
    endAndPress(h);
    h.step(1);
    EXPECT_EQ(h.prefs().getInt("Game6MovePlanet"), 5);
    EXPECT_THAT(h.engine().loads(), ElementsAre("Level", "Level"));
}

// Joins both halves of the rule: the table's manager and the NextLevelGame1 panel use the same
// key, so a press in one decides what the other builds after the reload.
class LevelTemplate : public LevelEndPanels {
protected:
    void tableScene(const std::string& table) {
        // The build point is moved and turned, and its values differ from the templates' own, so
        // the result shows which of the two was used.
        scene("Level", test::soundManager().text() + R"(,
            {"name": "BuildPoint", "position": [2, 3, 4], "rotation": [0, 90, 0]},
            {"name": "Manager", "components": [{"type": "TableLevel", "fields": {"key": "levelTruckGame1",
                "_buildPoint": {"ref": "BuildPoint"}, "_levelGame": )" +
                           table +
                           "}}]},"
                           R"({"name": "Canvas", "children": [
                {"name": "LevelComplete", "active": false, "components": [{"type": "NextLevelGame1"},
                    {"type": "Button", "fields": {"onClick": [{"target": {"ref": "Canvas/LevelComplete"},
                    "component": "NextLevelGame1", "method": "NextLevel"}]}}]}]})");
    }
    // Call this again after every reload, because the reference belongs to the scene then loaded.
    // The object and its component must exist; neither is checked.
    static TableLevel& manager(Harness& h) { return *h.find("Manager")->getComponent<TableLevel>(); }
};

TEST_F(LevelTemplate, TheCounterPicksTheElementBuiltAtTheBuildPointWithNoRotation) {
    tableScene(R"([{"template": "levels/level0"}, {"template": "levels/level1"}, {"template": "levels/level2"}])");
    Harness h(dir.string());
    // Index 2 is the third element. A lookup that counted from 1 would build level1 instead.
    h.prefs().setInt("levelTruckGame1", 2);
    ASSERT_TRUE(h.loadScene("Level"));
    h.step(1);
    ASSERT_TRUE(manager(h).newlevelGame);
    SceneObject& level = *manager(h).newlevelGame;
    // The name comes from the template's file, not from the "x" its root carries.
    EXPECT_EQ(level.name(), "level2");
    EXPECT_EQ(level.transform().parent(), h.find("BuildPoint"));
    // The position is the build point's, not the template's (9, 9, 9). The rotation below is
    // neither the template's 30 degrees nor the build point's 90.
    EXPECT_TRUE(approximately(level.transform().position(), Vec3{2, 3, 4}));
    EXPECT_NEAR(angle(level.transform().rotation(), Quat::identity()), 0, 1e-3);
}

TEST_F(LevelTemplate, TheLastLevelsNextPressRebuildsLevelOne) {
    tableScene(R"([null, {"template": "levels/level1"}, {"template": "levels/level2"}])");
    Harness h(dir.string());
    // 32 is the last level for this key but far past the three-element table. The first load
    // therefore builds nothing and leaves a line in the log, and the press must still work.
    h.prefs().setInt("levelTruckGame1", 32);
    ASSERT_TRUE(h.loadScene("Level"));
    h.step(1);
    EXPECT_FALSE(manager(h).newlevelGame);  // no element 32 in this short table: no level object
    EXPECT_FALSE(Log::lines().empty());
    endAndPress(h);
    // The new scene's manager has to run its start step before newlevelGame is set. The counter
    // wraps from 32 to 1, which picks element 1.
    h.step(2);
    EXPECT_EQ(h.prefs().getInt("levelTruckGame1"), 1);
    ASSERT_TRUE(manager(h).newlevelGame);
    EXPECT_EQ(manager(h).newlevelGame->name(), "level1");
}

TEST_F(LevelTemplate, RestartRebuildsTheSameLevel) {
    // Only element 2 holds a template, so a restart that moved the counter either way would build
    // no level at all.
    scene("Level", test::soundManager().text() + R"(,
        {"name": "BuildPoint"},
        {"name": "Manager", "components": [{"type": "TableLevel", "fields": {"key": "levelTruckGame1",
            "_buildPoint": {"ref": "BuildPoint"}, "_levelGame": [null, null, {"template": "levels/level2"}]}}]},
        {"name": "Canvas", "children": [
            {"name": "LevelRestart", "active": false, "components": [{"type": "RestartLevel"},
                {"type": "Button", "fields": {"onClick": [{"target": {"ref": "Canvas/LevelRestart"},
                "component": "RestartLevel", "method": "RestartLevels"}]}}]}]})");
    Harness h(dir.string());
    h.prefs().setInt("levelTruckGame1", 2);
    ASSERT_TRUE(h.loadScene("Level"));
    h.step(1);
    endAndPress(h, "LevelRestart");
    h.step(2);
    EXPECT_THAT(h.engine().loads(), ElementsAre("Level", "Level"));
    // Asserted before the dereference below, since a failed build leaves the reference empty.
    ASSERT_TRUE(manager(h).newlevelGame);
    EXPECT_EQ(manager(h).newlevelGame->name(), "level2");
}

}  // namespace
}  // namespace mh
