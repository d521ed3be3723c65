/*
 * Drives Input as a frame loop would: push calls queue raw events, latch() turns the queue into
 * one frame's state, and the queries read that state back. One latch stands for one frame, so
 * edges such as pressed, released, keyDown and keyUp are checked on the latch that should show
 * them and again after the next one. Joystick, virtual axis and screen size setters skip the queue
 * and act at once. The order of pushes between two latches matters, because later events build on
 * the state left by earlier ones.
 */
#include "engine/input/input.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace mh {
namespace {

// Input is one process-wide state: every test starts and ends with nothing held.
class InputTest : public ::testing::Test {
protected:
    // reset() leaves the screen size alone, so the default is put back separately; without it, the
    // 640 x 480 set by the reset test would carry over into later tests.
    void SetUp() override {
        Input::reset();
        Input::setScreenSize(Input::defaultScreenSize());
    }
    // Runs the same cleanup again, so that whatever runs next in this process finds no held input
    // and the default screen.
    void TearDown() override { SetUp(); }

    // Collects the phases in touch list order, so one comparison checks how many touches there
    // are, what each is doing and which comes first.
    static std::vector<TouchPhase> phases() {
        std::vector<TouchPhase> out;
        for (const Touch& t : Input::touches()) out.push_back(t.phase);
        return out;
    }
};

// Both a pointer and a key event are queued, since the two feed different state and both have to
// stay invisible until the latch.
TEST_F(InputTest, EventsWaitForTheLatch) {
    Input::pushPointerDown({10, 20});
    Input::pushKeyDown("Space");
    EXPECT_FALSE(Input::pointerHeld());
    EXPECT_FALSE(Input::keyHeld("Space"));
    EXPECT_EQ(Input::touchCount(), 0);

    Input::latch();
    EXPECT_TRUE(Input::pointerHeld());
    EXPECT_TRUE(Input::keyHeld("Space"));
}

TEST_F(InputTest, PressIsHeldOverFramesUntilRelease) {
    Input::pushPointerDown({100, 200});
    Input::latch();
    EXPECT_TRUE(Input::pointerPressed());
    EXPECT_TRUE(Input::pointerHeld());
    EXPECT_FALSE(Input::pointerReleased());
    EXPECT_EQ(Input::pointerPosition(), (Vec2{100, 200}));
    EXPECT_TRUE(Input::buttonDown("Fire1"));

    // Nothing is pushed in these frames. The press edge must be gone from the first of them, while
    // the held state has to survive latches that bring no event.
    for (int frame = 0; frame < 3; ++frame) {
        Input::latch();
        EXPECT_FALSE(Input::pointerPressed()) << frame;
        EXPECT_TRUE(Input::pointerHeld()) << frame;
        EXPECT_TRUE(Input::buttonHeld("Fire1")) << frame;
        EXPECT_FALSE(Input::buttonDown("Fire1")) << frame;
    }

    // The release carries no position, so the pointer has to report the last one it knew, (100,
    // 200).
    Input::pushPointerUp();
    Input::latch();
    EXPECT_TRUE(Input::pointerReleased());
    EXPECT_FALSE(Input::pointerHeld());
    EXPECT_TRUE(Input::buttonUp("Fire1"));
    EXPECT_EQ(Input::pointerPosition(), (Vec2{100, 200}));  // the finger lifted where it was

    Input::latch();
    EXPECT_FALSE(Input::pointerReleased());
    EXPECT_FALSE(Input::buttonUp("Fire1"));
}

// Both edges arrive in the same latch and the pointer ends up not held. Game code that polls only
// pointerHeld() would therefore miss a tap.
TEST_F(InputTest, TapPressesAndReleasesInOneFrame) {
    Input::pushTap({30, 40});
    Input::latch();
    EXPECT_TRUE(Input::pointerPressed());
    EXPECT_TRUE(Input::pointerReleased());
    EXPECT_FALSE(Input::pointerHeld());
    EXPECT_EQ(Input::pointerPosition(), (Vec2{30, 40}));
    EXPECT_TRUE(Input::buttonDown("Fire1"));
    EXPECT_TRUE(Input::buttonUp("Fire1"));
    EXPECT_FALSE(Input::buttonHeld("Fire1"));

    // The finger shows Began in the tap frame and Ended in the next, so a
    // component looking for either phase sees the tap.
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::touch(0).phase, TouchPhase::Began);
    EXPECT_EQ(Input::touch(0).position, (Vec2{30, 40}));

