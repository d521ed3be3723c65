// The `minihaul` command as outside tools use it: run, dump, prefs, script.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>

#include "tests/runtime/command.h"
#include "tests/support/fixture.h"

using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace mh {
namespace {

// Each test hands an argument string to `run` and judges the command by the exit status and output
// text in the returned `Result`. Where the effect of a run matters, `--dump -` puts the run's
// state into that output and `dumpOf` turns it into JSON for the test to query. Scenes, scripts
// and preference files the tests write go into a fresh directory. The validation test goes
// further: it copies the whole content directory, breaks scene files in the copy through the JSON
// helpers, and expects the command to name each broken field.
const std::string tiny = std::string(MINIHAUL_EXAMPLES) + "/tiny/tiny.json";

TEST(RunCommand, TinySceneDumpShowsItsSteps) {
    Result r = run("run --scene-file " + tiny + " --frames 3 --dump -");
    ASSERT_EQ(r.status, 0) << r.out;
    nlohmann::json d = dumpOf(r);
    EXPECT_EQ(d["scene"], "tiny");
    EXPECT_EQ(d["frames"], 3);
    EXPECT_THAT(d["loads"], ElementsAre("tiny"));
    // `ElementsAre` fixes both order and length, so this also shows that three frames give two
    // physics steps: none comes before frame 0 or after frame 2.
    EXPECT_THAT(d["log"], ElementsAre("Logger: wake", "Logger: enable", "Logger: start", "Logger: frame 0",
                                      "Logger: physics step", "Logger: frame 1", "Logger: physics step",
                                      "Logger: frame 2"));
    ASSERT_EQ(d["objects"].size(), 2u);
    EXPECT_EQ(d["objects"][1]["path"], "Logger/Quiet");
    EXPECT_EQ(d["objects"][1]["active"], false);
}

TEST(RunCommand, ScriptCallsReachRegisteredMethods) {
    auto dir = test::freshDir();
    // A call line holds a time, the verb, an object, a component and a method, then an optional
    // argument: `Say` is given `hello`, `Ping` nothing.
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
    // This second process gets the same file but no `--set`, so the values in its dump have to
    // come from what the first one stored.
    Result r = run("run --scene-file " + tiny + " --frames 1 --prefs " + prefs + " --dump -");
    ASSERT_EQ(r.status, 0) << r.out;
    auto p = dumpOf(r)["prefs"];
    EXPECT_EQ(p["levelTruckGame1"], 5);
    EXPECT_EQ(p["coins"], -3);
}

TEST(RunCommand, BadInputIsRefusedWithAReason) {
    auto dir = test::freshDir();
    // The first line is valid and the second is not, so the expected `bad.txt:2` shows that script
    // lines are counted from 1.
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
        // Any non-zero status will do here. Printing `c.args` tells which row failed, since all
        // rows share these two checks.
        EXPECT_NE(r.status, 0) << c.args;
        EXPECT_THAT(r.out, HasSubstr(c.message)) << c.args;
    }
}

// The timeline's pixels are those of the headless screen: the portrait
// default, or what --screen says.
TEST(RunCommand, ScreenSetsThePixelsATapLandsOn) {
    auto dir = test::freshDir();
    // The button spans the full width and anchors 0 to 0.5 in height. Anchors count up from the
    // bottom while tap pixels count down from the top, so on an 800-high screen it is hit by y
    // values beyond 400.
    std::string scene = test::writeFile(dir / "half.json", test::sceneJson(R"(
        {"name": "Logger", "components": [{"type": "StepLogger"}]},
        {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
          {"name": "Lower", "components": [
            {"type": "UiRect", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 0.5], "size": [0, 0]}},
            {"type": "Button", "fields": {"onClick": [{"target": {"ref": "Logger"}, "component": "StepLogger", "method": "Ping"}]}}]}]})"));
    std::string script = test::writeFile(dir / "tap.txt", "0.05 tap 200 700\n0.1 tap 900 1100\n");
    std::string near = test::writeFile(dir / "near.txt", "0.05 tap 200 700\n0.1 tap 200 300\n");
    // `screen` is appended as it stands, so it must be empty or begin with a space. The 12 frames
    // have to reach past the tap at 0.1, or the counts below would fall short. `EXPECT_EQ` is used
    // because `ASSERT_EQ` cannot appear in a lambda that returns a value.
    auto pings = [&](const std::string& file, const std::string& screen) {
        Result r = run("run --scene-file " + scene + " --script " + file + " --frames 12 --dump -" + screen);
        EXPECT_EQ(r.status, 0) << r.out;
        int n = 0;
        const nlohmann::json d = dumpOf(r);  // kept: a loop over a temporary's member would dangle
        for (const auto& line : d["log"]) n += line == "Logger: ping";
        return n;
    };
    EXPECT_EQ(pings(near, ""), 1);                       // 450 x 800: only (200, 700) is on the lower half
    EXPECT_EQ(pings(script, " --screen 1000x1200"), 2);  // both are
    EXPECT_EQ(pings(near, " --screen 300x1600"), 0);     // both are in the upper half
    // A tap off the run's screen is no tap a player could make: refused.
    Result r = run("run --scene-file " + scene + " --script " + script + " --frames 12");
    EXPECT_EQ(r.status, 2) << r.out;
    EXPECT_THAT(r.out, HasSubstr(script + ":2: (900, 1100) is off the 450 x 800 screen"));
}

