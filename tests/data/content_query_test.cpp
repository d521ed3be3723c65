// The content query that every content check reads the compiled scenes and
// templates through: what it finds, where it says it is, and what it leaves out.
#include "engine/data/content_query.h"

#include <gtest/gtest.h>

#include "engine/data/registry.h"
#include "engine/runtime/harness.h"
#include "tests/support/fixture.h"

namespace mh {
namespace {

// A component made for these tests, with one field of each shape the query has to read: an object
// reference, a single template and a list of templates. Its two methods serve as button targets,
// one with an argument and one without.
class QueryProbe : public Component {
public:
    // These strings are the names the JSON below uses, so renaming one here means changing the
    // content too.
    static void describe(TypeInfo<QueryProbe>& t) {
        t.field("target", &QueryProbe::target);
        t.field("level", &QueryProbe::level);
        t.field("levels", &QueryProbe::levels);
        t.method("Open", &QueryProbe::Open);
        t.method("Close", &QueryProbe::Close);
    }
    void Open(int) {}
    void Close() {}
    Ref<SceneObject> target;
    Template level;
    std::vector<Template> levels;
};

// Writes a small content folder for each test, with one good scene, one that cannot load, one
// outside the build list and three templates, then opens a library on it for the queries.
class ContentQueryTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The types come first, since the content names them and loading it depends on their being
        // known.
        registerEngineTypes();
        registerType<QueryProbe>("QueryProbe");
        dir = test::freshDir();
        test::writeFile(dir / "build.json", R"({"scenes": ["S", "Broken"]})");
        test::writeFile(dir / "templates/t/a.json", R"({"format": 1, "root": {"name": "a", "children": [
            {"name": "Part", "components": [{"type": "BoxCollider"}]}]}})");
        test::writeFile(dir / "templates/t/c.json", R"({"format": 1, "root": {"name": "c"}})");
        // b names c itself: a scene that names b does not name c.
        test::writeFile(dir / "templates/t/b.json", R"({"format": 1, "root": {"name": "b", "components": [
            {"type": "QueryProbe", "fields": {"level": {"template": "t/c"}}}]}})");
        // Root names t/a twice, once in a field and once in the list, and the list also holds a
        // null. The button's bindings put a Close between two Opens, so that a position in the
        // whole list differs from a position among the matches.
        test::writeFile(dir / "scenes/S.json", test::sceneJson(R"(
            {"name": "Root", "components": [{"type": "QueryProbe", "fields": {"target": null,
                "level": {"template": "t/a"}, "levels": [null, {"template": "t/a"}, {"template": "t/b"}]}}],
             "children": [{"name": "A", "components": [{"type": "BoxCollider"}], "children": [{"name": "B"}]}]},
            {"name": "Button", "components": [{"type": "UiRect"}, {"type": "Button", "fields": {"onClick": [
                {"target": {"ref": "Root"}, "component": "QueryProbe", "method": "Open", "arg": 3},
                {"target": {"ref": "Root"}, "component": "QueryProbe", "method": "Close"},
                {"target": {"ref": "Root"}, "component": "QueryProbe", "method": "Open", "arg": 7}]}}]})"));
        // Valid JSON, but a number stands where a list of templates belongs, so the scene fails on
        // its field and not on its syntax.
        test::writeFile(dir / "scenes/Broken.json", test::sceneJson(R"({"name": "X", "components": [
            {"type": "QueryProbe", "fields": {"levels": 5}}]})"));
        // A scene file the build list does not name.
        test::writeFile(dir / "scenes/Stray.json",
                        test::sceneJson(R"({"name": "Y", "components": [{"type": "QueryProbe"}]})"));
        content = std::make_unique<ContentLibrary>(dir.string());
        std::string error;
        // Reading the build list succeeds even though one of its scenes will not load; that
        // failure shows up only when the scene is asked for.
        ASSERT_TRUE(content->loadBuildList(error)) << error;
    }
    // Reduces the found objects to their paths, in the order found, so a whole result can be
    // compared at once.
    static std::vector<std::string> paths(const std::vector<FoundObject>& objects) {
        std::vector<std::string> out;
        for (const FoundObject& o : objects) out.push_back(o.objectPath);
        return out;
    }
    std::filesystem::path dir;
    std::unique_ptr<ContentLibrary> content;
};

