// Every visual type loads from scene data, and bad values are refused with
// an error that says where and what was expected.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/fx/fx.h"
#include "tests/fx/fx_fixture.h"

using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace mh {
namespace {

using VisualDataTest = test::FxSceneTest;

// Most of the camera's numbers differ from the defaults checked in the next test (8 against 5, 40
// against 60, 0.1 against 0.3, 200 against 1000), so a field that the loader skipped would show up
// here.
TEST_F(VisualDataTest, ASceneWithEachTypeLoadsItsFields) {
    ASSERT_TRUE(load(R"(
        {"name": "Cam", "tag": "MainCamera", "components": [{"type": "Camera", "fields": {
            "orthographic": true, "orthographicSize": 8, "fieldOfView": 40, "near": 0.1, "far": 200,
            "background": [0.1, 0.2, 0.3]}}]},
        {"name": "Ball", "components": [{"type": "Shape", "fields": {"kind": "sphere", "size": [2, 2, 2], "color": [1, 0, 0, 0.5]}}]},
        {"name": "Card", "components": [{"type": "Sprite", "fields": {"size": [3, 1], "color": [0, 1, 0], "sortingOrder": 4, "flipX": true}}]},
        {"name": "Path", "components": [{"type": "Line", "fields": {"points": [[0, 0, 0], [1, 2, 3]], "width": 0.5, "useWorldSpace": false}}]},
        {"name": "Fx", "components": [{"type": "ParticleEffect", "fields": {"burstMin": 2, "burstMax": 9, "lifetime": 3, "color": [1, 1, 0], "playOnStart": false}}]},
        {"name": "Hero", "components": [{"type": "Animator", "fields": {"states": [{"name": "Idle"}, {"name": "Run", "length": 0.8, "loop": true}], "initial": "Run", "speed": 1.5,
            "transitions": [{"from": "Run", "to": "Idle", "bool": "Run", "value": false}]}}]})"));

    Camera* cam = get<Camera>("Cam");
    ASSERT_NE(cam, nullptr);
    EXPECT_TRUE(cam->orthographic);
    EXPECT_EQ(cam->orthographicSize, 8);
    EXPECT_EQ(cam->fieldOfView, 40);
    // 0.1 has no exact binary form, so this allows for rounding, while 8, 40 and 200 are exact and
    // can be compared directly.
    EXPECT_FLOAT_EQ(cam->near, 0.1f);
    EXPECT_EQ(cam->far, 200);
    // The scene gives three numbers; the missing alpha is filled in as 1.
    EXPECT_EQ(cam->background, (Color{0.1f, 0.2f, 0.3f, 1}));

    Shape* ball = get<Shape>("Ball");
    ASSERT_NE(ball, nullptr);
    EXPECT_EQ(ball->kind, ShapeKind::Sphere);
    EXPECT_EQ(ball->size, (Vec3{2, 2, 2}));
    EXPECT_EQ(ball->color, (Color{1, 0, 0, 0.5f}));

    Sprite* card = get<Sprite>("Card");
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->size, (Vec2{3, 1}));
    EXPECT_EQ(card->sortingOrder, 4);
    EXPECT_TRUE(card->flipX);

    Line* path = get<Line>("Path");
    ASSERT_NE(path, nullptr);
    EXPECT_THAT(path->points, ElementsAre(Vec3{0, 0, 0}, Vec3{1, 2, 3}));
    EXPECT_EQ(path->width, 0.5f);
    EXPECT_FALSE(path->useWorldSpace);

    ParticleEffect* fx = get<ParticleEffect>("Fx");
    ASSERT_NE(fx, nullptr);
    EXPECT_EQ(fx->burstMin, 2);
    EXPECT_EQ(fx->burstMax, 9);
    EXPECT_EQ(fx->lifetime, 3);

    Animator* hero = get<Animator>("Hero");
    ASSERT_NE(hero, nullptr);
    // Fatal, because the lines below index into the list. The same goes for the transitions
    // further down.
    ASSERT_EQ(hero->states.size(), 2u);
    EXPECT_EQ(hero->clipLength("Idle"), 1);  // a state without a length lasts a second
    EXPECT_FALSE(hero->states[0].loop);
    // The animator is already in its initial state once the scene is loaded, without the test
    // stepping a frame. "Run" is second in the list, so this cannot come from falling back on the
    // first state.
    EXPECT_EQ(hero->currentState(), "Run");
    EXPECT_EQ(hero->speed, 1.5f);
    ASSERT_EQ(hero->transitions.size(), 1u);
    EXPECT_EQ(hero->transitions[0].boolName, "Run");
    EXPECT_FALSE(hero->transitions[0].value);
    // Valid data must load silently. This catches a complaint that is logged without making the
    // load fail.
    EXPECT_TRUE(Log::lines().empty());
}

// Four components share one object, so each lookup below tells them apart by type alone. None has
// a "fields" entry, which shows that it may be left out entirely.
TEST_F(VisualDataTest, DefaultsAreThoseAScenePlainlyExpects) {
    ASSERT_TRUE(load(
        R"({"name": "A", "components": [{"type": "Camera"}, {"type": "Shape"}, {"type": "Sprite"}, {"type": "Line"}]})"));
    Camera* cam = get<Camera>("A");
    EXPECT_FALSE(cam->orthographic);
    EXPECT_EQ(cam->orthographicSize, 5);
    EXPECT_EQ(cam->fieldOfView, 60);
    EXPECT_FLOAT_EQ(cam->near, 0.3f);
    EXPECT_EQ(cam->far, 1000);
    EXPECT_EQ(get<Shape>("A")->kind, ShapeKind::Box);
    EXPECT_EQ(get<Shape>("A")->size, Vec3::one());
    EXPECT_EQ(get<Sprite>("A")->color, Color::white());
    EXPECT_TRUE(get<Line>("A")->useWorldSpace);
    EXPECT_EQ(get<Line>("A")->positionCount(), 0);
}

TEST_F(VisualDataTest, ShapeKindsAreWrittenByName) {
    // The names must match the list that the error for an unknown kind prints, in the first case
    // of the bad-value table below. A new kind needs an entry in both places.
    const std::pair<const char*, ShapeKind> kinds[] = {
        {"box", ShapeKind::Box},         {"sphere", ShapeKind::Sphere}, {"cylinder", ShapeKind::Cylinder},
        {"capsule", ShapeKind::Capsule}, {"plane", ShapeKind::Plane},   {"quad", ShapeKind::Quad}};
    for (const auto& [name, kind] : kinds) {
        ASSERT_TRUE(load(R"({"name": "S", "components": [{"type": "Shape", "fields": {"kind": ")" + std::string(name) +
                         "\"}}]}"))
            << name;
        EXPECT_EQ(get<Shape>("S")->kind, kind) << name;
        // Checks the way back from kind to name. It compares the characters, since two equal C
        // strings need not share an address.
        EXPECT_STREQ(shapeKindName(kind), name);
    }
}

// Each case puts one bad value into an otherwise valid scene and checks the whole chain of the
// report: file, object path, component, field and expectation.
TEST_F(VisualDataTest, BadValuesGivePreciseErrors) {
    struct Case {
        const char* component;
        const char* fields;
        const char* field;  // as the error names it
        // How the message after the field begins. It is matched as a substring, so it may stop
        // early: the numeric "kind" case gives only the start of the list of names.
        const char* error;
    };
    // Field names are paths into the data with indexes from 0: in [[0, 0, 0], [1, 1]] the second
    // point is the short one, so the error names points[1]. A missing key is reported under the
    // path it would have had, as in states[0].name.
    const Case cases[] = {
        {"Shape", R"("kind": "cube")", "kind",
         R"(expected one of "box", "sphere", "cylinder", "capsule", "plane", "quad", got "cube")"},
        {"Shape", R"("kind": 1)", "kind", "expected one of \"box\""},
        {"Shape", R"("color": [1, 0])", "color", "expected [r, g, b] or [r, g, b, a]"},
        {"Camera", R"("fieldOfView": "wide")", "fieldOfView", "expected a number, got the string \"wide\""},
        {"Camera", R"("orthographic": "yes")", "orthographic", "expected true or false"},
        {"Sprite", R"("size": [1, 2, 3])", "size", "expected [x, y]"},
        {"Sprite", R"("sortingOrder": 1.5)", "sortingOrder", "expected a whole number"},
        {"Line", R"("points": [[0, 0, 0], [1, 1]])", "points[1]", "expected [x, y, z]"},
        {"ParticleEffect", R"("burstMax": 2.5)", "burstMax", "expected a whole number"},
        {"ParticleEffect", R"("lifetime": null)", "lifetime", "expected a number, got null"},
        {"Animator", R"("states": {"name": "Idle"})", "states", "expected a list of states, got an object"},
        {"Animator", R"("states": ["Idle"])", "states[0]", "expected {\"name\": ..., \"length\": seconds"},
        {"Animator", R"("states": [{"length": 1}])", "states[0].name", "expected a state name here; it is missing"},
        {"Animator", R"("states": [{"name": ""}])", "states[0].name", "expected a state name, got the string \"\""},
        {"Animator", R"("states": [{"name": "A"}, {"name": "B", "length": -1}])", "states[1].length",
         "expected a length of 0 or more seconds, got the number -1"},
        {"Animator", R"("states": [{"name": "A", "lenght": 2}])", "states[0].lenght", "unknown key \"lenght\""},
        {"Animator", R"("states": [{"name": "A", "loop": 1}])", "states[0].loop", "expected true or false"},
        {"Animator", R"("states": [{"name": "A"}, {"name": "A"}])", "states[1]",
         "expected each state once; \"A\" is listed again"},
        {"Animator", R"("transitions": [{"from": "A"}])", "transitions[0].to", "expected a state name here"},
        {"Animator", R"("transitions": [{"from": "A", "to": "B", "trigger": "T", "bool": "B"}])", "transitions[0].bool",
         "expected either \"trigger\" or \"bool\", not both"},
        {"Animator", R"("transitions": [{"from": "A", "to": "B", "value": true}])", "transitions[0].value",
         "expected \"value\" only with a \"bool\""},
        {"Animator", R"("transitions": [{"to": "B"}])", "transitions[0].from", "expected a \"from\" state"},
        {"Animator", R"("transitions": [{"from": "A", "to": "B", "trigger": 3}])", "transitions[0].trigger",
         "expected a parameter name, got the number 3"},
    };
    for (const Case& c : cases) {
        // The loop variable is a reference into the array, so subtracting the array's start gives
        // the case's index: Bad0.json, Bad1.json and so on. With a copy in its place the
        // subtraction would have no meaning.
        std::string file = "Bad" + std::to_string(&c - cases) + ".json";
        // The faulty component sits on a child object, so the error has to give the path
        // Root/Thing and not just the object's own name.
        std::string text =
            test::sceneJson(R"({"name": "Root", "children": [{"name": "Thing", "components": [{"type": ")" +
                            std::string(c.component) + R"(", "fields": {)" + c.fields + "}}]}]}");
        // Lines from the case before must go, or front() below would return an old error.
        Log::clear();
        EXPECT_FALSE(h.loadSceneFile(test::writeFile(dir / file, text))) << c.fields;
        // Fatal, because calling front() on an empty list is undefined.
        ASSERT_FALSE(Log::lines().empty()) << c.fields;
        const std::string& error = Log::lines().front();
        EXPECT_THAT(error, HasSubstr(file)) << c.fields;
        // For the short point the text looked for is: object 'Root/Thing', component 'Line', field
        // 'points[1]': expected [x, y, z]. Quotes, commas and order are all part of what is
        // checked.
        EXPECT_THAT(error, HasSubstr("object 'Root/Thing', component '" + std::string(c.component) + "', field '" +
                                     c.field + "': " + c.error))
            << c.fields;
    }
}