    // With no new events, the pointer edges clear at once but the touch lives one frame longer to
    // show Ended. The latch after that drops it from the list, so a tap takes three latches to
    // vanish completely.
    Input::latch();
    EXPECT_FALSE(Input::pointerPressed());
    EXPECT_FALSE(Input::pointerReleased());
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::touch(0).phase, TouchPhase::Ended);

    Input::latch();
    EXPECT_EQ(Input::touchCount(), 0);
}

// The first tap's touch still owes its Ended frame when the second tap lands. Both are listed, the
// older one first, so the new tap is found at index 1.
TEST_F(InputTest, TapRightAfterATapIsASecondTouch) {
    Input::pushTap({1, 1});
    Input::latch();
    Input::pushTap({2, 2});
    Input::latch();
    EXPECT_TRUE(Input::pointerPressed());
    EXPECT_EQ(phases(), (std::vector{TouchPhase::Ended, TouchPhase::Began}));
    EXPECT_EQ(Input::touch(1).position, (Vec2{2, 2}));
}

TEST_F(InputTest, ReleaseAndPressInOneFrameLeavesThePointerHeld) {
    Input::pushPointerDown({5, 5});
    Input::latch();
    // The release is queued before the press, so both edges are set and the final state is held.
    // The old touch is not reused: it ends at its own entry and the new press begins a second one.
    Input::pushPointerUp();
    Input::pushPointerDown({50, 60});
    Input::latch();
    EXPECT_TRUE(Input::pointerReleased());
    EXPECT_TRUE(Input::pointerPressed());
    EXPECT_TRUE(Input::pointerHeld());
    EXPECT_EQ(Input::pointerPosition(), (Vec2{50, 60}));
    EXPECT_EQ(phases(), (std::vector{TouchPhase::Ended, TouchPhase::Began}));
}

TEST_F(InputTest, PressWhileHeldMovesWithoutASecondPress) {
    Input::pushPointerDown({0, 0});
    Input::latch();
    // A second down with no release between is taken as a move, from x = 0 to x = 10. That gives a
    // delta of 10, no new press edge and still a single touch.
    Input::pushPointerDown({10, 0});
    Input::latch();
    EXPECT_FALSE(Input::pointerPressed());
    EXPECT_TRUE(Input::pointerHeld());
    EXPECT_EQ(Input::pointerDelta(), (Vec2{10, 0}));
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::touch(0).phase, TouchPhase::Moved);
}