TEST_F(ContentQueryTest, ObjectsComeInSceneOrderWithTheirPathsAndFiles) {
    ContentQuery query(*content);
    const std::vector<FoundObject> scene = query.objectsInScene("S");
    // Parents come before their children, and a whole branch before the next root, so Button
    // follows everything under Root.
    EXPECT_EQ(paths(scene), (std::vector<std::string>{"Root", "Root/A", "Root/A/B", "Button"}));
    for (const FoundObject& o : scene) EXPECT_EQ(o.has("BoxCollider"), o.objectPath == "Root/A") << o.objectPath;
    // The caller supplies component, field and message; the found object fills in its file and
    // path.
    const DataError e = scene[1].error("BoxCollider", "size", "too small");
    EXPECT_EQ(e.file, (dir / "scenes/S.json").string());
    EXPECT_EQ(e.object + "|" + e.component + "|" + e.field + "|" + e.message, "Root/A|BoxCollider|size|too small");
    EXPECT_EQ(scene[1].scene, "S");

    // In a template, from its root, and no scene.
    const std::vector<FoundObject> level = query.objectsInTemplate("t/a");
    // Paths in a template start with the root's own name, not with the template's path t/a.
    EXPECT_EQ(paths(level), (std::vector<std::string>{"a", "a/Part"}));
    EXPECT_EQ(level[1].file, (dir / "templates/t/a.json").string());
    EXPECT_EQ(level[1].scene, "");
}

TEST_F(ContentQueryTest, FieldValuesAreAsWrittenAndClicksAreTheBindingsToOneMethod) {
    ContentQuery query(*content);
    // Only Root carries the probe in this scene, so the single match can be used by index.
    const auto probes = query.inScene("S", "QueryProbe");
    ASSERT_EQ(probes.size(), 1u);
    // A null written is not a field left out.
    EXPECT_TRUE(probes[0].writes("target"));
    EXPECT_TRUE(probes[0].value("target").is_null());
    EXPECT_EQ(templateOf(probes[0].value("level")), "t/a");
    // A null entry keeps its place in the list and gives an empty template name.
    EXPECT_EQ(templateOf(probes[0].value("levels")[0]), "");

    const auto buttons = query.inScene("S", "Button");
    ASSERT_EQ(buttons.size(), 1u);
    const std::vector<FoundClick> opens = buttons[0].clicks("QueryProbe", "Open");
    ASSERT_EQ(opens.size(), 2u);
    // The index is the binding's place in the whole onClick list: the Opens are 0 and 2, with the
    // Close between them at 1.
    EXPECT_EQ(opens[0].index, 0u);
    EXPECT_EQ(opens[0].arg, 3);
    EXPECT_EQ(opens[1].index, 2u);
    EXPECT_EQ(opens[1].arg, 7);
    const std::vector<FoundClick> closes = buttons[0].clicks("QueryProbe", "Close");
    ASSERT_EQ(closes.size(), 1u);
    EXPECT_EQ(closes[0].index, 1u);
    // A binding written without an argument reads as null, not as 0.
    EXPECT_TRUE(closes[0].arg.is_null());
    // The component has to match as well as the method; none of these bindings calls Open on a
    // Button.
    EXPECT_TRUE(buttons[0].clicks("Button", "Open").empty());
    EXPECT_TRUE(probes[0].clicks("QueryProbe", "Open").empty()) << "not a Button";
}

TEST_F(ContentQueryTest, ASceneNamesTheTemplatesOfItsOwnFieldsEachOnce) {
    ContentQuery query(*content);
    // t/a is written twice but listed once, and t/c is absent because only t/b names it.
    EXPECT_EQ(query.templatesNamedIn("S"), (std::set<std::string>{"t/a", "t/b"}));
}

TEST_F(ContentQueryTest, FilesThatDoNotLoadOrAreNotInTheBuildListAreLeftOut) {
    ContentQuery query(*content);
    EXPECT_NE(query.scene("S"), nullptr);
    // Three ways to be left out: in the build list but not loadable, on disk but not in the list,
    // and nowhere at all. Each gives null or an empty result, so a caller that needs the scene
    // must check for it.
    for (const std::string name : {"Broken", "Stray", "Nowhere"}) {
        EXPECT_EQ(query.scene(name), nullptr) << name;
        EXPECT_TRUE(query.objectsInScene(name).empty()) << name;
        EXPECT_TRUE(query.inScene(name, "QueryProbe").empty()) << name;
        EXPECT_TRUE(query.templatesNamedIn(name).empty()) << name;
    }
    EXPECT_EQ(query.prefab("t/missing"), nullptr);
    EXPECT_TRUE(query.objectsInTemplate("t/missing").empty());
    // The loader's own pass is the one that names the broken file.
    bool named = false;
    // One error that mentions the file is enough; others in the list do not matter, and the flag
    // stays set once it is found.
    for (const DataError& e : content->validateAll())
        named = named || e.text().find("Broken.json") != std::string::npos;
    EXPECT_TRUE(named);
}

}  // namespace
}  // namespace mh
