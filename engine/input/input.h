#pragma once
// Process-wide input, read the way a phone game reads it: static functions
// over one state for the whole process. A scene load leaves it alone; only
// Input::reset() clears it (all but the screen size, which is the display's).
//
// Feeding. Raw events (from the headless timeline or a desktop backend)
// arrive between frames through the push* functions and wait in a queue.
// latch(), at the top of each frame, ends the previous frame's one-frame
// states (pressed, released, key down/up, touch phases), then applies the
// queued events in the order they were pushed. Everything a component reads
// during the frame is the latched state, so it does not change mid-frame.
//
// Pointer and fingers. The pointer is finger 0: a mouse, the first finger on
// a phone, or the timeline's press/move/release/tap. Pointer events also show
// up in the touch list as finger 0, so code written for touches plays with a
// mouse too. A device with more fingers sends them through pushTouch() with
// ids 1, 2, ... (id 0 there is the same finger as the pointer).
//
// A finger's phase in a frame:
//   Began       it landed this frame (even if it also moved or lifted since);
//   Moved       it moved this frame;
//   Stationary  it is down and did not move;
//   Ended/Canceled  it lifted this frame; it leaves the list the frame after.
// A finger that lands and lifts within one frame (a tap) shows Began in that
// frame and Ended in the next, so code looking for either phase sees it.
//
// Press point. A press and a move that arrive in the same frame latch
// together, so pointerPosition() is already the moved point in the frame of
// the press; pointerPressPosition() and Touch::pressPosition keep where the
// finger landed, and what a press hits is tested there.
//
// Tap. pushTap() is a press and a release in one frame: in that frame
// pointerPressed() and pointerReleased() are both true, pointerHeld() is
// false and the position is the tap point.
//
// Key tap. pushKeyTap() (the timeline's `key` event) puts a key down this
// frame and lets it up at the next latch: keyDown() and keyHeld() are true in
// the first frame, keyUp() in the second.
//
// Names. Keys, axes and buttons are matched without regard to ASCII case
// ("escape" is "Escape"). All of this runs on the main thread only.
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/math.h"

namespace mh {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vec2 position;       // screen pixels, origin top-left, y down
    Vec2 deltaPosition;  // movement this frame (0 in the frame it lands)
    TouchPhase phase = TouchPhase::Began;
    Vec2 pressPosition;  // where it landed, for as long as it is in the list
};

class Input {
public:
    // Pointer (mouse or first finger), screen pixels, origin top-left, y down.
    static bool pointerHeld();
    static bool pointerPressed();   // went down this frame
    static bool pointerReleased();  // went up this frame
    // Something covering the whole screen (an advert) took this frame's
    // press: pointerPressed() reads false for everyone after it.
    static void consumePointerPress();
    static Vec2 pointerPosition();
    // Where the pointer last went down: in the frame of a press, the press
    // point even when the pointer moved on within that frame.
    static Vec2 pointerPressPosition();
    // Movement since the last frame. A press starts from the press point: a
    // finger that lands far from where the last one lifted has not moved.
    static Vec2 pointerDelta();
    // The secondary pointer button (right mouse button); a phone has none.
    static bool secondaryHeld();

    static int touchCount();
    // Out of range gives a finger with id -1 in phase Canceled, which no
    // Began/Moved test matches.
    static const Touch& touch(int i);
    static const std::vector<Touch>& touches();  // valid until the next latch

    // Key names: "A".."Z", "0".."9", "Escape", "Space", "Enter", "Tab",
    // "Backspace", "Delete", "Left", "Right", "Up", "Down", "LeftCtrl",
    // "RightCtrl", "LeftShift", "RightShift", "LeftAlt", "RightAlt",
    // "F1".."F12" (see isKnownKey).
    static bool keyDown(std::string_view key);  // went down this frame
    static bool keyHeld(std::string_view key);
    static bool keyUp(std::string_view key);  // went up this frame

    // Named axes. A value pushed by pushAxis() (the timeline's `axis`) holds
    // until pushed again. An axis with no pushed value reads its device:
    //   "Horizontal"  Right or D held: +1, Left or A held: -1 (both: 0);
    //   "Vertical"    Up or W: +1, Down or S: -1;
    //   "Jump"        Space held: 1;
    //   "Mouse X", "Mouse Y"  pointer movement this frame, 0.1 per pixel,
    //                 y up (a drag towards the top of the screen is positive);
    //   "Mouse ScrollWheel"   the wheel turned this frame (pushScroll);
    //   any other name: 0.
    // Keys are not smoothed: a replayed run gives exactly the same values.
    static float axis(std::string_view name);

    // Buttons: "Jump" (Space), "Fire1" (pointer, LeftCtrl or Space). Other names
    // are never held.
    static bool buttonHeld(std::string_view name);
    static bool buttonDown(std::string_view name);  // went from not held to held this frame
    static bool buttonUp(std::string_view name);    // went from held to not held this frame

    // Virtual axes fed by on-screen controls; read by a cross-platform input
    // layer when mobile input is on. Set at once (not latched), kept until
    // set again or reset().
    static void setVirtualAxis(std::string_view name, float v);
    static float virtualAxis(std::string_view name);  // 0 when never set
    static bool hasVirtualAxis(std::string_view name);

    // The on-screen joystick's horizontal and vertical values, each clamped
    // to [-1, 1] (a NaN becomes 0, so a bad value cannot poison a body).
    static Vec2 joystick();
    static void setJoystick(Vec2 v);

    static Vec2 screenSize();  // defaultScreenSize() until set (headless runs)
    static Vec2 defaultScreenSize();  // 450 x 800: portrait 9:16, the window's default
    static void setScreenSize(Vec2 size);

    // Feeding, between frames. The events take effect at the next latch().
    static void pushPointerDown(Vec2 p);
    static void pushPointerMove(Vec2 p);  // also while not held (a hovering mouse)
    static void pushPointerUp();
    static void pushTap(Vec2 p);
    static void pushSecondaryDown();
    static void pushSecondaryUp();
    // A device finger. Began, Moved, Ended and Canceled are events;
    // Stationary is what a finger is between them, so it is ignored here. A
    // Began for a finger already down moves it; a Moved or an end for a
    // finger that is not down is ignored.
    static void pushTouch(int fingerId, TouchPhase phase, Vec2 p);
    static void pushKeyDown(std::string_view key);
    static void pushKeyUp(std::string_view key);
    static void pushKeyTap(std::string_view key);  // down now, up at the next latch
    static void pushAxis(std::string_view name, float v);
    static void pushScroll(float amount);     // summed over the frame
    static void pushJoystick(Vec2 v);         // setJoystick at the next latch

    static void latch();
    // Nothing held, no queued events, no axis or virtual axis set, joystick
    // centred, default screen size: for a new run or a test.
    static void reset();

    // Name tables, for tools (the timeline parser) that want to reject a
    // typo instead of pressing a key nothing reads. Both return the name in
    // its canonical spelling, or an empty view when it is unknown.
    static std::string_view knownKey(std::string_view name);
    static std::string_view knownAxis(std::string_view name);
};

}  // namespace mh
