#pragma once
// The desktop window: SDL2 with an OpenGL 3.3 core context, vsync, and its
// events fed to the engine's input. Nothing of SDL or GL crosses this header.
#include <functional>
#include <memory>
#include <string>

#include "engine/math/math.h"
#include "engine/platform/sdl_input.h"

struct SDL_Window;

namespace mh {

struct WindowOptions {
    int width = 450;  // portrait 9:16, a phone on a desk
    int height = 800;
    bool visible = true;  // false: a hidden window, for screenshots
    bool vsync = true;
    std::string title = "minihaul";
    // Called after each step of opening ("SDL video", "window", "GL context"),
    // for the start-up timings; may be empty.
    std::function<void(const char* step)> mark;
};

// Whether SDL can open a window here; `why` says what is missing.
bool displayAvailable(std::string& why);

class DesktopWindow {
public:
    // Leaves Input alone, so the engine may be starting on another thread
    // meanwhile; call syncScreenSize() once it is up.
    static std::unique_ptr<DesktopWindow> open(const WindowOptions& options, std::string& error);
    ~DesktopWindow();
    DesktopWindow(const DesktopWindow&) = delete;
    DesktopWindow& operator=(const DesktopWindow&) = delete;

    // Feeds the waiting events to Input and returns what happened to the
    // window. `waitMs` > 0 sleeps until an event or that long (while paused).
    WindowEvents pollEvents(int waitMs = 0);
    // Minimised or without the focus: game time stands still.
    bool paused() const { return minimised_ || !focused_; }
    // Pixels of the GL framebuffer (what Input::screenSize() is kept at).
    Vec2 drawableSize() const;
    void swap();
    std::string videoDriver() const;
    // Input::screenSize() becomes the drawable size (and stays it through resizes).
    void syncScreenSize();

private:
    DesktopWindow() = default;
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    SdlInput input_;
    bool minimised_ = false;
    bool focused_ = true;
};

}  // namespace mh
