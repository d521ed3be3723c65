// Layout: where rects land on the screen for the anchors, pivot, position
// and size of the scene data, under canvases that scale with the screen.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/log.h"
#include "engine/input/input.h"
#include "tests/ui/ui_fixture.h"

namespace mh {
namespace {

using test::UiSceneTest;

void expectRect(const ScreenRect& r, float x, float y, float w, float h, const std::string& what) {
    EXPECT_NEAR(r.x, x, 1e-3f) << what;
    EXPECT_NEAR(r.y, y, 1e-3f) << what;
    EXPECT_NEAR(r.width, w, 1e-3f) << what;
    EXPECT_NEAR(r.height, h, 1e-3f) << what;
}

class UiRectTest : public UiSceneTest {
protected:
    // A portrait phone layout: a badge pinned 20 x 30 units in from the
    // top-right corner with a dot inside it, and a panel stretched over the
    // lower half with a 20 x 10 margin.
    void loadLayout(const std::string& canvasFields) {
        ASSERT_TRUE(load(test::canvas(
            R"({"name": "Badge", "components": [{"type": "UiRect", "fields": {
                   "anchorMin": [1, 1], "anchorMax": [1, 1], "pivot": [1, 1],
                   "position": [-20, -30], "size": [200, 100]}}],
                "children": [{"name": "Dot", "components": [{"type": "UiRect", "fields": {
                   "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
                   "position": [10, 10], "size": [50, 50]}}]}]},
               {"name": "Panel", "components": [{"type": "UiRect", "fields": {
                   "anchorMin": [0, 0], "anchorMax": [1, 0.5], "size": [-40, -20]}}]})",
            canvasFields)));
    }
};

TEST_F(UiRectTest, AnchoredRectsFollowTheCanvasScaleAtEveryScreenSize) {
    struct Case {
        const char* what;
        Vec2 screen;
        const char* canvas;
        float scale;
    };
    const Case cases[] = {
        {"the reference screen", {1080, 1920}, R"("referenceResolution": [1080, 1920])", 1.0f},
        {"landscape, matching width", {1280, 720}, R"("referenceResolution": [1080, 1920])", 1280.0f / 1080},
        {"landscape, matching height",
         {1280, 720},
         R"("referenceResolution": [1080, 1920], "match": 1)",
         720.0f / 1920},
        {"halfway, the geometric mean",
         {1280, 720},
         R"("referenceResolution": [1080, 1920], "match": 0.5)",
         std::sqrt((1280.0f / 1080) * (720.0f / 1920))},
        {"constant pixel size", {1280, 720}, R"("scaleMode": "ConstantPixelSize", "scaleFactor": 2)", 2.0f},
    };
    for (const Case& c : cases) {
        loadLayout(c.canvas);
        Input::setScreenSize(c.screen);
        const float s = c.scale, w = c.screen.x, h = c.screen.y;
        EXPECT_NEAR(get<Canvas>("Canvas")->scale(), s, 1e-4f) << c.what;
        // Canvas units are y-up from the lower left; the screen is y-down from the top left.
        expectRect(get<UiRect>("Canvas/Badge")->rect(), w - 220 * s, 30 * s, 200 * s, 100 * s, c.what);
        expectRect(get<UiRect>("Canvas/Badge/Dot")->rect(), w - 210 * s, 70 * s, 50 * s, 50 * s, c.what);
        expectRect(get<UiRect>("Canvas/Panel")->rect(), 20 * s, h / 2 + 10 * s, w - 40 * s, h / 2 - 20 * s, c.what);
    }
}

// Text is set at the scale of the same screen turned the way the reference
// is: turning the phone keeps its size while an Expand layout shrinks.
TEST_F(UiRectTest, TextKeepsItsSizeWhenThePhoneTurns) {
    struct Case {
        const char* canvas;
        Vec2 screen;
        float layout, text;
    } cases[] = {
        {R"("referenceResolution": [1080, 1920], "screenMatchMode": "Expand")", {450, 800}, 450.0f / 1080,
         450.0f / 1080},
        {R"("referenceResolution": [1080, 1920], "screenMatchMode": "Expand")", {800, 450}, 450.0f / 1920,
         450.0f / 1080},
        {R"("referenceResolution": [1920, 1080], "screenMatchMode": "Expand")", {450, 800}, 450.0f / 1920,
         450.0f / 1080},
        {R"("scaleMode": "ConstantPixelSize", "scaleFactor": 2)", {800, 450}, 2, 2},
    };
    for (const Case& c : cases) {
        loadLayout(c.canvas);
        Input::setScreenSize(c.screen);
        EXPECT_NEAR(get<Canvas>("Canvas")->scale(), c.layout, 1e-4f) << c.canvas;
        EXPECT_NEAR(get<Canvas>("Canvas")->textScale(), c.text, 1e-4f) << c.canvas;
        EXPECT_NEAR(get<UiRect>("Canvas/Badge")->textScale(), c.text, 1e-4f) << c.canvas;
    }
}

TEST_F(UiRectTest, WithoutACanvasTheScreenIsTheRootOnePixelAUnit) {
    ASSERT_TRUE(load(R"({"name": "Free", "components": [{"type": "UiRect", "fields": {
        "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0], "position": [100, 50], "size": [10, 20]}}]})"));
    expectRect(get<UiRect>("Free")->rect(), 100, 720 - 70, 10, 20, "no canvas");
}

