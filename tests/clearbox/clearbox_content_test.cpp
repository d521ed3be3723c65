// The content checks of `minihaul validate` for the box-clearing puzzle and
// for the gravity every scene with physics must state, on small content
// folders that break one rule each.
#include <gtest/gtest.h>

#include "engine/data/content.h"
#include "engine/runtime/harness.h"
#include "games/clearbox/clearbox_content_check.h"
#include "games/register.h"
#include "tests/support/fixture.h"

namespace mh::test {
namespace {

// Repeats one slot `entries` times as a JSON array: `table(2, "a")` gives `[{"template": "a"},
// {"template": "a"}]`, and 0 gives `[]`. The exact spacing of a slot matters, because a test below
// finds one by its text and replaces it.
std::string table(int entries, const std::string& path) {
    std::string out;
    for (int i = 0; i < entries; ++i) out += std::string(i ? ", " : "") + R"({"template": ")" + path + "\"}";
    return "[" + out + "]";
}

// Both arguments are pasted in as raw JSON. `levelTable` can therefore be something other than a
// list, and `physics` has to bring its own trailing comma or be empty.
std::string controllerScene(const std::string& levelTable,
                            const std::string& physics = R"("physics": {"gravity": [0, -9.81, 0]},)") {
    // Tests cut pieces out of this text by searching for them, namely the `_doroga` entry and the
    // LoaderFall component with its line break and indent. Change the wording or the spacing here
    // and those searches return npos, which makes `replace` or `erase` throw.
    return "{\"format\": 1, " + physics + R"( "objects": [
        {"name": "BuildPoint"}, {"name": "Road", "components": [{"type": "BoxCollider"}, {"type": "Doroga"}]},
        {"name": "Platform", "components": [{"type": "BoxCollider"}, {"type": "Platforma"}]},
        {"name": "LevelController", "components": [{"type": "LevelController", "fields": {
            "_doroga": {"ref": "Road"}, "_platforma": {"ref": "Platform"}, "_buildPoint": {"ref": "BuildPoint"},
            "_levelGame": )" +
           levelTable + R"(}}, {"type": "LoaderFall", "fields": {"levelController": {"ref": "LevelController"},
            "fallHeight": -2}}]}]})";
}

// Meets the rules that the bad levels below break: a tagged box, and a loader called LoaderPlayer
// that has a body locked in depth and an `rbGO` reference to itself.
const char* kGoodLevel = R"({"format": 1, "root": {"name": "good", "children": [
    {"name": "Box1", "tag": "BoxRemov", "components": [{"type": "BoxCollider"}, {"type": "clearBox"}]},
    {"name": "LoaderPlayer", "components": [{"type": "RigidBody", "fields": {"lockDepth": true}},
        {"type": "BoxCollider"}, {"type": "LoaderPlayer", "fields": {"rbGO": {"ref": "LoaderPlayer"}}}]}]}})";

// Breaks several rules at once, so one run yields an error for the box and several for the loader.
// The box has no tag; the loader has the wrong name, no body and no `rbGO`.
const char* kBadLevel = R"({"format": 1, "root": {"name": "bad", "children": [
    {"name": "Untagged", "components": [{"type": "BoxCollider"}, {"type": "clearBox"}]},
    {"name": "Loader", "components": [{"type": "LoaderPlayer"}]}]}})";

