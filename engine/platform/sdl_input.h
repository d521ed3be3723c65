#pragma once
// SDL events into the engine's input (Input::push*). The mouse is the
// pointer (finger 0) and its right button the secondary one; on a touch
// screen the first finger down is the pointer and the others are fingers
// 1, 2, … SDL's mouse events made up from touches are ignored, so a finger
// never counts twice. Window events come back as a summary for the loop.
#include <map>
#include <string_view>

#include "engine/input/device_fingers.h"
#include "engine/math/math.h"

union SDL_Event;

namespace mh {

struct WindowEvents {
    bool quit = false;
    bool muteToggled = false;          // M went down
    bool screenshotRequested = false;  // F12 went down
    bool resized = false;
    bool focusLost = false, focusGained = false;
    bool minimised = false, restored = false;
};

class SdlInput {
public:
    // `toScreen` turns window coordinates into screen pixels (a HiDPI window's
    // drawable is bigger than its window); `screen` is Input::screenSize().
    void handle(const SDL_Event& e, Vec2 toScreen, Vec2 screen, WindowEvents& out);
    // Lets go of everything held (the window lost the focus mid-drag).
    void releaseAll();

private:
    void handleMouse(const SDL_Event& e, Vec2 toScreen);
    void handleFinger(const SDL_Event& e, Vec2 screen);
    void handleKey(const SDL_Event& e, WindowEvents& out);
    void handleWindow(const SDL_Event& e, WindowEvents& out);
    DeviceFingers fingers_;
    bool mouseHeld_ = false;
    bool secondaryHeld_ = false;
    std::map<std::string_view, bool> keysHeld_;
};

// The engine's name of an SDL key code ("A", "Escape", "Left"), empty for
// keys the game never reads.
std::string_view engineKeyName(int sdlKeycode);

}  // namespace mh