TEST_F(UiRectTest, ObjectsWithoutARectPassTheirParentsRectThrough) {
    ASSERT_TRUE(load(
        test::canvas(R"({"name": "Group", "children": [)" + test::uiObject("Inner", "[0, 0]", "[100, 50]") + "]}")));
    // Centred on the canvas, 100 x 50 units at two pixels a unit.
    expectRect(get<UiRect>("Canvas/Group/Inner")->rect(), 540, 310, 200, 100, "through Group");
}

TEST_F(UiRectTest, TheDumpGivesEveryRectItsScreenRectangleAndNothingElseOne) {
    loadLayout(R"("referenceResolution": [640, 360])");
    h.step();
    const nlohmann::json dump = h.dump();
    std::map<std::string, nlohmann::json> byPath;
    for (const auto& o : dump["objects"]) byPath[o["path"].get<std::string>()] = o;
    // Two pixels a unit on the 1280 x 720 screen: the same rects as rect() gives.
    EXPECT_EQ(byPath["Canvas/Badge"]["rect"], nlohmann::json::array({1280 - 440, 60, 400, 200}));
    EXPECT_EQ(byPath["Canvas/Badge/Dot"]["rect"], nlohmann::json::array({1280 - 420, 140, 100, 100}));
    EXPECT_EQ(byPath["Canvas/Panel"]["rect"], nlohmann::json::array({40, 380, 1200, 320}));
    EXPECT_FALSE(byPath["Canvas"].contains("rect")) << "a canvas without a UiRect";
}

TEST_F(UiRectTest, OffsetsMoveOneCornerAndKeepTheOther) {
    ASSERT_TRUE(load(test::canvas(R"({"name": "R", "components": [{"type": "UiRect", "fields": {
        "pivot": [0.25, 0.5], "position": [10, 20], "size": [100, 40]}}]})")));
    UiRect* r = get<UiRect>("Canvas/R");
    EXPECT_EQ(r->lowerLeft(), (Vec2{-15, 0}));
    EXPECT_EQ(r->offsetMax(), (Vec2{85, 40}));
    const ScreenRect before = r->rect();

    r->setLowerLeft({-35, -10});
    EXPECT_EQ(r->offsetMin(), (Vec2{-35, -10}));
    EXPECT_EQ(r->offsetMax(), (Vec2{85, 40}));
    EXPECT_EQ(r->size, (Vec2{120, 50}));
    const ScreenRect after = r->rect();
    // Twenty units further left, ten lower (downwards on the screen); the top right stays.
    EXPECT_NEAR(after.x, before.x - 40, 1e-3f);
    EXPECT_NEAR(after.max().y, before.max().y + 20, 1e-3f);
    EXPECT_NEAR(after.max().x, before.max().x, 1e-3f);
    EXPECT_NEAR(after.y, before.y, 1e-3f);

    r->setOffsetMax({100, 40});
    EXPECT_EQ(r->offsetMin(), (Vec2{-35, -10}));
    EXPECT_EQ(r->size, (Vec2{135, 50}));
}

TEST_F(UiRectTest, AnchoredPositionMovesThePivot) {
    ASSERT_TRUE(load(test::canvas(test::uiObject("R", "[0, 0]", "[100, 50]"))));
    UiRect* r = get<UiRect>("Canvas/R");
    r->setAnchoredPosition({30, -20});
    EXPECT_EQ(r->anchoredPosition(), (Vec2{30, -20}));
    // 30 units right and 20 down from the centre, two pixels a unit.
    expectRect(r->rect(), 540 + 60, 310 + 40, 200, 100, "moved");
}

// A cell that stands elsewhere, twice as wide, while the screen is wider
// than tall: from the load on, and back and forth as the screen turns.
TEST_F(UiRectTest, ALandscapeRectPlacesItsObjectWhileTheScreenIsOnItsSide) {
    ASSERT_TRUE(load(test::canvas(
        R"({"name": "Cell", "components": [{"type": "UiRect", "fields": {"position": [0, 0], "size": [100, 50]}},
             {"type": "LandscapeRect", "fields": {"position": [100, 0], "size": [200, 50]}}]})",
        R"("referenceResolution": [640, 360], "screenMatchMode": "Expand")")));
    const auto cell = [&] { return get<UiRect>("Canvas/Cell"); };
    const float unit = cell()->canvasScale();  // 1280 x 720: two pixels a unit
    expectRect(cell()->rect(), 640, 310, 400, 100, "landscape at load");
    Input::setScreenSize({720, 1280});
    h.step();
    const float tall = cell()->canvasScale();
    EXPECT_NEAR(cell()->rect().width, 100 * tall, 1e-3f);
    EXPECT_NEAR(cell()->rect().center().x, 360, 1e-3f) << "portrait: back in the middle";
    Input::setScreenSize({1280, 720});
    h.step();
    expectRect(cell()->rect(), 640, 310, 200 * unit, 50 * unit, "landscape again");
}

TEST_F(UiRectTest, ALandscapeRectWithoutARectToPlaceIsAnError) {
    Log::clear();
    load(test::canvas(R"({"name": "Lone", "components": [{"type": "LandscapeRect"}]})"));
    ASSERT_FALSE(Log::lines().empty());
    EXPECT_NE(Log::lines().front().find("LandscapeRect on 'Canvas/Lone'"), std::string::npos) << Log::lines().front();
}

}  // namespace
}  // namespace mh