class ClearBoxContentTest : public ::testing::Test {
protected:
    // Templates go into the base folder, which `check` copies for each case. A test that needs
    // another template must write it there before it calls `check`.
    void SetUp() override {
        registerEngineTypes();  // the colliders and bodies of the fixtures
        registerGameTypes();
        dir = freshDir();
        writeFile(dir / "templates/cb/good.json", kGoodLevel);
        writeFile(dir / "templates/cb/bad.json", kBadLevel);
    }
    // Each call writes a folder of its own: the library keeps files it has read.
    std::vector<DataError> check(const std::string& scene, const std::string& other = {}) {
        // `checkHere` writes to whatever `dir` points at, so `dir` is moved to the case folder for
        // the call and put back afterwards. Without the restore, the next case would nest inside
        // this one.
        const std::filesystem::path base = dir;
        // The counter is raised first, so the folders of a test are case1, case2 and so on.
        dir = dir / ("case" + std::to_string(++cases));
        std::filesystem::remove_all(dir);  // left by an earlier run
        std::filesystem::create_directories(dir);
        std::filesystem::copy(base / "templates", dir / "templates", std::filesystem::copy_options::recursive);
        std::vector<DataError> errors = checkHere(scene, other);
        dir = base;
        return errors;
    }
    std::vector<DataError> checkHere(const std::string& scene, const std::string& other) {
        // The second scene is listed only when it has text, and its file is written under the same
        // condition, so the build list never names a scene that was not written.
        writeFile(dir / "build.json",
                  other.empty() ? R"({"scenes": ["Game5_ClearBox"]})" : R"({"scenes": ["Game5_ClearBox", "Other"]})");
        writeFile(dir / "scenes/Game5_ClearBox.json", scene);
        if (!other.empty()) writeFile(dir / "scenes/Other.json", other);
        ContentLibrary content(dir.string());
        std::string error;
        // An ASSERT macro returns without a value and would not compile in a function that returns
        // a vector, so a failed load is reported and the checks still run.
        EXPECT_TRUE(content.loadBuildList(error)) << error;
        // Both checks append to one list. A test that breaks one rule therefore searches for its
        // own words, and only a test expecting silence compares the whole text.
        std::vector<DataError> errors;
        validateClearBoxLevels(content, errors);
        validateSceneGravity(content, errors);
        return errors;
    }
    // One line per error, with the five parts always present. An empty part leaves two spaces
    // between its bars, as in `LoaderPlayer |  | the loader is named`, and the expected strings
    // rely on that.
    static std::string all(const std::vector<DataError>& errors) {
        std::string out;
        for (const DataError& e : errors)
            out += e.file + " | " + e.object + " | " + e.component + " | " + e.field + " | " + e.message + "\n";
        return out;
    }
    std::filesystem::path dir;
    int cases = 0;
};

TEST_F(ClearBoxContentTest, TwentyOneGoodLevelsPass) {
    // Comparing with the empty text, rather than counting errors, makes a failure print what was
    // reported.
    EXPECT_EQ(all(check(controllerScene(table(21, "cb/good")))), "");
}

TEST_F(ClearBoxContentTest, ATableOfTwentyIsNamedWithItsField) {
    const std::string errors = all(check(controllerScene(table(20, "cb/good"))));
    EXPECT_NE(errors.find("LevelController | LevelController | _levelGame | expected 21 templates"), std::string::npos)
        << errors;
}

TEST_F(ClearBoxContentTest, AControllerWithoutItsRoadAndATableWithAnEmptySlotAreNamed) {
    std::string withNull = table(21, "cb/good");
    // Swaps only the first slot for null, so the table still has 21 entries and the count rule
    // stays out of it. The length comes from a literal that must equal what `table` writes for
    // this path.
    withNull.replace(withNull.find(R"({"template")"), std::string(R"({"template": "cb/good"})").size(), "null");
    std::string noRoad = controllerScene(table(21, "cb/good"));
    // The comma after the entry is removed with it, otherwise the scene would no longer be valid
    // JSON.
    noRoad.replace(noRoad.find(R"("_doroga": {"ref": "Road"}, )"), std::string(R"("_doroga": {"ref": "Road"}, )").size(), "");
    const struct {
        std::string scene, words;
    } cases[] = {
        {controllerScene(withNull), "LevelController | LevelController | _levelGame[0] | expected a level template"},
        {noRoad, "LevelController | LevelController | _doroga | expected a reference to the scene object"},
    };
    for (const auto& c : cases) {
        const std::string errors = all(check(c.scene));
        EXPECT_NE(errors.find(c.words), std::string::npos) << c.words << "\n" << errors;
    }
}

// The loader's own pass names a table that is not a list; the check, which
// reads the scene as compiled, has nothing to add (and must not trip on it).
TEST_F(ClearBoxContentTest, ATableThatIsNotAListIsLeftToTheLoader) {
    EXPECT_EQ(all(check(controllerScene("5"))), "");
}

