#include "engine/platform/web_canvas.h"

#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>

#include "engine/core/device.h"
#include "engine/input/input.h"

namespace mh {

namespace {

EM_BOOL onVisibility(int, const EmscriptenVisibilityChangeEvent* e, void* user) {
    static_cast<WebCanvas*>(user)->setHidden(e->hidden != 0);
    return EM_FALSE;
}

// A page is touch-first when its main pointer is a finger (a phone's or a
// tablet's browser), or when it can be touched and has no fine pointer at
// all; a laptop with a touch screen and a mouse or trackpad stays a desktop.
bool pageIsTouchFirst() {
    return EM_ASM_INT({
        const media = (q) => typeof matchMedia === 'function' && matchMedia(q).matches;
        const touchable = (navigator.maxTouchPoints || 0) > 0;
        return media('(pointer: coarse)') || (touchable && !media('(any-pointer: fine)')) ? 1 : 0;
    }) != 0;
}

}  // namespace

std::unique_ptr<WebCanvas> WebCanvas::open(const std::string& selector, std::string& error) {
    EmscriptenWebGLContextAttributes attrs;
    emscripten_webgl_init_context_attributes(&attrs);
    attrs.majorVersion = 2;
    attrs.minorVersion = 0;
    attrs.alpha = EM_TRUE;  // RGBA8, as the renderer's multisampled target it resolves into this one
    attrs.depth = EM_TRUE;
    attrs.antialias = EM_FALSE;  // the renderer does its own multisampling
    attrs.preserveDrawingBuffer = EM_TRUE;  // a page screenshot sees the last frame
    EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = emscripten_webgl_create_context(selector.c_str(), &attrs);
    if (context <= 0) {
        error = "this browser gives no WebGL2 context on " + selector;
        return nullptr;
    }
    emscripten_webgl_make_context_current(context);
    Device::setType(pageIsTouchFirst() ? DeviceType::Handheld : DeviceType::Desktop);
    std::unique_ptr<WebCanvas> c(new WebCanvas);
    c->selector_ = selector;
    c->context_ = context;
    c->input_.attach(c->selector_.c_str());
    emscripten_set_visibilitychange_callback(c.get(), EM_FALSE, onVisibility);
    EmscriptenVisibilityChangeEvent v{};
    if (emscripten_get_visibility_status(&v) == EMSCRIPTEN_RESULT_SUCCESS) c->hidden_ = v.hidden != 0;
    c->syncSize();
    return c;
}

WebCanvas::~WebCanvas() {
    emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, nullptr);
    if (context_ > 0) emscripten_webgl_destroy_context(static_cast<EMSCRIPTEN_WEBGL_CONTEXT_HANDLE>(context_));
}

Vec2 WebCanvas::syncSize() {
    double cssW = 0, cssH = 0;
    emscripten_get_element_css_size(selector_.c_str(), &cssW, &cssH);
    const double ratio = std::max(1.0, emscripten_get_device_pixel_ratio());
    // 400 CSS pixels at a ratio of 1.5 give 600; the minimum of 1 covers a collapsed canvas.
    const int w = std::max(1, static_cast<int>(std::lround(cssW * ratio)));
    const int h = std::max(1, static_cast<int>(std::lround(cssH * ratio)));
    int curW = 0, curH = 0;
    emscripten_get_canvas_element_size(selector_.c_str(), &curW, &curH);
    // Setting a canvas's size clears it even when the size is the same, hence the check.
    if (curW != w || curH != h) emscripten_set_canvas_element_size(selector_.c_str(), w, h);
    Vec2 size{static_cast<float>(w), static_cast<float>(h)};
    Input::setScreenSize(size);
    return size;
}

void WebCanvas::setHidden(bool hidden) {
    if (hidden && !hidden_) input_.releaseAll();
    hidden_ = hidden;
    hiddenSinceLastFrame_ = hiddenSinceLastFrame_ || hidden;
}

// Call it once a frame, as reading resets the note. A tab hidden and shown between two frames
// gives true once, then false.
bool WebCanvas::pausedThisFrame() {
    const bool paused = hidden_ || hiddenSinceLastFrame_;
    hiddenSinceLastFrame_ = false;
    return paused;
}

}  // namespace mh
