// Bad scene data is refused with an error that names where it is.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <set>

#include "engine/core/log.h"
#include "engine/data/registry.h"
#include "engine/runtime/harness.h"
#include "games/register.h"
#include "tests/support/fixture.h"

using ::testing::HasSubstr;

namespace mh {
namespace {

// Writes small scene, template and build files into a fresh folder, loads them through a Harness
// and compares the first logged error with the text expected for it. Probe supplies fields of many
// kinds, so a few words of JSON reach the reader for each kind. In the fixture, probe() wraps such
// words in a fixed Root/Box scene and load() turns a scene text into its error, which lets most
// tests be tables of cases. Tests that inspect loaded objects, or load twice, build their own
// Harness. The last test reads no data and checks the names in the type registry instead.
enum class Mood { Calm, Angry };

class Probe : public Component {
public:
    // The strings are both the JSON keys and the names quoted in error texts, so renaming one
    // means changing the cases below. The enum case also expects Calm before Angry, the order
    // given here.
    static void describe(TypeInfo<Probe>& t) {
        registerEnum<Mood>({{"Calm", Mood::Calm}, {"Angry", Mood::Angry}});
        t.field("count", &Probe::count);
        t.field("speed", &Probe::speed);
        t.field("label", &Probe::label);
        t.field("on", &Probe::on);
        t.field("offset", &Probe::offset);
        t.field("tint", &Probe::tint);
        t.field("mood", &Probe::mood);
        t.field("target", &Probe::target);
        t.field("partner", &Probe::partner);
        t.field("levels", &Probe::levels);
        t.field("points", &Probe::points);
        // On a list the rule holds for each element: [1, 2, -3] is refused at 'sizes[2]'.
        t.field("sizes", &Probe::sizes, Sign::NotNegative);
        t.field("step", &Probe::step, Sign::Positive);
    }
    // Not zero, so a load that leaves the key out can tell a kept default from a cleared field.
    int count = 7;
    float speed = 0;
    std::string label;
    bool on = false;
    Vec3 offset;
    Color tint;
    Mood mood = Mood::Calm;
    Ref<SceneObject> target;
    // Stricter than target: the path must lead to an object that has a Probe, not just to an
    // object.
    Ref<Probe> partner;
    std::vector<Template> levels;
    std::vector<Vec2> points;
    std::vector<float> sizes;
    float step = 1;
};

class LoaderTest : public ::testing::Test {
protected:
    // Runs before each test, so one process registers Probe many times under the same name. Tests
    // that need other scenes overwrite build.json before they build a Harness.
    void SetUp() override {
        registerType<Probe>("Probe");
        dir = test::freshDir();
        test::writeFile(dir / "build.json", R"({"scenes": ["S"]})");
        // The path "Part" leaves out the template's root "x", unlike scene paths, which start at a
        // top object as in "Root/Box".
        test::writeFile(dir / "templates" / "lv" / "one.json",
                        R"({"format": 1, "root": {"name": "x", "children": [{"name": "Part", "components": [{"type": "Probe", "fields": {"target": {"ref": "Part"}}}]}]}})");
    }
    // Loads a scene file; returns the first error logged, or "" when it loaded.
    std::string load(const std::string& text) {
        std::string file = test::writeFile(dir / "scenes" / "S.json", text);
        // Built after the scene file is written and dropped on return, so no template or scene
        // read for one case is left for the next.
        Harness h(dir.string());
        // Clearing after the constructor keeps anything logged during start-up from being taken
        // for the scene's first error.
        Log::clear();
        if (h.loadScene("S")) return "";
        // A load that fails silently must not return "", which callers read as success.
        return Log::lines().empty() ? "(no error logged)" : Log::lines().front();
    }
    // Takes the inside of the fields object without its braces: "count": 2.5 becomes {"count":
    // 2.5} on Box. The closing run shuts fields, component, components, Box, children and Root, in
    // that order.
    static std::string probe(const std::string& fields) {
        return test::sceneJson(R"({"name": "Root", "children": [{"name": "Box", "components": [{"type": "Probe", "fields": {)" +
                               fields + "}}]}]}");
    }
    std::filesystem::path dir;
};

TEST_F(LoaderTest, GoodDataSetsEveryFieldAndKeepsDefaults) {
    std::string file = test::writeFile(dir / "scenes" / "S.json",
        probe(R"("speed": 2.5, "label": "hi", "on": true, "offset": [1, 2, 3], "tint": [1, 0, 0], "mood": "Angry",
                 "target": {"ref": "Root"}, "partner": {"ref": "Root/Box"}, "levels": [null, {"template": "lv/one"}],
                 "points": [[0, 1], [2, 3]])"));
    Harness h(dir.string());
    ASSERT_TRUE(h.loadScene("S"));
    // Fields not named in the JSON, such as count, must still hold the values from the class.
    Probe* p = h.find("Root/Box")->getComponent<Probe>();
    EXPECT_EQ(p->count, 7);
    EXPECT_EQ(p->speed, 2.5f);
    EXPECT_EQ(p->label, "hi");
    EXPECT_TRUE(p->on);
    EXPECT_EQ(p->offset, (Vec3{1, 2, 3}));
    // Three numbers are enough for a colour; alpha is then 1.
    EXPECT_EQ(p->tint, (Color{1, 0, 0, 1}));
    EXPECT_EQ(p->mood, Mood::Angry);
    EXPECT_EQ(p->target.get(), h.find("Root"));
    // The path leads back to the object being loaded, so a reference may name its own holder.
    EXPECT_EQ(p->partner.get(), p);
    ASSERT_EQ(p->levels.size(), 2u);
    // A null keeps its place in the list as an empty template, which is why lv/one is at index 1.
    EXPECT_FALSE(p->levels[0]);
    // The name is the last part of the reference, not that of the root object, which is "x".
    EXPECT_EQ(p->levels[1].name(), "one");
    EXPECT_EQ(p->points.size(), 2u);
    // A reference inside a template points inside each instance.
    SceneObject* a = instantiate(p->levels[1], Vec3::zero(), Quat::identity());
    // The second copy shows that the reference is worked out per instance; one shared target could
    // match at most one of the two.
    SceneObject* b = instantiate(p->levels[1], Vec3::zero(), Quat::identity());
    EXPECT_EQ(a->transform().child(0)->getComponent<Probe>()->target.get(), a->transform().child(0));
    EXPECT_EQ(b->transform().child(0)->getComponent<Probe>()->target.get(), b->transform().child(0));
}

// The text is a whole scene file; error is a part that the logged line must contain, and what
// labels a failed case.
struct BadCase {
    const char* what;
    std::string text;
    const char* error;
};

TEST_F(LoaderTest, EachBadFileGivesItsPreciseError) {
    const std::string f = "scenes/S.json: ";
    // Ends before the quote that opens the field name, so it fits 'count' as well as 'levels[0]'.
    const std::string at = f + "object 'Root/Box', component 'Probe', field ";
    // Some limits sit just past what is allowed: the syntax error is at column 27 because the text
    // ends after 26 characters, and 3000000000 is a whole number but above the 32-bit maximum of
    // 2147483647. The 5000-letter template name must end in the ordinary "no template" error.
    const BadCase cases[] = {
        {"syntax", R"({"format": 1, "objects": [)", "scenes/S.json: line 1, column 27: JSON syntax error"},
        {"format", R"({"objects": []})", "field 'format': missing \"format\": 1"},
        {"format version", R"({"format": 2, "objects": []})", "unsupported format 2"},
        {"unknown top key", R"({"format": 1, "object": []})", "field 'object': unknown key"},
        {"no name", test::sceneJson(R"({"tag": "A"})"), "object '(unnamed)', field 'name': every object needs"},
        {"bad position", test::sceneJson(R"({"name": "A", "position": [1, 2]})"),
         "object 'A', field 'position': expected [x, y, z], got a list [1,2]"},
        {"unknown object key", test::sceneJson(R"({"name": "A", "colour": 1})"), "object 'A', field 'colour': unknown key"},
        {"unknown layer", test::sceneJson(R"({"name": "A", "layer": "Nope"})"), "unknown layer \"Nope\""},
        {"unknown type", test::sceneJson(R"({"name": "A", "components": [{"type": "Prob"}]})"),
         "object 'A', component 'Prob', field 'type': unknown component type \"Prob\""},
        {"unknown field", probe(R"("cuont": 1)"), "field 'cuont': no field \"cuont\" on Probe"},
        {"int as string", probe(R"("count": "3")"), "field 'count': expected a whole number, got the string \"3\""},
        {"int fraction", probe(R"("count": 2.5)"), "field 'count': expected a whole number"},
        {"int range", probe(R"("count": 3000000000)"), "field 'count': expected a 32-bit whole number"},
        {"float", probe(R"("speed": true)"), "field 'speed': expected a number, got the boolean true"},
        {"bool", probe(R"("on": 1)"), "field 'on': expected true or false"},
        {"colour range", probe(R"("tint": [2, 0, 0])"), "field 'tint': colour components must be within 0-1"},
        {"enum", probe(R"("mood": "Happy")"), "field 'mood': expected one of \"Calm\", \"Angry\", got \"Happy\""},
        {"missing ref", probe(R"("target": {"ref": "Root/Nope"})"), "field 'target': no object at path \"Root/Nope\""},
        {"ref shape", probe(R"("target": "Root")"), "field 'target': expected {\"ref\": \"Path/To/Object\"} or null"},
        {"ref without component", probe(R"("partner": {"ref": "Root"})"), "field 'partner': object \"Root\" has no Probe component"},
        {"missing template", probe(R"("levels": [{"template": "lv/two"}])"),
         "field 'levels[0]': no template \"lv/two\""},
        {"escaping template", probe(R"("levels": [{"template": "../build"}])"), "bad template reference \"../build\""},
        {"overlong template", probe(R"("levels": [{"template": ")" + std::string(5000, 'a') + R"("}])"), "no template \"aaaa"},
        {"list element", probe(R"("points": [[0, 1], [2]])"), "field 'points[1]': expected [x, y]"},
    };
    for (const BadCase& c : cases) {
        std::string error = load(c.text);
        EXPECT_THAT(error, HasSubstr(c.error)) << c.what;
        // Texts made by probe() contain "Box", and their errors must give object and component
        // too, even where the case spells out only the reason.
        if (c.text.find("\"Box\"") != std::string::npos) {
            EXPECT_THAT(error, HasSubstr(at)) << c.what;
        }
        EXPECT_THAT(error, HasSubstr("S.json")) << c.what;
    }
}

TEST_F(LoaderTest, ATemplateThatContainsItselfIsAnError) {
    // The template lists itself in its own Probe, so following references without noticing the
    // loop would never end.
    test::writeFile(dir / "templates" / "loop.json",
                    R"({"format": 1, "root": {"name": "l", "components": [{"type": "Probe", "fields": {"levels": [{"template": "loop"}]}}]}})");
    std::string error = load(probe(R"("levels": [{"template": "loop"}])"));
    EXPECT_THAT(error, HasSubstr("contains itself"));
}

TEST_F(LoaderTest, SignRulesTakeZeroAndRefuseWhatIsBelow) {
    const std::string at = "scenes/S.json: object 'Root/Box', component 'Probe', field ";
    // 1e-50 is above 0 as a double but too small for a float, where it becomes 0. The rule must
    // therefore judge the stored value, while the message shows the number as written.
    const BadCase cases[] = {
        {"negative list element", probe(R"("sizes": [1, 2, -3])"), "'sizes[2]': must not be negative, got -3"},
        {"zero step", probe(R"("step": 0)"), "'step': must be above 0, got 0"},
        {"step that is 0 as a float", probe(R"("step": 1e-50)"), "'step': must be above 0, got 1e-50"},
    };
    for (const BadCase& c : cases) EXPECT_THAT(load(c.text), HasSubstr(at + c.error)) << c.what;
    // Minus zero is not below zero, so it passes NotNegative.
    EXPECT_EQ(load(probe(R"("sizes": [0, -0.0, 2.5], "step": 1e-3)")), "");
}

// Objects nest at most kMaxObjectNesting deep counting through templates,
// with the same answer whether a template was read before or is read now.
TEST_F(LoaderTest, TheNestingLimitThroughTemplatesHoldsWhateverLoadedFirst) {
    // 60 generations, the last naming `next`.
    const auto deep = [](const std::string& next) {
        std::string open, close;
        // 59 wrappers plus the innermost object make 60 generations. Each turn opens one object
        // and one list, and adds the matching pair of closers.
        for (int i = 0; i < 59; ++i) {
            open += R"({"name": "n", "children": [)";
            close += "]}";
        }
        return R"({"format": 1, "root": )" + open +
               R"({"name": "n", "components": [{"type": "Probe", "fields": {"levels": [)" +
               (next.empty() ? "null" : R"({"template": ")" + next + R"("})") + "]}}]}" + close + "}";
    };
    // Together a, b and c are 180 generations deep, past the limit of 128; b and c alone are 120,
    // which fits.
    test::writeFile(dir / "templates" / "deep" / "a.json", deep("deep/b"));
    test::writeFile(dir / "templates" / "deep" / "b.json", deep("deep/c"));
    test::writeFile(dir / "templates" / "deep" / "c.json", deep(""));
    test::writeFile(dir / "build.json", R"({"scenes": ["S", "B"]})");
    test::writeFile(dir / "scenes" / "B.json", probe(R"("levels": [{"template": "deep/b"}])"));
    const std::string error =
        "scenes/S.json: object 'Root/Box', component 'Probe', field 'levels[0]': nested deeper than 128 levels of "
        "objects through templates (the limit): deep/a → deep/b → deep/c";
    // First with nothing read before: a, b and c are all met for the first time.
    EXPECT_THAT(load(probe(R"("levels": [{"template": "deep/a"}])")), HasSubstr(error));
    {
        Harness h(dir.string());
        ASSERT_TRUE(h.loadScene("B"));  // deep/b and deep/c are read and kept
        Log::clear();
        // Now b and c come from the earlier load, yet their depth must still count below a and
        // give the same text.
        EXPECT_FALSE(h.loadScene("S"));
        ASSERT_FALSE(Log::lines().empty());
        EXPECT_THAT(Log::lines().front(), HasSubstr(error));
    }

    // A hundred templates in a chain stay within it.
    for (int i = 0; i < 100; ++i)
        test::writeFile(
            dir / "templates" / "c" / (std::to_string(i) + ".json"),
            R"({"format": 1, "root": {"name": "c", "components": [{"type": "Probe", "fields": {"levels": [)" +
                (i == 99 ? std::string("null") : R"({"template": "c/)" + std::to_string(i + 1) + R"("})") + "]}}]}}");
    // Each file adds one object, so the chain is about 100 deep: it is objects that count towards
    // 128, and a long row of files is no error in itself.
    EXPECT_EQ(load(probe(R"("levels": [{"template": "c/0"}])")), "");
}

TEST_F(LoaderTest, AFailedLoadKeepsTheSceneThatWasThere) {
    test::writeFile(dir / "build.json", R"({"scenes": ["S", "Bad"]})");
    test::writeFile(dir / "scenes" / "S.json", test::sceneJson(R"({"name": "Keep"})"));
    test::writeFile(dir / "scenes" / "Bad.json", test::sceneJson(R"({"name": 5})"));
    Harness h(dir.string());
    ASSERT_TRUE(h.loadScene("S"));
    // True although Bad.json cannot load, so this result says nothing about the file. The step
    // below gives the change a frame to happen in.
    EXPECT_TRUE(SceneManager::loadScene("Bad"));
    h.step(1);
    EXPECT_EQ(h.scene().name(), "S");
    EXPECT_NE(h.find("Keep"), nullptr);
}

TEST_F(LoaderTest, BuildListRefusesPathsAsNames) {
    test::writeFile(dir / "build.json", R"({"scenes": ["../etc/passwd"]})");
    // The constructor does not throw on a bad build list; ok() and error() report it.
    Harness h(dir.string());
    EXPECT_FALSE(h.ok());
    EXPECT_THAT(h.error(), HasSubstr("expected plain scene names"));
}

// A field named as a size, radius, length or mass carries a sign rule, so a
// new component cannot forget it; the few that may be negative say why.
TEST(FieldRules, FieldsNamedAsSizesRefuseNegativeValues) {
    // This test has no fixture, so it fills the registry itself and also works when run alone.
    registerEngineTypes();
    registerGameTypes();
    // Entries are "Type.field" in exact case, since they are compared with the registered names
    // and not the lowered ones.
    const std::set<std::string> mayBeNegative = {
        "UiRect.size",       // with anchors apart, added to their span: negative shrinks
        "LandscapeRect.size",  // the same as UiRect's, for a screen on its side
        "CarObject.height",  // heights above the ground to drive and draw at
        "CarObject.lineHeight",
        "CarObject.brushHeight",
        "TouchHoldAccelerate.deadHeight",  // heights below which a fall puts the player back
        "CourseCharacter.deadHeight",
        "LoaderFall.fallHeight",
        "RigidBody.centerOfMass",        // an offset from the object's origin
        "CarScriptCgcs.t_CenterOfMass",  // the object that marks it
        "CarScriptCgcsHummer.t_CenterOfMass",
        "CarScriptCgcs.gearLength",  // turns speed into the shown speed: a factor
        "CarScriptCgcsHummer.gearLength",
    };
    const std::string words[] = {"size", "radius", "mass", "width", "height", "distance", "length"};
    std::vector<std::string> unchecked;
    for (const std::string& name : TypeRegistry::instance().names())
        for (const FieldDesc& f : TypeRegistry::instance().find(name)->fields) {
            std::string lower = f.name;
            std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
            // Only the end of the name counts: "deadHeight" matches "height", while a name like
            // "heightScale" would not. The length test comes first because the subtraction would
            // wrap round for a name shorter than the word.
            const bool sizeLike = std::any_of(std::begin(words), std::end(words), [&](const std::string& w) {
                return lower.size() >= w.size() && lower.compare(lower.size() - w.size(), w.size(), w) == 0;
            });
            // Collects the offenders rather than stopping at the first, so one run lists them all.
            if (sizeLike && !f.sign && !mayBeNegative.count(name + "." + f.name))
                unchecked.push_back(name + "." + f.name);
        }
    EXPECT_THAT(unchecked, ::testing::IsEmpty());
}

}  // namespace
}  // namespace mh
