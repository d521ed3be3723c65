/*
 * Translates SDL events into the engine's Input calls and into flags for the window loop. handle()
 * sorts each event by type and passes it to the mouse, finger, key or window handler. The handlers
 * share a record of what is held down, which drops repeated presses, keeps the mouse and fingers
 * from both driving the pointer, and lets releaseAll() end everything when the window loses focus
 * or is hidden.
 */
#include "engine/platform/sdl_input.h"

#include <SDL.h>

#include <string>

#include "engine/input/input.h"

namespace mh {

// Maps an SDL keycode to the engine's key name, or to an empty view for keys the engine does not
// use. The table is built once on first call, and the views point at string literals, so they stay
// valid for the whole run.
std::string_view engineKeyName(int key) {
    static const std::map<int, std::string_view> table = [] {
        std::map<int, std::string_view> t;
        static const char* letters[] = {"A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M",
                                        "N", "O", "P", "Q", "R", "S", "T", "U", "V", "W", "X", "Y", "Z"};
        // SDL's codes for letters, digits and F1 to F12 each run in sequence, so SDLK_a + 2 is C.
        for (int i = 0; i < 26; ++i) t[SDLK_a + i] = letters[i];
        static const char* digits[] = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};
        for (int i = 0; i < 10; ++i) t[SDLK_0 + i] = digits[i];
        static const char* fkeys[] = {"F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12"};
        for (int i = 0; i < 12; ++i) t[SDLK_F1 + i] = fkeys[i];
        t[SDLK_ESCAPE] = "Escape";
        t[SDLK_SPACE] = "Space";
        t[SDLK_RETURN] = "Enter";
        // Both Enter keys share one name, and so one held flag in handleKey().
        t[SDLK_KP_ENTER] = "Enter";
        t[SDLK_TAB] = "Tab";
        t[SDLK_BACKSPACE] = "Backspace";
        t[SDLK_DELETE] = "Delete";
        t[SDLK_LEFT] = "Left";
        t[SDLK_RIGHT] = "Right";
        t[SDLK_UP] = "Up";
        t[SDLK_DOWN] = "Down";
        t[SDLK_LCTRL] = "LeftCtrl";
        t[SDLK_RCTRL] = "RightCtrl";
        t[SDLK_LSHIFT] = "LeftShift";
        t[SDLK_RSHIFT] = "RightShift";
        t[SDLK_LALT] = "LeftAlt";
        t[SDLK_RALT] = "RightAlt";
        return t;
    }();
    auto it = table.find(key);
    return it == table.end() ? std::string_view{} : it->second;
}

// Sends the matching release for each press still held, then forgets it. A real key or button
// release that arrives later finds nothing held and is ignored, so Input does not see it twice.
void SdlInput::releaseAll() {
    if (mouseHeld_) Input::pushPointerUp();
    fingers_.releaseAll();
    mouseHeld_ = false;
    if (secondaryHeld_) Input::pushSecondaryUp();
    secondaryHeld_ = false;
    for (const auto& [name, held] : keysHeld_)
        if (held) Input::pushKeyUp(name);
    keysHeld_.clear();
}

// Flags in out are only ever set here, never cleared, so several events can be gathered into one
// WindowEvents. toScreen is a scale for mouse pixels, while screen is the full size that finger
// fractions are multiplied by.
void SdlInput::handle(const SDL_Event& e, Vec2 toScreen, Vec2 screen, WindowEvents& out) {
    switch (e.type) {
        case SDL_QUIT: out.quit = true; break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
        case SDL_MOUSEMOTION:
        case SDL_MOUSEWHEEL: handleMouse(e, toScreen); break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: handleFinger(e, screen); break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: handleKey(e, out); break;
        case SDL_WINDOWEVENT: handleWindow(e, out); break;
        default: break;
    }
}