// Follows one finger from hover to lift, checking that the pointer delta and the touch delta agree
// and that the phase fits what happened in that frame.
TEST_F(InputTest, DragPhasesAndDeltas) {
    Input::pushPointerMove({900, 900});  // a hovering mouse, far from the press
    Input::latch();
    EXPECT_EQ(Input::touchCount(), 0);

    Input::pushPointerDown({100, 100});
    Input::pushPointerMove({104, 100});
    Input::latch();
    // A landing finger has not moved from the hover point; only what it did
    // after landing counts, and its phase stays Began.
    EXPECT_EQ(Input::pointerDelta(), (Vec2{4, 0}));
    EXPECT_EQ(Input::touch(0).phase, TouchPhase::Began);
    EXPECT_EQ(Input::touch(0).deltaPosition, (Vec2{4, 0}));

    // The last latched position was (104, 100), so the two moves give 6 + 10 = 16 across and 80 -
    // 100 = -20 down the screen coordinates.
    Input::pushPointerMove({110, 100});
    Input::pushPointerMove({120, 80});  // moves within a frame add up
    Input::latch();
    EXPECT_EQ(Input::pointerDelta(), (Vec2{16, -20}));
    EXPECT_EQ(Input::touch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(Input::touch(0).deltaPosition, (Vec2{16, -20}));
    // The mouse axes are a tenth of the pixel delta: 16 becomes 1.6. Y is also negated, because
    // pixel Y grows downward, so -20 becomes 2.0.
    EXPECT_FLOAT_EQ(Input::axis("Mouse X"), 1.6f);
    EXPECT_FLOAT_EQ(Input::axis("Mouse Y"), 2.0f);  // up the screen is positive

    // A frame without a move must clear the delta instead of repeating the last one, or a finger
    // at rest would keep dragging things.
    Input::latch();
    EXPECT_EQ(Input::pointerDelta(), (Vec2{0, 0}));
    EXPECT_EQ(Input::touch(0).phase, TouchPhase::Stationary);
    EXPECT_EQ(Input::touch(0).deltaPosition, (Vec2{0, 0}));
    EXPECT_EQ(Input::axis("Mouse X"), 0.0f);

    // A move and a release share this frame. Ended wins over Moved as the phase, yet the last step
    // from 120 to 121 is still reported in the delta.
    Input::pushPointerMove({121, 80});
    Input::pushPointerUp();
    Input::latch();
    EXPECT_EQ(Input::touch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(Input::touch(0).deltaPosition, (Vec2{1, 0}));
}

TEST_F(InputTest, APressKeepsWhereItLandedWhenItMovesOnInTheSameFrame) {
    Input::pushPointerDown({100, 100});
    Input::pushPointerMove({400, 300});
    // Finger 1 does the same beside the pointer, which shows that the landing point is stored for
    // each touch and not once for the whole input state.
    Input::pushTouch(1, TouchPhase::Began, {50, 60});
    Input::pushTouch(1, TouchPhase::Moved, {70, 60});
    Input::latch();
    EXPECT_EQ(Input::pointerPosition(), (Vec2{400, 300}));
    EXPECT_EQ(Input::pointerPressPosition(), (Vec2{100, 100}));
    EXPECT_EQ(Input::touch(0).pressPosition, (Vec2{100, 100}));
    EXPECT_EQ(Input::touch(1).pressPosition, (Vec2{50, 60}));

    // Held on, it keeps the landing point; the next press has its own.
    Input::pushPointerDown({500, 500});  // already down: a move
    Input::latch();
    EXPECT_EQ(Input::pointerPressPosition(), (Vec2{100, 100}));
    // Lift and press fall in one frame, so the landing point has to be replaced even though the
    // pointer is held both before and after this latch.
    Input::pushPointerUp();
    Input::pushPointerDown({7, 8});
    Input::latch();
    EXPECT_EQ(Input::pointerPressPosition(), (Vec2{7, 8}));
}

TEST_F(InputTest, DeviceFingersBesideThePointer) {
    // Finger 0 goes in through pushTouch here, yet it must act on the pointer exactly as a pointer
    // press does. Finger 1 gets a touch entry and nothing else.
    Input::pushTouch(0, TouchPhase::Began, {10, 10});
    Input::pushTouch(1, TouchPhase::Began, {500, 300});
    Input::latch();
    EXPECT_TRUE(Input::pointerPressed());  // finger 0 is the pointer
    EXPECT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::touch(1).fingerId, 1);

    Input::pushTouch(1, TouchPhase::Moved, {520, 300});
    Input::pushTouch(1, TouchPhase::Stationary, {0, 0});  // not an event: ignored
    Input::latch();
    EXPECT_EQ(Input::pointerPosition(), (Vec2{10, 10}));  // other fingers leave the pointer alone
    EXPECT_EQ(phases(), (std::vector{TouchPhase::Stationary, TouchPhase::Moved}));

    // Canceling finger 0 still releases the pointer, so a held drag cannot get stuck. The touch
    // phase is what tells a cancel from an ordinary lift.
    Input::pushTouch(0, TouchPhase::Canceled, {});
    Input::pushTouch(2, TouchPhase::Ended, {});  // never landed: ignored
    Input::latch();
    EXPECT_TRUE(Input::pointerReleased());
    EXPECT_EQ(phases(), (std::vector{TouchPhase::Canceled, TouchPhase::Stationary}));

    // The canceled touch has had its one frame and leaves the list. Finger 1 slides down to index
    // 0, so an index is not a finger id and should not be kept across frames.
    Input::latch();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::touch(0).fingerId, 1);
    EXPECT_FALSE(Input::pointerHeld());
}

TEST_F(InputTest, TouchOutOfRangeIsNoFinger) {
    // The list is empty, so -1, 0 and 1 are all out of range. Each gives a placeholder touch with
    // finger id -1, which no real finger carries.
    for (int i : {-1, 0, 1}) {
        EXPECT_EQ(Input::touch(i).fingerId, -1);
        EXPECT_EQ(Input::touch(i).phase, TouchPhase::Canceled);
    }
}

// Unlike a pointer tap, a key tap is held for the whole frame it goes down in, and its up edge
// waits for the next latch.
TEST_F(InputTest, KeyTapIsDownOneFrameAndUpTheNext) {
    Input::pushKeyTap("Escape");
    Input::latch();
    EXPECT_TRUE(Input::keyDown("Escape"));
    EXPECT_TRUE(Input::keyHeld("Escape"));
    EXPECT_FALSE(Input::keyUp("Escape"));
    EXPECT_TRUE(Input::keyDown("escape"));  // names ignore case

    Input::latch();
    EXPECT_FALSE(Input::keyDown("Escape"));
    EXPECT_FALSE(Input::keyHeld("Escape"));
    EXPECT_TRUE(Input::keyUp("Escape"));

    Input::latch();
    EXPECT_FALSE(Input::keyUp("Escape"));
}