TEST_F(ClearBoxContentTest, AnUntaggedBoxAndALoaderWithoutBodyOrNameAreNamed) {
    // The same bad template fills all 21 slots; each search needs just one match. Three of the
    // messages name the template's file and object, while the last names the slot in the scene's
    // table.
    const std::string errors = all(check(controllerScene(table(21, "cb/bad"))));
    EXPECT_NE(errors.find("bad.json | bad/Untagged | clearBox | tag"), std::string::npos) << errors;
    EXPECT_NE(errors.find("bad.json | bad/Loader | LoaderPlayer |  | the loader is named"), std::string::npos)
        << errors;
    EXPECT_NE(errors.find("bad.json | bad/Loader | LoaderPlayer | rbGO"), std::string::npos) << errors;
    EXPECT_NE(errors.find("_levelGame[0] | template \"cb/bad\" has no removable box"), std::string::npos) << errors;
}

// The two guards against a loader that falls for ever: bodies that keep
// their depth, and the fall rule in the scene.
TEST_F(ClearBoxContentTest, ABodyFreeInDepthAndASceneWithoutTheFallRuleAreNamed) {
    // Only Box1 has a body without `lockDepth`; the loader's is locked. The error must therefore
    // name the box, which shows that the rule covers every body and not just the loader's.
    writeFile(dir / "templates/cb/loose.json", R"({"format": 1, "root": {"name": "loose", "children": [
        {"name": "Box1", "tag": "BoxRemov", "components": [{"type": "RigidBody"}, {"type": "clearBox"}]},
        {"name": "LoaderPlayer", "components": [{"type": "RigidBody", "fields": {"lockDepth": true}},
            {"type": "LoaderPlayer"}]}]}})");
    std::string noFall = controllerScene(table(21, "cb/good"));
    // The line break and the indent inside this raw string are part of the match and must equal
    // those in `controllerScene`.
    const std::string fall = R"(, {"type": "LoaderFall", "fields": {"levelController": {"ref": "LevelController"},
            "fallHeight": -2}})";
    noFall.erase(noFall.find(fall), fall.size());
    const struct {
        std::string scene, words;
    } cases[] = {
        {controllerScene(table(21, "cb/loose")),
         "loose.json | loose/Box1 | RigidBody | lockDepth | every body of a level keeps its depth"},
        {noFall, "LevelController | LevelController |  | expected one LoaderFall in the scene"},
    };
    for (const auto& c : cases) {
        const std::string errors = all(check(c.scene));
        EXPECT_NE(errors.find(c.words), std::string::npos) << c.words << "\n" << errors;
    }
}

TEST_F(ClearBoxContentTest, AScenesWithPhysicsButNoGravityAreNamedAndOnesWithoutPhysicsPass) {
    // A scene can need gravity without a RigidBody of its own: the second case has only a
    // MovingPlayr, and the third only a table whose template holds the body. The last two pass,
    // one by stating gravity and one by having no physics.
    const struct {
        std::string other;
        bool error;
    } cases[] = {
        {R"({"format": 1, "objects": [{"name": "Crate", "components": [{"type": "RigidBody"}]}]})", true},
        {R"({"format": 1, "objects": [{"name": "F", "components": [{"type": "MovingPlayr"}]}]})", true},
        {R"({"format": 1, "objects": [{"name": "L", "components": [{"type": "LevelController", "fields": {
            "_levelGame": [{"template": "cb/good"}]}}]}]})",
         true},
        {R"({"format": 1, "physics": {"gravity": [0, -2, 0]}, "objects": [{"name": "C", "components": [{"type": "RigidBody"}]}]})",
         false},
        {R"({"format": 1, "objects": [{"name": "Label"}]})", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.other);
        const std::string errors = all(check(controllerScene(table(21, "cb/good")), c.other));
        // Comparing the search result with the flag tests both directions: the error must appear
        // when expected and be absent otherwise. Object and component are blank because the error
        // concerns the scene as a whole.
        EXPECT_EQ(errors.find("Other.json |  |  | physics.gravity") != std::string::npos, c.error) << errors;
        EXPECT_EQ(errors.find("Game5_ClearBox.json |  |  | physics.gravity"), std::string::npos) << errors;
    }
    // The empty second argument drops the physics block from the controller scene itself, so this
    // time that scene is the one to be named.
    const std::string errors = all(check(controllerScene(table(21, "cb/good"), "")));
    EXPECT_NE(errors.find("Game5_ClearBox.json |  |  | physics.gravity"), std::string::npos) << errors;
}

}  // namespace
}  // namespace mh::test