void SdlInput::handleMouse(const SDL_Event& e, Vec2 toScreen) {
    auto mousePoint = [&](int x, int y) {
        // With a scale of 2, a click at window pixel (100, 50) lands at (200, 100).
        return Vec2{static_cast<float>(x) * toScreen.x, static_cast<float>(y) * toScreen.y};
    };
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
            // SDL also reports touches as a made-up mouse. Those are skipped because the same
            // touch arrives as a finger event and would otherwise count twice.
            if (e.button.which == SDL_TOUCH_MOUSEID) break;
            // The left button may take the pointer only while no finger is down.
            if (e.button.button == SDL_BUTTON_LEFT && !mouseHeld_ && fingers_.empty()) {
                mouseHeld_ = true;
                Input::pushPointerDown(mousePoint(e.button.x, e.button.y));
            } else if (e.button.button == SDL_BUTTON_RIGHT && !secondaryHeld_) {
                secondaryHeld_ = true;
                Input::pushSecondaryDown();
            }
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.which == SDL_TOUCH_MOUSEID) break;
            if (e.button.button == SDL_BUTTON_LEFT && mouseHeld_) {
                // The pointer moves first so that the release happens where the button came up,
                // even if no motion event reported that spot.
                Input::pushPointerMove(mousePoint(e.button.x, e.button.y));
                Input::pushPointerUp();
                mouseHeld_ = false;
            } else if (e.button.button == SDL_BUTTON_RIGHT && secondaryHeld_) {
                secondaryHeld_ = false;
                Input::pushSecondaryUp();
            }
            break;
        case SDL_MOUSEMOTION:
            // While a finger is down, mouse motion must not drag the pointer away from it.
            if (e.motion.which == SDL_TOUCH_MOUSEID || !fingers_.empty()) break;
            Input::pushPointerMove(mousePoint(e.motion.x, e.motion.y));
            break;
        case SDL_MOUSEWHEEL: {
            float y = static_cast<float>(e.wheel.y);
            // A flipped wheel reports the opposite sign, so -1 is turned back to 1 and scrolling
            // means the same under either setting.
            if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) y = -y;
            Input::pushScroll(y);
            break;
        }
        default:
            break;
    }
}

void SdlInput::handleFinger(const SDL_Event& e, Vec2 screen) {
    // SDL gives a finger's place as a fraction of the window.
    const Vec2 p{e.tfinger.x * screen.x, e.tfinger.y * screen.y};
    switch (e.type) {
        // The tracker is told whether the mouse already holds the pointer when the finger lands.
        case SDL_FINGERDOWN: fingers_.land(e.tfinger.fingerId, p, mouseHeld_); break;
        case SDL_FINGERMOTION: fingers_.move(e.tfinger.fingerId, p); break;
        case SDL_FINGERUP: fingers_.lift(e.tfinger.fingerId, p); break;
        default: break;
    }
}

void SdlInput::handleKey(const SDL_Event& e, WindowEvents& out) {
    switch (e.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            // Auto-repeat is dropped before anything else, so holding M toggles mute once and not
            // over and over.
            if (e.key.repeat) break;
            std::string_view name = engineKeyName(e.key.keysym.sym);
            if (name.empty()) break;
            bool down = e.type == SDL_KEYDOWN;
            if (down && name == "M") out.muteToggled = true;
            if (down && name == "F12") out.screenshotRequested = true;
            // A key not seen before reads as not held. Its first press therefore passes, while a
            // second press, or a release with no press, changes nothing and stops here.
            if (down == keysHeld_[name]) break;
            keysHeld_[name] = down;
            if (down)
                Input::pushKeyDown(name);
            else
                Input::pushKeyUp(name);
            break;
        }
        default:
            break;
    }
}

void SdlInput::handleWindow(const SDL_Event& e, WindowEvents& out) {
    switch (e.window.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            out.resized = true;
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            out.focusLost = true;
            // Once focus is gone, the releases may go to another window, and a key held at that
            // moment would otherwise stay down.
            releaseAll();
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            out.focusGained = true;
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN:
            out.minimised = true;
            // Hiding may come along with a focus loss. Running the release again is harmless for
            // keys and buttons, since the first pass cleared their held state.
            releaseAll();
            break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN:
            out.restored = true;
            break;
        default:
            break;
    }
}

}  // namespace mh
