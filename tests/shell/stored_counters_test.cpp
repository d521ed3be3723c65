// Stored level counters stay within their game's levels: a counter read past
// its last level plays level 1 and is stored so, with a log line, in every
// scene that reads one (values below 1 are left to the first-start rules);
// and the menus' LevelStart stores no level the game does not have.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/runtime/harness.h"
#include "engine/ui/text_label.h"
#include "games/register.h"
#include "shell/level_store.h"

namespace mh {
namespace {

int logCount(const std::string& line) {
    int n = 0;
    for (const std::string& l : Log::lines()) n += l == line;
    return n;
}

// Every scene that reads a level counter as it starts, and what a player
// reads of the level it builds.
struct CounterScene {
    const char* scene;
    const char* key;
    bool firstStartHere;  // the scene itself replaces a counter of 0 or less by 1
    std::vector<std::string> labels;
};

const CounterScene kCounterScenes[] = {
    {"Game1Level", "levelTruckGame1", false, {"Canvas/LevelText"}},
    {"Game2Level", "levelTruckGame2", false, {"Canvas/LevelText"}},
    {"Game3Menu", "levelTruckGame3", true, {"Canvas/LevelText"}},
    {"Game3Level", "levelTruckGame3", false, {"Canvas/Progress/StartText", "Canvas/Progress/EndText"}},
    {"Game4_petnashki", "Game4Petnashki", true, {"Canvas/LevelText"}},
    {"Game5_ClearBox", "Game5ClearBox", true, {"Canvas/LevelText"}},
    {"Game_5_TrafficRun", "Game9TrafficRun", true, {"Canvas/Progress/StartText", "Canvas/Progress/EndText"}},
    {"Game6_MovePlanet", "Game6MovePlanet", true, {"Canvas/LevelText", "Canvas/Progress/StartText"}},
    {"Game11_DrawDrive", "Game11DrawDrive", true, {"Canvas/LevelText"}},
};

class StoredCounters : public ::testing::Test {
protected:
    void SetUp() override { registerGameTypes(); }

    // After the first frame of the scene: the counter as stored, and the
    // level as the player meets it (the label texts, then what stands on the
    // build point). The log keeps the run's lines until the next harness.
    struct Seen {
        int stored;
        std::vector<std::string> level;
    };
    static Seen play(const CounterScene& s, int stored) {
        Harness h;
        EXPECT_TRUE(h.ok()) << h.error();
        h.prefs().setInt(s.key, stored);
        EXPECT_TRUE(h.loadScene(s.scene));
        h.step(1);
        Seen seen{h.prefs().getInt(s.key), {}};
        for (const std::string& path : s.labels) {
            const SceneObject* label = h.find(path);
            const TextLabel* text = label ? label->getComponent<TextLabel>() : nullptr;
            seen.level.push_back(path + ": " + (text ? text->text() : "(no label)"));
        }
        if (SceneObject* build = h.find("BuildPoint"))
            for (const SceneObject* level : build->transform().children())
                seen.level.push_back("built " + level->name());
        return seen;
    }
};

TEST_F(StoredCounters, ACounterPastItsLastLevelPlaysLevelOneAndIsStoredSo) {
    for (const CounterScene& s : kCounterScenes) {
        const int last = lastLevelOf(s.key);
        ASSERT_GT(last, 0) << s.key;
        const std::vector<std::string> levelOne = play(s, 1).level;
        for (int stored : {last + 1, INT_MAX}) {
            SCOPED_TRACE(std::string(s.scene) + " with " + s.key + "=" + std::to_string(stored));
            const Seen seen = play(s, stored);
            EXPECT_EQ(seen.level, levelOne);
            EXPECT_EQ(seen.stored, 1);
            EXPECT_EQ(logCount(std::string(s.key) + " was " + std::to_string(stored) + ", past the last level " +
                               std::to_string(last) + ": level 1"),
                      1);
        }
    }
}

TEST_F(StoredCounters, TheLastLevelAndValuesBelowOneAreLeftToTheirOwnRules) {
    for (const CounterScene& s : kCounterScenes) {
        const int last = lastLevelOf(s.key);
        for (int stored : {last, 0, -1, INT_MIN}) {
            SCOPED_TRACE(std::string(s.scene) + " with " + s.key + "=" + std::to_string(stored));
            EXPECT_EQ(play(s, stored).stored, stored < 1 && s.firstStartHere ? 1 : stored);
            for (const std::string& line : Log::lines()) EXPECT_EQ(line.find("past the last level"), std::string::npos);
        }
    }
}

// Through the timeline, as `call Menu ButtonManagerMenu LevelStart 999` came in.
TEST_F(StoredCounters, MenusRefuseALevelTheGameDoesNotHave) {
    struct Case {
        const char* menu;
        const char* type;
        const char* key;
        const char* levelScene;
        int level;
        bool accepted;
    };
    const Case cases[] = {
        {"Game1Menu", "ButtonManagerMenu", "levelTruckGame1", "Game1Level", 32, true},
        {"Game1Menu", "ButtonManagerMenu", "levelTruckGame1", "Game1Level", 33, false},
        {"Game1Menu", "ButtonManagerMenu", "levelTruckGame1", "Game1Level", 999, false},
        {"Game1Menu", "ButtonManagerMenu", "levelTruckGame1", "Game1Level", 0, false},
        {"Game1Menu", "ButtonManagerMenu", "levelTruckGame1", "Game1Level", INT_MIN, false},
        {"Game2Menu", "ButtonManagerMenu2", "levelTruckGame2", "Game2Level", 21, true},
        {"Game2Menu", "ButtonManagerMenu2", "levelTruckGame2", "Game2Level", 22, false},
        {"Game2Menu", "ButtonManagerMenu2", "levelTruckGame2", "Game2Level", -1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " LevelStart " + std::to_string(c.level));
        Harness h;
        ASSERT_TRUE(h.ok()) << h.error();
        h.prefs().setInt(c.key, 5);
        ASSERT_TRUE(h.loadScene(c.menu));
        std::string error;
        ASSERT_TRUE(h.setTimeline(
            "0.05 call Menu " + std::string(c.type) + " LevelStart " + std::to_string(c.level) + "\n", "menu", error))
            << error;
        h.runFor(0.3);
        EXPECT_EQ(h.prefs().getInt(c.key), c.accepted ? c.level : 5);
        EXPECT_EQ(h.scene().name(), c.accepted ? c.levelScene : c.menu);
        const std::string refusal = "LevelStart " + std::to_string(c.level) + " refused: " + c.key +
                                    " has levels 1 to " + std::to_string(lastLevelOf(c.key));
        EXPECT_EQ(logCount(refusal), c.accepted ? 0 : 1);
        if (!c.accepted) {
            EXPECT_TRUE(h.dump()["sounds"].empty()) << "a refused press plays nothing";
        }
    }
}

}  // namespace
}  // namespace mh