TEST_F(InputTest, HeldKeyGoesDownOnceAndUpOnce) {
    Input::pushKeyDown("Space");
    Input::latch();
    EXPECT_TRUE(Input::keyDown("Space"));
    EXPECT_TRUE(Input::buttonDown("Jump"));
    EXPECT_EQ(Input::axis("Jump"), 1.0f);

    // A repeated down for a key that is already held must not raise a second down edge, or one
    // long press would count as several.
    Input::pushKeyDown("Space");  // a key repeat
    Input::latch();
    EXPECT_FALSE(Input::keyDown("Space"));
    EXPECT_TRUE(Input::keyHeld("Space"));
    EXPECT_TRUE(Input::buttonHeld("Jump"));

    // The second up finds the key already released and adds nothing. Jump follows Space through
    // all of this, as a button and as an axis.
    Input::pushKeyUp("Space");
    Input::pushKeyUp("Space");
    Input::latch();
    EXPECT_TRUE(Input::keyUp("Space"));
    EXPECT_TRUE(Input::buttonUp("Jump"));
    EXPECT_FALSE(Input::keyHeld("Space"));

    // A down and an up pushed separately within one frame give both edges at once and leave the
    // key not held, unlike pushKeyTap.
    Input::pushKeyDown("A");
    Input::pushKeyUp("A");
    Input::latch();
    EXPECT_TRUE(Input::keyDown("A"));
    EXPECT_TRUE(Input::keyUp("A"));
    EXPECT_FALSE(Input::keyHeld("A"));
}

// Fire1 is fed by LeftCtrl and by the pointer. Its edges belong to the combined state, so they
// fire when the first source goes down and when the last one lets go.
TEST_F(InputTest, Fire1DownOnlyWhenNeitherSourceWasHeld) {
    Input::pushKeyDown("LeftCtrl");
    Input::latch();
    EXPECT_TRUE(Input::buttonDown("Fire1"));

    Input::pushPointerDown({1, 1});
    Input::latch();
    EXPECT_FALSE(Input::buttonDown("Fire1"));  // already held by Ctrl

    Input::pushKeyUp("LeftCtrl");
    Input::latch();
    EXPECT_FALSE(Input::buttonUp("Fire1"));  // the pointer still holds it
    EXPECT_TRUE(Input::buttonHeld("Fire1"));

    // An unknown button name reads as not held.
    EXPECT_FALSE(Input::buttonHeld("Fire7"));
}

TEST_F(InputTest, KeysFeedHorizontalAndVertical) {
    struct Case {
        std::vector<const char*> held;
        float horizontal, vertical;
    };
    // Opposite keys cancel to 0, and two keys for the same direction, Left and A, still give -1
    // and not -2.
    const Case cases[] = {
        {{}, 0, 0},
        {{"Right"}, 1, 0},
        {{"A"}, -1, 0},
        {{"A", "D"}, 0, 0},
        {{"Left", "A"}, -1, 0},
        {{"W"}, 0, 1},
        {{"Down", "Right"}, 1, -1},
    };
    for (const Case& c : cases) {
        // Keys stay held across latches, so without this reset the keys of one case would add to
        // the next.
        Input::reset();
        for (const char* k : c.held) Input::pushKeyDown(k);
        Input::latch();
        EXPECT_EQ(Input::axis("Horizontal"), c.horizontal) << ::testing::PrintToString(c.held);
        EXPECT_EQ(Input::axis("Vertical"), c.vertical) << ::testing::PrintToString(c.held);
    }
}

TEST_F(InputTest, PushedAxisHoldsUntilPushedAgain) {
    Input::pushKeyDown("Up");
    Input::pushAxis("Vertical", 0.5f);
    Input::latch();
    EXPECT_EQ(Input::axis("Vertical"), 0.5f);  // a pushed value wins over the keys

    // The value is pushed once and then read over three more latches, under a lower-case name, to
    // show that it persists and that axis names ignore case.
    for (int frame = 0; frame < 3; ++frame) {
        Input::latch();
        EXPECT_EQ(Input::axis("vertical"), 0.5f) << frame;
    }
    Input::pushAxis("Vertical", -1);
    // The value 3 comes back as it was pushed, so pushed axes are not clamped here the way the
    // joystick is.
    Input::pushAxis("Mouse X", 3);
    Input::latch();
    EXPECT_EQ(Input::axis("Vertical"), -1.0f);
    EXPECT_EQ(Input::axis("Mouse X"), 3.0f);  // and over the pointer
    EXPECT_EQ(Input::axis("Horizontal"), 0.0f);
    EXPECT_EQ(Input::axis("No Such Axis"), 0.0f);
}

