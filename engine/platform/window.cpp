#include "engine/platform/window.h"

#include <SDL.h>

#include <cstdlib>
#include <string_view>

#include "engine/core/device.h"
#include "engine/core/log.h"
#include "engine/input/input.h"

namespace mh {

bool displayAvailable(std::string& why) {
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    if (driver && *driver) return true;  // the caller chose one (offscreen, x11, wayland …)
    const char* x = std::getenv("DISPLAY");
    const char* wl = std::getenv("WAYLAND_DISPLAY");
    if ((x && *x) || (wl && *wl)) return true;
    why = "no display (neither DISPLAY nor WAYLAND_DISPLAY is set)";
    return false;
}

namespace {

// A window on a desktop is a desktop even with a touch screen beside the
// mouse; only SDL on a phone or a tablet makes the game a handheld one.
DeviceType sdlDeviceType() {
    const std::string_view platform = SDL_GetPlatform();
    return platform == "Android" || platform == "iOS" ? DeviceType::Handheld : DeviceType::Desktop;
}

}  // namespace

std::unique_ptr<DesktopWindow> DesktopWindow::open(const WindowOptions& o, std::string& error) {
    auto mark = [&o](const char* step) {
        if (o.mark) o.mark(step);
    };
    // Video and events only: audio goes through OpenAL, and joystick or game
    // controller start-up would only delay the window.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = std::string("cannot start SDL's video: ") + SDL_GetError();
        return nullptr;
    }
    mark("SDL video");
    Device::setType(sdlDeviceType());
    // A finger is a finger, not also a mouse: the input layer maps fingers itself.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    // No multisampling: under Mesa's software renderer it triples the time to
    // the first frame and the cost of every frame, and the UI's edges are
    // smoothed in its shader anyway.
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (!o.visible) flags |= SDL_WINDOW_HIDDEN;
    std::unique_ptr<DesktopWindow> w(new DesktopWindow);
    w->window_ =
        SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, o.width, o.height, flags);
    if (!w->window_) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        return nullptr;
    }
    SDL_SetWindowMinimumSize(w->window_, 180, 320);
    mark("window");
    w->context_ = SDL_GL_CreateContext(w->window_);
    if (!w->context_) {
        error = std::string("cannot make an OpenGL 3.3 core context: ") + SDL_GetError();
        return nullptr;
    }
    SDL_GL_MakeCurrent(w->window_, static_cast<SDL_GLContext>(w->context_));
    if (o.vsync && SDL_GL_SetSwapInterval(-1) != 0) SDL_GL_SetSwapInterval(1);  // adaptive when offered
    if (!o.vsync) SDL_GL_SetSwapInterval(0);
    w->focused_ = true;  // a window just opened counts as in front until told otherwise
    mark("GL context");
    return w;
}

DesktopWindow::~DesktopWindow() {
    if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

Vec2 DesktopWindow::drawableSize() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return {static_cast<float>(w), static_cast<float>(h)};
}

void DesktopWindow::syncScreenSize() {
    // The UI lays itself out over Input::screenSize(), so a resized window
    // keeps every widget on its anchors.
    Input::setScreenSize(drawableSize());
}

std::string DesktopWindow::videoDriver() const {
    const char* d = SDL_GetCurrentVideoDriver();
    return d ? d : "?";
}

WindowEvents DesktopWindow::pollEvents(int waitMs) {
    WindowEvents out;
    int ww = 0, wh = 0;
    SDL_GetWindowSize(window_, &ww, &wh);
    Vec2 drawable = drawableSize();
    Vec2 toScreen{ww > 0 ? drawable.x / static_cast<float>(ww) : 1, wh > 0 ? drawable.y / static_cast<float>(wh) : 1};
    SDL_Event e;
    bool any = waitMs > 0 ? SDL_WaitEventTimeout(&e, waitMs) != 0 : SDL_PollEvent(&e) != 0;
    while (any) {
        input_.handle(e, toScreen, Input::screenSize(), out);
        any = SDL_PollEvent(&e) != 0;
    }
    if (out.focusLost) focused_ = false;
    if (out.focusGained) focused_ = true;
    if (out.minimised) minimised_ = true;
    if (out.restored) minimised_ = false;
    if (out.resized) syncScreenSize();
    return out;
}

void DesktopWindow::swap() {
    SDL_GL_SwapWindow(window_);
}

}  // namespace mh
