// The layout check: what it calls a fault, and that it finds one in content.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/input/input.h"
#include "engine/runtime/harness.h"
#include "engine/runtime/play_field.h"
#include "engine/ui/layout_check.h"
#include "games/register.h"
#include "shell/first_play_hint.h"
#include "tests/support/fixture.h"
#include "tests/support/scene_file_test.h"

using ::testing::AllOf;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

namespace mh {
namespace {

// Rects are x, y, width, height in screen pixels with y running down. The final flag is the
// widget's `interactive` field, which the overlap test clears to get a greyed button.
UiWidget button(const char* path, ScreenRect r) { return {path, "button", r, true}; }
UiWidget label(const char* path, ScreenRect r) { return {path, "label", r, false}; }

// The expected faults below depend on this size: 7% of its width is 31.5 px for a touch target,
// and the top 4% of its height is 32 px. That is why a button at y 32 passes and one at y 20 does
// not.
const Vec2 kPhone{450, 800};

TEST(LayoutCheck, FaultsOfSingleWidgets) {
    // Each widget is checked alone and breaks at most one rule, so a case shows exactly which
    // limit it hit. The label at x 400 ends at 460, past 450; the button at y 770 ends at 810,
    // past 800.
    struct Case {
        const char* what;
        UiWidget widget;
        const char* fault;  // nullptr: none
    } cases[] = {
        {"a button well inside", button("A", {100, 100, 120, 60}), nullptr},
        {"a label across the whole screen", label("Dim", {0, 0, 450, 800}), nullptr},
        {"a label off the right edge", label("L", {400, 300, 60, 40}), "leaves the screen"},
        {"a button off the bottom", button("B", {100, 770, 100, 40}), "leaves the screen"},
        {"a button 31 px tall (7% of 450 is 31.5)", button("C", {100, 300, 100, 30}), "smaller than a touch target"},
        {"a label may be small", label("Tiny", {100, 300, 10, 10}), nullptr},
        {"a button in the status bar", button("D", {300, 20, 100, 60}), "top 4%"},
        {"a button just below it", button("E", {300, 32, 100, 60}), nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto faults = checkUiLayout({c.widget}, kPhone);
        if (!c.fault) {
            EXPECT_THAT(faults, IsEmpty());
        } else {
            // Stops the test before `faults[0]` could be read from an empty list. A count above
            // one also fails, as a widget must not be reported under a second rule.
            ASSERT_EQ(faults.size(), 1u);
            EXPECT_THAT(faults[0], AllOf(HasSubstr(c.fault), HasSubstr("'" + c.widget.path + "'")));
        }
    }
}

// Text may not be drawn under the type scale's captions (28 units of a
// 1080-wide phone: 11.7 px on a 450-wide one, either way up), as asked or
// after shrinking to fit its rect.
TEST(LayoutCheck, TextIsNeverDrawnUnderTheSmallestTypeSize) {
    // Fills in the words and font size, which the plain `label` helper leaves unset.
    const auto text = [](const char* path, ScreenRect r, const char* words, float pixels) {
        UiWidget w{path, "label", r, false};
        w.text = words;
        w.fontPixels = pixels;
        return w;
    };
    // The floor is 28 / 1080 * 450 = 11.7 px, so 12 passes and 10 fails. The other faults ask for
    // 13 but must shrink under the floor to fit: two lines in a rect 16 px high leave 8 px each.
    // Landscape takes its floor from the short side; by its 800 px width it would be 20.7 and the
    // 12 px label would fail.
    struct Case {
        const char* what;
        UiWidget widget;
        Vec2 screen;
        bool fault;
    } cases[] = {
        {"a caption at its size", text("A", {10, 100, 200, 40}, "Level 1", 12), kPhone, false},
        {"asked too small", text("B", {10, 100, 200, 40}, "Level 1", 10), kPhone, true},
        {"a rect too low for the line", text("C", {10, 100, 200, 9}, "0", 13), kPhone, true},
        {"a rect too narrow for the word", text("D", {10, 100, 15, 40}, "mph", 13), kPhone, true},
        {"wrapped onto lines that fit", text("E", {10, 100, 120, 60}, "tap and drag", 14), kPhone, false},
        // Eight letters fit the line, but with the spaces the words need two.
        {"spaces count when the words wrap", text("H", {10, 100, 60, 16}, "tap a tile", 13), kPhone, true},
        {"a newline starts a line", text("I", {10, 100, 200, 16}, "Level\n1", 13), kPhone, true},
        {"landscape keeps the portrait floor", text("F", {10, 100, 200, 40}, "Level 1", 12), {800, 450}, false},
        {"an empty label", text("G", {10, 100, 2, 2}, "", 13), kPhone, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto faults = checkUiLayout({c.widget}, c.screen);
        if (!c.fault) {
            EXPECT_THAT(faults, IsEmpty());
        } else {
            ASSERT_EQ(faults.size(), 1u);
            EXPECT_THAT(faults[0], AllOf(HasSubstr("'" + c.widget.path + "'"), HasSubstr("under the smallest type size")));
        }
    }
}

TEST(LayoutCheck, OnlyLiveButtonsMayNotOverlap) {
    // `a` and `b` share a patch of 20 x 30 px (x 200..220, y 150..180). `beside` starts at x 220,
    // exactly where `a` ends, and a shared edge does not count as an overlap.
    const ScreenRect a{100, 100, 120, 80}, b{200, 150, 120, 80}, beside{220, 100, 120, 80};
    EXPECT_THAT(checkUiLayout({button("A", a), button("B", b)}, kPhone),
                ElementsAre(AllOf(HasSubstr("'A'"), HasSubstr("'B'"), HasSubstr("overlap"))));
    EXPECT_THAT(checkUiLayout({button("A", a), button("Beside", beside)}, kPhone), IsEmpty());
    EXPECT_THAT(checkUiLayout({button("A", a), label("Over", b)}, kPhone), IsEmpty());
    // Same rect as the button that overlapped above, so only the cleared flag can account for the
    // missing fault.
    UiWidget greyed = button("Greyed", b);
    greyed.interactive = false;
    EXPECT_THAT(checkUiLayout({button("A", a), greyed}, kPhone), IsEmpty());
}

// A small level seen from above (80 px a world unit on 450 x 800): a drawn
// solid floor in the middle, and below it a drawn trigger and an undrawn
// collider, neither of which is field. The canvas is one unit a pixel.
class PlayFieldLayout : public test::SceneFileTest {
protected:
    void SetUp() override {
        SceneFileTest::SetUp();
        registerGameTypes();
    }
    // Builds a scene from the three JSON pieces, lets it run briefly and returns the faults of
    // what is then on screen. `labels` is pasted into the canvas's child list, so it may hold
    // several objects separated by commas.
    std::vector<std::string> faultsWith(const std::string& camera, const std::string& world,
                                        const std::string& labels) {
        // Set before the scene loads, and the same size goes to the checks below, so that widgets
        // and play field are measured on one screen.
        Input::setScreenSize(kPhone);
        const std::string canvas = R"({"name": "Canvas", "components": [{"type": "Canvas", "fields": {"referenceResolution": [450, 800]}}], "children": [)" +
                                   labels + "]}";
        h.prefs().deleteAll();  // a new player: every first-play hint shows
        EXPECT_TRUE(load(camera + ", " + world + ", " + canvas));
        // A hint's label starts inactive and its `FirstPlayHint` turns it on, so some frames must
        // pass before the widgets are collected.
        h.runFor(0.1);
        auto widgets = collectUiWidgets(h.scene());
        // Has to run between collecting and checking: it marks the hints' labels in the list, and
        // without the mark a hint of 44 units would pass as an ordinary label.
        markHintLabels(h.scene(), widgets);
        // The play field is the last argument. Calls that leave it out, as in the tests above, do
        // not look for text covering the world.
        return checkUiLayout(widgets, kPhone, {}, playField(h.scene(), kPhone));
    }
    // Looks straight down. An orthographic size of 5 is half the view's height, so 10 units fill
    // 800 px, which gives 80 px a unit; the floor's 4 units become 320 px around the screen's
    // centre.
    static std::string topDown() {
        return R"({"name": "Main Camera", "tag": "MainCamera", "position": [0, 10, 0], "rotation": [90, 0, 0],
                   "components": [{"type": "Camera", "fields": {"orthographic": true, "orthographicSize": 5}}]})";
    }
    // Zone and Ceiling each fail one condition: Zone is drawn but a trigger, Ceiling is solid but
    // has no shape. Both span about y 696..776 px, under the title placed at -330, which covers
    // 680..780.
    static std::string level() {
        return R"({"name": "Floor", "components": [{"type": "BoxCollider", "fields": {"size": [4, 0.1, 4]}},
                                                   {"type": "Shape", "fields": {"kind": "box", "size": [4, 0.1, 4]}}]},
                  {"name": "Zone", "position": [0, 0, -4.2],
                   "components": [{"type": "BoxCollider", "fields": {"size": [4, 0.1, 1], "isTrigger": true}},
                                  {"type": "Shape", "fields": {"kind": "box", "size": [4, 0.1, 1]}}]},
                  {"name": "Ceiling", "position": [0, 1, -4.2],
                   "components": [{"type": "BoxCollider", "fields": {"size": [4, 0.1, 1]}}]})";
    }
    // A label of `font` units at `position` from the canvas centre (y up).
    static std::string text(const std::string& name, const std::string& position, int font,
                            const std::string& extra = "") {
        // `extra` lands between the name and the components, so it must end with a comma when it
        // is not empty.
        return R"({"name": ")" + name + R"(", )" + extra + R"("components": [{"type": "UiRect", "fields": {"position": )" +
               position + R"(, "size": [300, 100]}}, {"type": "TextLabel", "fields": {"text": "Arena", "fontSize": )" +
               std::to_string(font) + "}}]}";
    }
    // A first play's hint shown on a label of `font` units at `position`.
    static std::string hint(const std::string& position, int font) {
        // The component finds its label by the path `Canvas/Hint`, so this text only works among
        // the children of the canvas that `faultsWith` builds.
        return text("Hint", position, font, R"("active": false, )") +
               R"(, {"name": "Help", "components": [{"type": "FirstPlayHint", "fields": {"storedKey": "hintTest",
                      "text": "Tap a box to clear it", "label": {"ref": "Canvas/Hint"}}}]})";
    }
};

