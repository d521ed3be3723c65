#pragma once
// The browser's input into the engine's (Input::push*), through emscripten's
// html5 callbacks on the canvas: the mouse is the pointer (finger 0) and its
// right button the secondary one and its wheel Input::pushScroll (in SDL's
// notches); the first finger down is the pointer and the others are fingers
// 1, 2, …; keys by their physical code. Coordinates
// arrive in CSS pixels and are scaled to the canvas's drawing pixels.
#include <map>
#include <string_view>

#include "engine/input/device_fingers.h"
#include "engine/math/math.h"

namespace mh {

class WebInput {
public:
    // Registers the callbacks on the canvas (CSS selector) and the window.
    void attach(const char* canvas);
    // Lets go of everything held (the tab was hidden mid-drag).
    void releaseAll();

    // For the callbacks: CSS pixels of the canvas into drawing pixels.
    Vec2 toScreen(double cssX, double cssY) const;
    void mouse(int type, int button, Vec2 p);
    void touch(int type, long id, Vec2 p);
    void key(bool down, std::string_view code);

private:
    const char* canvas_ = nullptr;
    DeviceFingers fingers_;
    bool mouseHeld_ = false, secondaryHeld_ = false;
    std::map<std::string_view, bool> keysHeld_;
};

// The engine's name of a KeyboardEvent.code ("KeyA" -> "A", "ArrowLeft" ->
// "Left"), empty for keys the game never reads.
std::string_view engineKeyNameForCode(std::string_view code);

}  // namespace mh