TEST_F(InputTest, ScrollLastsOneFrame) {
    // Scroll steps within a frame add up, 0.5 + 0.25 = 0.75, and the latch after that clears them.
    // A pushed axis would have kept its value.
    Input::pushScroll(0.5f);
    Input::pushScroll(0.25f);
    Input::latch();
    EXPECT_EQ(Input::axis("Mouse ScrollWheel"), 0.75f);
    Input::latch();
    EXPECT_EQ(Input::axis("Mouse ScrollWheel"), 0.0f);
}

TEST_F(InputTest, JoystickIsClampedToUnitRange) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        Vec2 in, out;
    };
    // Each component is handled by itself: a NaN becomes 0 while the 0.25 beside it is kept, and
    // negative infinity is clamped to -1.
    const Case cases[] = {
        {{0.5f, -1}, {0.5f, -1}},
        {{2, -3}, {1, -1}},
        {{-1.0001f, 1.0001f}, {-1, 1}},
        {{nan, 0.25f}, {0, 0.25f}},
        {{-std::numeric_limits<float>::infinity(), 0}, {-1, 0}},
    };
    for (const Case& c : cases) {
        Input::setJoystick(c.in);
        EXPECT_EQ(Input::joystick(), c.out) << c.in;
    }

    // setJoystick acts at once and pushJoystick is queued. Clearing the stick first makes sure the
    // zero read before the latch is not left over from the table.
    Input::setJoystick({});
    Input::pushJoystick({0.5f, 7});
    EXPECT_EQ(Input::joystick(), (Vec2{0, 0}));  // waits for the latch
    Input::latch();
    EXPECT_EQ(Input::joystick(), (Vec2{0.5f, 1}));
    Input::latch();
    EXPECT_EQ(Input::joystick(), (Vec2{0.5f, 1}));  // and holds
}

TEST_F(InputTest, VirtualAxesAreSetAtOnce) {
    // Asking for an axis that was not set reads 0, so hasVirtualAxis is what tells a missing axis
    // from one resting at 0.
    EXPECT_FALSE(Input::hasVirtualAxis("Horizontal"));
    EXPECT_EQ(Input::virtualAxis("Horizontal"), 0.0f);
    Input::setVirtualAxis("Horizontal", -0.5f);
    EXPECT_TRUE(Input::hasVirtualAxis("horizontal"));
    EXPECT_EQ(Input::virtualAxis("Horizontal"), -0.5f);
    EXPECT_EQ(Input::axis("Horizontal"), 0.0f);  // virtual axes are their own table
    Input::latch();
    EXPECT_EQ(Input::virtualAxis("Horizontal"), -0.5f);
}

TEST_F(InputTest, ResetForgetsAllInputButTheScreen) {
    Input::pushPointerDown({1, 2});
    Input::pushKeyDown("W");
    Input::pushAxis("Vertical", 1);
    Input::latch();
    Input::setVirtualAxis("Jump", 1);
    Input::setJoystick({1, 1});
    Input::setScreenSize({640, 480});
    Input::pushKeyDown("Escape");  // queued, never latched

    Input::reset();
    // The latch after the reset is what proves the queue was emptied as well: an Escape that
    // survived would go down here.
    Input::latch();
    EXPECT_FALSE(Input::pointerHeld());
    EXPECT_EQ(Input::pointerPosition(), (Vec2{0, 0}));
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_FALSE(Input::keyHeld("W"));
    EXPECT_FALSE(Input::keyDown("Escape"));
    EXPECT_EQ(Input::axis("Vertical"), 0.0f);
    EXPECT_FALSE(Input::hasVirtualAxis("Jump"));
    EXPECT_EQ(Input::joystick(), (Vec2{0, 0}));
    // The display's size stays: a bot resets input between levels on the screen it was given.
    EXPECT_EQ(Input::screenSize(), (Vec2{640, 480}));
}

// Matching ignores case and nothing else. Esc is not accepted for Escape, and two spaces inside
// Mouse X do not match one.
TEST_F(InputTest, NameTablesGiveTheCanonicalSpelling) {
    EXPECT_EQ(Input::knownKey("escape"), "Escape");
    EXPECT_EQ(Input::knownKey("f12"), "F12");
    EXPECT_EQ(Input::knownKey("Esc"), "");
    EXPECT_EQ(Input::knownAxis("mouse x"), "Mouse X");
    EXPECT_EQ(Input::knownAxis("Mouse  X"), "");
}

}  // namespace
}  // namespace mh