// The floor spans 65..385 x 240..560 px; a title or a hint may sit anywhere
// else.
TEST_F(PlayFieldLayout, OnlyTitlesAndHintsOverTheSolidDrawnWorldAreFaults) {
    // The caption has a title's size and lies over the floor, but it is the child of a button,
    // which is what exempts it.
    const std::string button = R"({"name": "Go", "components": [{"type": "UiRect", "fields": {"position": [0, 0], "size": [300, 100]}},
                                   {"type": "Button"}], "children": [)" + text("Text", "[0, 0]", 96) + "]}";
    // With rects 100 px high, a label at y 100 covers 250..350 px on screen, inside the floor, and
    // one at y 330 covers 20..120, clear of it.
    struct Case {
        const char* what;
        std::string labels;
        const char* fault;  // what the fault names; nullptr: none
    } cases[] = {
        {"a title over the floor", text("Title", "[0, 100]", 96), "title 'Canvas/Title'"},
        {"a title asked at 64, which snaps to the headings' 72", text("Title", "[0, 100]", 64), "title 'Canvas/Title'"},
        {"a label at a hint's size (56) over the floor", text("Hint", "[0, 100]", 56), nullptr},
        {"a first play's hint over the floor", hint("[0, 100]", 44), "hint 'Canvas/Hint'"},
        {"a first play's hint above the floor", hint("[0, 330]", 44), nullptr},
        {"a title above the floor", text("Title", "[0, 330]", 96), nullptr},
        {"a HUD counter over the floor's edge", text("Gems", "[-60, 150]", 44), nullptr},
        {"a button's caption over the floor", button, nullptr},
        {"a title over a trigger and an undrawn collider", text("Title", "[0, -330]", 96), nullptr},
        {"a panel's title hidden at start", R"({"name": "Panel", "active": false, "components": [{"type": "UiRect"}], "children": [)" +
                                                text("Title", "[0, 100]", 96) + "]}", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto faults = faultsWith(topDown(), level(), c.labels);
        if (!c.fault) {
            EXPECT_THAT(faults, IsEmpty());
        } else {
            EXPECT_THAT(faults, ElementsAre(AllOf(HasSubstr(c.fault), HasSubstr("covers the play field ('Floor'"))));
        }
    }
}

