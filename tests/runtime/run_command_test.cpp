// The `minihaul` command as outside tools use it: run, dump, prefs, script.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <nlohmann/json.hpp>

#include "tests/runtime/command.h"
#include "tests/support/fixture.h"

using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace mh {
namespace {

const std::string tiny = std::string(MINIHAUL_EXAMPLES) + "/tiny/tiny.json";

TEST(RunCommand, TinySceneDumpShowsItsSteps) {
    Result r = run("run --scene-file " + tiny + " --frames 3 --dump -");
    ASSERT_EQ(r.status, 0) << r.out;
    nlohmann::json d = dumpOf(r);
    EXPECT_EQ(d["scene"], "tiny");
    EXPECT_EQ(d["frames"], 3);
    EXPECT_THAT(d["loads"], ElementsAre("tiny"));
    EXPECT_THAT(d["log"], ElementsAre("Logger: wake", "Logger: enable", "Logger: start", "Logger: frame 0",
                                      "Logger: physics step", "Logger: frame 1", "Logger: physics step",
                                      "Logger: frame 2"));
    ASSERT_EQ(d["objects"].size(), 2u);
    EXPECT_EQ(d["objects"][1]["path"], "Logger/Quiet");
    EXPECT_EQ(d["objects"][1]["active"], false);
}

TEST(RunCommand, ScriptCallsReachRegisteredMethods) {
    auto dir = test::freshDir();
    std::string script = test::writeFile(dir / "s.txt", "0.0 call Logger StepLogger Say hello\n0.05 call Logger StepLogger Ping\n");
    Result r = run("run --scene-file " + tiny + " --frames 4 --script " + script + " --dump -");
    ASSERT_EQ(r.status, 0) << r.out;
    auto log = dumpOf(r)["log"];
    EXPECT_NE(std::find(log.begin(), log.end(), "Logger: hello"), log.end());
    EXPECT_NE(std::find(log.begin(), log.end(), "Logger: ping"), log.end());
}

TEST(RunCommand, PreferencesSurviveAProcessRestart) {
    auto dir = test::freshDir();
    std::string prefs = (dir / "p.sqlite3").string();
    ASSERT_EQ(run("run --scene-file " + tiny + " --frames 1 --prefs " + prefs + " --set levelTruckGame1=5 --set coins=-3").status, 0);
    Result r = run("run --scene-file " + tiny + " --frames 1 --prefs " + prefs + " --dump -");
    ASSERT_EQ(r.status, 0) << r.out;
    auto p = dumpOf(r)["prefs"];
    EXPECT_EQ(p["levelTruckGame1"], 5);
    EXPECT_EQ(p["coins"], -3);
}

TEST(RunCommand, BadInputIsRefusedWithAReason) {
    auto dir = test::freshDir();
    std::string script = test::writeFile(dir / "bad.txt", "0.0 tap 1 2\n0.5 jump\n");
    struct Case {
        std::string args, message;
    } cases[] = {
        {"run --scene-file " + tiny + " --script " + script, "bad.txt:2"},
        {"run --scene-file " + tiny + " --set coins=abc", "--set wants KEY=INT"},
        {"run --scene NoSuchScene", "NoSuchScene"},
        {"run", "exactly one of --scene"},
        {"run --scene-file " + (dir / "missing.json").string(), "cannot read the file"},
        {"frobnicate", "unknown command"},
        {"run --scene-file " + tiny + " --screen 1080", "--screen wants WIDTHxHEIGHT"},
        {"run --scene-file " + tiny + " --screen 20x20", "--screen wants WIDTHxHEIGHT"},
        {"bot assembly1 --level 1 --screen 450", "--screen wants WIDTHxHEIGHT"},
    };
    for (const auto& c : cases) {
        Result r = run(c.args);
        EXPECT_NE(r.status, 0) << c.args;
        EXPECT_THAT(r.out, HasSubstr(c.message)) << c.args;
    }
}

// The timeline's pixels are those of the headless screen: the portrait
// default, or what --screen says.
TEST(RunCommand, ScreenSetsThePixelsATapLandsOn) {
    auto dir = test::freshDir();
    std::string scene = test::writeFile(dir / "half.json", test::sceneJson(R"(
        {"name": "Logger", "components": [{"type": "StepLogger"}]},
        {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
          {"name": "Lower", "components": [
            {"type": "UiRect", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 0.5], "size": [0, 0]}},
            {"type": "Button", "fields": {"onClick": [{"target": {"ref": "Logger"}, "component": "StepLogger", "method": "Ping"}]}}]}]})"));
    std::string script = test::writeFile(dir / "tap.txt", "0.05 tap 200 700\n0.1 tap 900 1100\n");
    auto pings = [&](const std::string& screen) {
        Result r = run("run --scene-file " + scene + " --script " + script + " --frames 12 --dump -" + screen);
        EXPECT_EQ(r.status, 0) << r.out;
        int n = 0;
        const nlohmann::json d = dumpOf(r);  // kept: a loop over a temporary's member would dangle
        for (const auto& line : d["log"]) n += line == "Logger: ping";
        return n;
    };
    EXPECT_EQ(pings(""), 1);                        // 450 x 800: only (200, 700) is on the lower half
    EXPECT_EQ(pings(" --screen 1000x1200"), 2);     // both are
    EXPECT_EQ(pings(" --screen 300x1600"), 0);      // (200, 700) is in the upper half, (900, 1100) off the screen
}

TEST(RunCommand, ValidatePassesOnTheShippedContent) {
    Result r = run("validate");
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_THAT(r.out, HasSubstr("0 errors"));
}

}  // namespace
}  // namespace mh
