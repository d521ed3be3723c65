#pragma once
// The browser's counterpart of DesktopWindow: a WebGL2 context on the page's
// canvas, its input fed to the engine, and whether the tab is hidden (game
// time stands still then, as for a minimised window). The canvas's drawing
// size follows its size on the page times the device's pixel ratio, and
// Input::screenSize() follows the canvas.
#include <memory>
#include <string>

#include "engine/math/math.h"
#include "engine/platform/web_input.h"

namespace mh {

class WebCanvas {
public:
    // `selector` is the canvas's CSS selector ("#game").
    static std::unique_ptr<WebCanvas> open(const std::string& selector, std::string& error);
    ~WebCanvas();
    WebCanvas(const WebCanvas&) = delete;
    WebCanvas& operator=(const WebCanvas&) = delete;

    // Whether this frame stands still: the tab is hidden, or was hidden since
    // the last frame. Browsers run no animation frames in a hidden tab, so
    // the frame after one is the only place the pause can be seen.
    bool pausedThisFrame();
    // Resizes the drawing buffer to the page's layout; returns its pixels.
    Vec2 syncSize();

    // For the visibility callback.
    void setHidden(bool hidden);

private:
    WebCanvas() = default;
    std::string selector_;
    long context_ = 0;
    WebInput input_;
    bool hidden_ = false;
    bool hiddenSinceLastFrame_ = false;
};

}  // namespace mh