TEST_F(VisualDataTest, LinePointsAreSetOneByOne) {
    ASSERT_TRUE(load(R"({"name": "Path", "components": [{"type": "Line", "fields": {"points": [[9, 9, 9]]}}]})"));
    Line* line = get<Line>("Path");
    // Grows the list from 1 point to 3. The old point stays in front and the added ones start at
    // zero.
    line->setPositionCount(3);
    EXPECT_EQ(line->getPosition(0), (Vec3{9, 9, 9}));  // growing keeps what was there
    EXPECT_EQ(line->getPosition(2), Vec3::zero());
    line->setPosition(2, {1, 2, 3});
    EXPECT_EQ(line->getPosition(2), (Vec3{1, 2, 3}));

    Log::clear();
    // With 3 points the valid indexes are 0 to 2, so 3 is the first one past the end. Neither this
    // call nor the negative one grows the list; each logs one line and changes nothing.
    line->setPosition(3, {5, 5, 5});
    line->setPosition(-1, {5, 5, 5});
    EXPECT_EQ(Log::lines().size(), 2u);
    EXPECT_THAT(Log::lines().front(), HasSubstr("'Path': point 3 is outside its 3 points"));
    EXPECT_EQ(line->positionCount(), 3);

    // Shrinking drops points from the end, so the one loaded from the scene survives.
    line->setPositionCount(1);
    EXPECT_THAT(line->points, ElementsAre(Vec3{9, 9, 9}));
    // A negative count is taken as 0 and empties the line.
    line->setPositionCount(-4);
    EXPECT_EQ(line->positionCount(), 0);
    EXPECT_EQ(h.dump()["objects"][0]["linePoints"], 0);
}

TEST_F(VisualDataTest, ShapeAndSpriteColoursAreInTheDump) {
    ASSERT_TRUE(load(R"({"name": "Tile", "components": [{"type": "Shape", "fields": {"color": [0, 0.5, 1]}}]})"));
    // The colour is written straight to the field, with no setter to announce it, so the dump has
    // to read the live value and not what the scene loaded.
    get<Shape>("Tile")->color = Color{1, 0, 0, 1};  // what a game does when a tile is hit
    EXPECT_EQ(h.dump()["objects"][0]["color"], nlohmann::json::array({1.0, 0.0, 0.0, 1.0}));
}

}  // namespace
}  // namespace mh