// A camera low over a long road that starts 5 units behind it: that part is
// cut at the near plane, not mirrored into the sky, so the road is the lower
// half of the screen only.
TEST_F(PlayFieldLayout, AWorldReachingBehindTheCameraIsCutAtItsNearPlane) {
    // The camera looks level along +z from 2 units up, which puts the horizon at mid-screen, y
    // 400.
    const std::string camera = R"({"name": "Main Camera", "tag": "MainCamera", "position": [0, 2, 0],
                                   "components": [{"type": "Camera", "fields": {"fieldOfView": 60}}]})";
    // Centred at z 45 and 100 long, the road runs from z -5 to 95. Points behind the camera would
    // project upside down, above the horizon.
    const std::string road = R"({"name": "Road", "position": [0, 0, 45],
                                 "components": [{"type": "BoxCollider", "fields": {"size": [4, 0.1, 100]}},
                                                 {"type": "Shape", "fields": {"kind": "box", "size": [4, 0.1, 100]}}]})";
    // This title covers y 50..150 px, in the sky, and would be reported if the part behind the
    // camera were mirrored. The one below covers 650..750, where the road is.
    EXPECT_THAT(faultsWith(camera, road, text("Title", "[0, 300]", 96)), IsEmpty());
    EXPECT_THAT(faultsWith(camera, road, text("Title", "[0, -300]", 96)),
                ElementsAre(AllOf(HasSubstr("'Canvas/Title'"), HasSubstr("('Road'"))));
}

