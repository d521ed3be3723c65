// Buttons as a player and the timeline use them: bindings run with their
// arguments, the topmost element takes the press, bad bindings fail the load.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/core/pointer_hooks.h"
#include "engine/input/input.h"
#include "tests/ui/ui_fixture.h"

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

namespace mh {
namespace {

using test::bind;
using test::canvas;
using test::menu;
using test::uiObject;

// Bindings are comma-separated JSON objects. The extra text lands inside "fields" after the
// onClick array, so unlike the bindings it must begin with its own comma.
std::string button(const std::string& bindings, const std::string& more = "") {
    return R"({"type": "Button", "fields": {"onClick": [)" + bindings + "]" + more + "}}";
}

// "Next" sits at the screen centre, 200 x 100 pixels (540..740 x 310..410).
std::string nextScene(const std::string& more = "") {
    // The three bindings cover the argument kinds: a whole number, a quoted string and none. Their
    // target is the separate root object that menu() adds, so leaving it out would make the load
    // fail.
    return canvas(uiObject(
               "Next", "[0, 0]", "[100, 50]",
               button(bind("Level", "5") + ", " + bind("Open", "\"Game1Menu\"") + ", " + bind("Ping"), more))) +
           ", " + menu();
}

class ButtonTest : public test::UiSceneTest {};

TEST_F(ButtonTest, TheTimelinesButtonEventRunsEveryBindingInOrderWithItsArgument) {
    ASSERT_TRUE(load(nextScene()));
    // The event names the button by its path, so no pointer position or hit test is involved.
    play("0.05 button Canvas/Next\n");
    EXPECT_THAT(calls(), ElementsAre("Level 5", "Open Game1Menu", "Ping"));
}

TEST_F(ButtonTest, APointerClicksWhenItIsReleasedOverTheButtonItPressed) {
    struct Case {
        const char* what;
        const char* timeline;
        bool clicks;
    };
    // The rect includes its left and top edges but not its right and bottom ones: x = 739 is
    // inside 540..740 and x = 740 is not. A click needs both the press and the release on the
    // button, so sliding off or sliding on gives none.
    const Case cases[] = {
        {"a tap on it", "0.05 tap 640 360\n", true},
        {"press and release on it", "0.02 press 560 320\n0.08 release\n", true},
        {"a tap on its bottom-right corner, just inside", "0.05 tap 739 409\n", true},
        {"a tap just past it", "0.05 tap 740 360\n", false},
        {"a press that slides off before release", "0.02 press 640 360\n0.05 move 900 360\n0.08 release\n", false},
        {"a press elsewhere released over it", "0.02 press 100 100\n0.05 move 640 360\n0.08 release\n", false},
    };
    for (const Case& c : cases) {
        // Reloading gives a new recorder with an empty list, so calls from one case cannot satisfy
        // the next.
        ASSERT_TRUE(load(nextScene()));
        play(c.timeline);
        if (c.clicks)
            EXPECT_THAT(calls(), ElementsAre("Level 5", "Open Game1Menu", "Ping")) << c.what;
        else
            EXPECT_THAT(calls(), IsEmpty()) << c.what;
    }
}

TEST_F(ButtonTest, ThePressedLookLastsWhileThePressIsHeldOverTheButton) {
    ASSERT_TRUE(load(nextScene()));
    Button* b = get<Button>("Canvas/Next");
    // Pushed input is handled by the frame that follows, so a step comes between each push and the
    // check that reads its effect.
    Input::pushPointerDown({640, 360});
    h.step();
    EXPECT_TRUE(b->pressed());
    // x = 900 is past the right edge at 740. The look goes, yet the button stays the one being
    // pressed, so moving back to 650 restores it without a new press.
    Input::pushPointerMove({900, 360});
    h.step();
    EXPECT_FALSE(b->pressed());
    Input::pushPointerMove({650, 360});
    h.step();
    EXPECT_TRUE(b->pressed());
    Input::pushPointerUp();
    h.step();
    EXPECT_FALSE(b->pressed());
    // Leaving the button for a while does not cancel the click; what counts is that the release is
    // over it. The bindings run once.
    EXPECT_THAT(calls(), ElementsAre("Level 5", "Open Game1Menu", "Ping"));
}

TEST_F(ButtonTest, ANonInteractableButtonDoesNothingAndStillSwallowsThePress) {
    ASSERT_TRUE(load(nextScene(R"(, "interactable": false)")));
    // Tries a tap, the direct button event and a press that is still held when play returns. The
    // held press matters for the check below: an interactable button would report pressed at that
    // moment.
    play("0.02 tap 640 360\n0.05 button Canvas/Next\n0.08 press 640 360\n");
    EXPECT_THAT(calls(), IsEmpty());
    EXPECT_FALSE(get<Button>("Canvas/Next")->pressed());
    // The hook is a callable that may be empty, so it is tested before it is called.
    ASSERT_TRUE(PointerHooks::uiTakesPointer());
    EXPECT_TRUE(PointerHooks::uiTakesPointer()({640, 360}));
}

TEST_F(ButtonTest, TheTopmostElementUnderThePointerTakesThePress) {
    // At two pixels a unit Back covers 440..840 x 160..560 and Front 540..740 x 260..460. A tap at
    // (820, 360) therefore reaches Back alone. The Level argument in the recorded call tells which
    // button ran.
    const std::string back = uiObject("Back", "[0, 0]", "[200, 200]", button(bind("Level", "1")));
    const std::string front = uiObject("Front", "[0, 0]", "[100, 100]", button(bind("Level", "2")));
    const std::string child =
        uiObject("Back", "[0, 0]", "[200, 200]", button(bind("Level", "1")), R"("children": [)" + front + "]");
    // 600 pixels square, so it covers both buttons. An image takes presses only when raycastTarget
    // is set, which is the one difference from Glow below.
    const std::string blocker =
        uiObject("Shade", "[0, 0]", "[300, 300]", R"({"type": "Image", "fields": {"raycastTarget": true}})");
    const std::string decoration = uiObject("Glow", "[0, 0]", "[300, 300]", R"({"type": "Image"})");
    // The inactive flag is passed as the object's extra text, not the button's, so the whole
    // object is switched off while its rect still covers the tapped point.
    const std::string hiddenFront =
        uiObject("Front", "[0, 0]", "[100, 100]", button(bind("Level", "2")), R"("active": false)");
    struct Case {
        const char* what;
        std::string children;
        const char* tap;
        std::vector<std::string> expected;
    };
    // Scene order decides what is on top, so the same two buttons are tried in both orders. The
    // blocked case expects an empty list: a blocking image swallows the press instead of passing
    // it down.
    const Case cases[] = {
        {"later in scene order is on top", back + ", " + front, "640 360", {"Level 2"}},
        {"only the one below is under this point", back + ", " + front, "820 360", {"Level 1"}},
        {"earlier in scene order is below", front + ", " + back, "640 360", {"Level 1"}},
        {"a child is over its parent", child, "640 360", {"Level 2"}},
        {"a blocking image over both takes it", back + ", " + front + ", " + blocker, "640 360", {}},
        {"a plain image lets it through", back + ", " + front + ", " + decoration, "640 360", {"Level 2"}},
        {"an inactive button is not there", back + ", " + hiddenFront, "640 360", {"Level 1"}},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(load(canvas(c.children) + ", " + menu())) << c.what;
        play(std::string("0.05 tap ") + c.tap + "\n");
        EXPECT_EQ(calls(), c.expected) << c.what;
    }
}

TEST_F(ButtonTest, TheUiHookTellsPickingWhichPressesTheUiTakes) {
    // With the centre at (640, 360) and two pixels a unit, Next is centred on (240, 360) and Shade
    // on (1040, 360). Glow is 100 units up, which on the y-down screen is y = 360 - 200 = 160.
    ASSERT_TRUE(load(
        canvas(uiObject("Next", "[-200, 0]", "[100, 50]", button(bind("Ping"))) + ", " +
               uiObject("Shade", "[200, 0]", "[100, 50]", R"({"type": "Image", "fields": {"raycastTarget": true}})") +
               ", " + uiObject("Glow", "[0, 100]", "[100, 50]", R"({"type": "Image"})")) +
        ", " + menu()));
    ASSERT_TRUE(PointerHooks::uiTakesPointer());
    const auto takes = [](Vec2 p) { return PointerHooks::uiTakesPointer()(p); };
    EXPECT_TRUE(takes({240, 360})) << "a button";
    EXPECT_TRUE(takes({1040, 360})) << "a blocking image";
    EXPECT_FALSE(takes({640, 160})) << "a plain image";
    EXPECT_FALSE(takes({640, 360})) << "empty canvas";
    // No frame runs before the next query, so the hook must look at the current active state
    // rather than at a result kept from the last frame.
    h.find("Canvas/Next")->setActive(false);
    EXPECT_FALSE(takes({240, 360})) << "an inactive button";
}

TEST_F(ButtonTest, EachBadBindingIsALoadErrorNamingWhereItIs) {
    struct Case {
        const char* what;
        std::string binding;
        const char* field;
        const char* message;
    };
    // Each row is wrong in one place and names the field the error must point at. A bad argument
    // is blamed on arg and a missing component on target, so whoever edits the scene is sent to
    // the right key.
    const Case cases[] = {
        {"missing method", bind("Pong"), "onClick[0].method", "UiTestRecorder has no by-name method \"Pong\""},
        {"unknown component", R"({"target": {"ref": "Menu"}, "component": "UiTestRecorderr", "method": "Ping"})",
         "onClick[0].component", "unknown component type \"UiTestRecorderr\""},
        {"int where a string is taken", bind("Open", "3"), "onClick[0].arg", "takes a string, given 3"},
        {"string where an int is taken", bind("Level", "\"five\""), "onClick[0].arg", "takes an int"},
        {"an argument for none", bind("Ping", "1"), "onClick[0].arg", "takes no argument"},
        {"a fraction", bind("Level", "2.5"), "onClick[0].arg", "expected a whole number or a string"},
        {"target without the component",
         R"({"target": {"ref": "Canvas"}, "component": "UiTestRecorder", "method": "Ping"})", "onClick[0].target",
         "object \"Canvas\" has no UiTestRecorder component"},
        {"no such target", R"({"target": {"ref": "Menus"}, "component": "UiTestRecorder", "method": "Ping"})",
         "onClick[0].target", "no object at path \"Menus\""},
        {"no target", R"({"component": "UiTestRecorder", "method": "Ping"})", "onClick[0].target", "needs a target"},
        {"a misspelt key", R"({"target": {"ref": "Menu"}, "component": "UiTestRecorder", "metod": "Ping"})",
         "onClick[0].metod", "unknown key"},
    };
    for (const Case& c : cases) {
        // The check reads the first log line, so lines left by the previous case have to go first.
        Log::clear();
        EXPECT_FALSE(load(canvas(uiObject("Next", "[0, 0]", "[100, 50]", button(c.binding))) + ", " + menu()))
            << c.what;
        ASSERT_FALSE(Log::lines().empty()) << c.what;
        const std::string& error = Log::lines().front();
        // The location is matched as one string, so file type, object path, component and field
        // must appear together in this order.
        EXPECT_THAT(error,
                    HasSubstr(".json: object 'Canvas/Next', component 'Button', field '" + std::string(c.field) + "'"))
            << c.what;
        EXPECT_THAT(error, HasSubstr(c.message)) << c.what;
    }
}

TEST_F(ButtonTest, ABindingThatNoLongerFitsIsLoggedAndTheRestStillRun) {
    ASSERT_TRUE(load(canvas(uiObject("Next", "[0, 0]", "[100, 50]", button(bind("Ping")))) + ", " + menu()));
    Button* b = get<Button>("Canvas/Next");
    // A binding made in code needs the registered type description itself; the loader otherwise
    // finds it from the component name.
    const TypeDesc* recorder = TypeRegistry::instance().find("UiTestRecorder");
    // Made by code, so the loader never saw it.
    b->bindings.insert(b->bindings.begin(), ButtonBinding{h.find("Menu"), recorder, "Level", std::string("x")});
    Log::clear();
    // The bad binding comes first, so Ping in the list shows that a failed binding is skipped and
    // does not end the run. Its log line carries index 0, its place in the list.
    click(b->object());
    EXPECT_THAT(calls(), ElementsAre("Ping"));
    ASSERT_EQ(Log::lines().size(), 1u);
    EXPECT_THAT(Log::lines()[0], HasSubstr("Button 'Canvas/Next' onClick[0]: UiTestRecorder.Level takes an int"));

    // The button lives under the canvas and outlasts its target. With the recorder gone there are
    // no calls to read, so the log is checked: one line for each of the two bindings.
    destroy(h.find("Menu"));
    h.step();
    Log::clear();
    click(b->object());
    EXPECT_THAT(Log::lines(), ElementsAre(HasSubstr("its target is gone"), HasSubstr("its target is gone")));
}

}  // namespace
}  // namespace mh