TEST(RunCommand, ValidatePassesOnTheShippedContent) {
    Result r = run("validate");
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_THAT(r.out, HasSubstr("0 errors"));
}

// The object at `path` ("Canvas/Page1/Level1") of a scene document.
nlohmann::json& objectAt(nlohmann::json& scene, const std::string& path) {
    // Goes down one path segment per pass: `list` is the array to search and `found` the match in
    // it. The result refers into `scene`, so writing through it changes the document.
    nlohmann::json* list = &scene["objects"];
    nlohmann::json* found = nullptr;
    std::size_t start = 0;
    // With `<=` the loop runs at least once even for an empty path, so `found` is either set or
    // the function has thrown before the final dereference.
    while (start <= path.size()) {
        // `min` turns `npos` into the path's length, so the last segment ends there and the next
        // `start` ends the loop.
        const std::size_t slash = std::min(path.find('/', start), path.size());
        const std::string name = path.substr(start, slash - start);
        found = nullptr;
        // There is no early exit, so among siblings with the same name the last one wins.
        for (auto& o : *list)
            if (o["name"] == name) found = &o;
        if (!found) throw std::runtime_error("no object " + path);
        // On an object without children, `[]` adds a null `children` member. Looping over null
        // visits nothing, so a further segment ends in the throw above.
        list = &(*found)["children"];
        start = slash + 1;
    }
    return *found;
}

// Picks the first component of the given type and returns a reference into the document, so an
// assignment to a field reaches the JSON that `editScene` writes back.
nlohmann::json& fieldsOf(nlohmann::json& object, const std::string& type) {
    for (auto& c : object["components"])
        if (c["type"] == type) return c["fields"];
    throw std::runtime_error("no component " + type);
}

// A copy of the shipped content with one scene file changed.
void editScene(const std::filesystem::path& content, const std::string& scene,
               const std::function<void(nlohmann::json&)>& edit) {
    const auto file = content / "scenes" / (scene + ".json");
    nlohmann::json doc = nlohmann::json::parse(std::ifstream(file));
    edit(doc);
    // The input stream was a temporary that closed at the end of the parse statement, so the file
    // can be truncated and rewritten here.
    std::ofstream(file) << doc.dump(2);
}

TEST(RunCommand, ValidateNamesSceneNamesOutsideTheBuildListAndLevelsOutsideTheirTable) {
    const auto content = test::freshDir() / "content";
    // `copy` raises an error on files that already exist, so the target must be gone first.
    // Working on a copy leaves the shipped scenes unchanged.
    std::filesystem::remove_all(content);
    std::filesystem::copy(MINIHAUL_CONTENT_DIR, content, std::filesystem::copy_options::recursive);
    editScene(content, "Game1Level", [](nlohmann::json& d) {
        fieldsOf(objectAt(d, "Canvas/MenuButton"), "MoveMenu")["nameMenu"] = "Game1Menus";
    });
    editScene(content, "Hub", [](nlohmann::json& d) {
        fieldsOf(objectAt(d, "Canvas/Game2Menu"), "ButtonManager")["_menuGame"] = "game2menu";
    });
    // 33 is one above the upper limit of 32; the `Game2Menu` edit below uses 0, one under the
    // lower limit of 1, so both ends of the range are tried.
    editScene(content, "Game1Menu", [](nlohmann::json& d) {
        fieldsOf(objectAt(d, "Canvas/Page1/Level1"), "Button")["onClick"][0]["arg"] = 33;
    });
    editScene(content, "Game2Menu", [](nlohmann::json& d) {
        fieldsOf(objectAt(d, "Canvas/Page1/Level1"), "Button")["onClick"][0]["arg"] = 0;
    });
    Result r = run("validate --content " + content.string());
    EXPECT_EQ(r.status, 1) << r.out;
    const std::string scenes = content.string() + "/scenes/";
    EXPECT_THAT(r.out, HasSubstr(scenes + "Game1Level.json: object 'Canvas/MenuButton', component 'MoveMenu', field "
                                          "'nameMenu': scene \"Game1Menus\" is not in the build's scene list"));
    // A name that differs only in case gets its own message giving the right spelling, unlike the
    // unknown name above.
    EXPECT_THAT(r.out, HasSubstr(scenes + "Hub.json: object 'Canvas/Game2Menu', component 'ButtonManager', field "
                                          "'_menuGame': scene \"game2menu\" differs in case from \"Game2Menu\""));
    EXPECT_THAT(r.out, HasSubstr(scenes + "Game1Menu.json: object 'Canvas/Page1/Level1', component 'Button', field "
                                          "'onClick[0].arg': level 33 is outside ButtonManagerMenu's levels 1-32"));
    EXPECT_THAT(r.out, HasSubstr(scenes + "Game2Menu.json: object 'Canvas/Page1/Level1', component 'Button', field "
                                          "'onClick[0].arg': level 0 is outside ButtonManagerMenu2's levels 1-21"));
    // One error per edit: the four broken fields sit in four different scenes, and none should set
    // off a second complaint.
    EXPECT_THAT(r.out, HasSubstr("4 errors"));
}

}  // namespace
}  // namespace mh