// A copy of the game's content whose hub has one button moved onto another.
class LayoutContent : public ::testing::Test {
protected:
    void SetUp() override {
        registerGameTypes();
        dir = test::freshDir() / "content";
        // The recursive copy does not overwrite, so files left from an earlier run would make it
        // fail.
        std::filesystem::remove_all(dir);
        std::filesystem::copy(MINIHAUL_CONTENT_DIR, dir, std::filesystem::copy_options::recursive);
    }
    // Each call starts a new harness on the copied content, so it reads the scene files as the
    // test has left them.
    std::vector<std::string> faultsOf(const std::string& scene, Vec2 screen) {
        Harness h(dir.string());
        // `EXPECT` rather than `ASSERT`, because gtest's fatal assertions can only be used in
        // functions that return void.
        EXPECT_TRUE(h.ok()) << h.error();
        Input::setScreenSize(screen);
        EXPECT_TRUE(h.loadScene(scene));
        h.runFor(0.5);
        return checkUiLayout(collectUiWidgets(h.scene()), screen);
    }
    std::filesystem::path dir;
};

TEST_F(LayoutContent, AnOverlappingHubButtonIsNamed) {
    const auto hub = dir / "scenes" / "Hub.json";
    std::stringstream text;
    // The input stream is a temporary and closes at the end of this statement, before the same
    // file is opened for writing below.
    text << std::ifstream(hub).rdbuf();
    std::string s = text.str();
    // Game2Menu's button goes where Game1Menu's is, either way up.
    for (auto [from, to] : {std::pair{"\"position\": [255, 490]", "\"position\": [-200, 490]"},
                            std::pair{"\"position\": [-375, 300]", "\"position\": [-1000, 300]"}}) {
        // Only the first match is replaced, and the text must match exactly, spaces included. Both
        // edits are needed: one position serves portrait and the other landscape.
        const auto at = s.find(from);
        ASSERT_NE(at, std::string::npos) << "the hub's layout changed; move another button";
        s.replace(at, std::string(from).size(), to);
    }
    // The temporary stream flushes and closes here, so the harness started next reads the whole
    // edited file.
    std::ofstream(hub, std::ios::binary) << s;
    // Two portrait shapes and one landscape. Exactly one fault is expected in each, so the moved
    // button may not collide with anything else.
    for (Vec2 screen : {Vec2{450, 975}, Vec2{450, 800}, Vec2{800, 450}})
        EXPECT_THAT(faultsOf("Hub", screen),
                    ElementsAre(AllOf(HasSubstr("Canvas/Game1Menu"), HasSubstr("Canvas/Game2Menu"), HasSubstr("overlap"))));
}

// Uses the copy unedited: eight scenes at three shapes, 24 loads. Failures do not stop the loops,
// so one run lists every scene and shape that has a fault.
TEST_F(LayoutContent, TheShellAndTruckScenesHoldAtEveryShape) {
    for (const char* scene : {"Hub", "Game1Menu", "Game1Level", "Game2Menu", "Game2Level", "Game3Menu", "Game3Level",
                              "Game3FreeDrive"})
        for (Vec2 screen : {Vec2{450, 975}, Vec2{450, 800}, Vec2{800, 450}}) {
            SCOPED_TRACE(std::string(scene) + " at " + std::to_string(screen.x) + "x" + std::to_string(screen.y));
            EXPECT_THAT(faultsOf(scene, screen), IsEmpty());
        }
}

}  // namespace
}  // namespace mh
