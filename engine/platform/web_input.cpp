/*
 * Turns the browser's mouse, touch, wheel and key events into calls on Input. attach() registers
 * the free callbacks with the WebInput as their user pointer; they scale positions through
 * toScreen() and pass the event on to mouse(), touch() or key(), while the wheel goes straight to
 * Input. The held flags let through only real changes of state, so a repeated press or a stray
 * release goes no further. releaseAll() ends whatever those flags and fingers_ still hold.
 */
#include "engine/platform/web_input.h"

#include <emscripten/html5.h>

#include <string>

#include "engine/input/input.h"

namespace mh {

// The table is built on the first call. The views it returns point at string literals, so they
// stay valid after the event, which keysHeld_ relies on as it stores them as keys.
std::string_view engineKeyNameForCode(std::string_view code) {
    static const std::map<std::string, std::string_view, std::less<>> table = [] {
        std::map<std::string, std::string_view, std::less<>> t;
        static const char* letters[] = {"A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M",
                                        "N", "O", "P", "Q", "R", "S", "T", "U", "V", "W", "X", "Y", "Z"};
        for (const char* l : letters) t[std::string("Key") + l] = l;
        static const char* digits[] = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};
        for (const char* d : digits) t[std::string("Digit") + d] = d;
        static const char* fkeys[] = {"F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12"};
        for (const char* f : fkeys) t[f] = f;
        // Both Enter keys map to one name and so share one held flag in key().
        const std::pair<const char*, const char*> named[] = {
            {"Escape", "Escape"},        {"Space", "Space"},          {"Enter", "Enter"},
            {"NumpadEnter", "Enter"},    {"Tab", "Tab"},              {"Backspace", "Backspace"},
            {"Delete", "Delete"},        {"ArrowLeft", "Left"},       {"ArrowRight", "Right"},
            {"ArrowUp", "Up"},           {"ArrowDown", "Down"},       {"ControlLeft", "LeftCtrl"},
            {"ControlRight", "RightCtrl"}, {"ShiftLeft", "LeftShift"}, {"ShiftRight", "RightShift"},
            {"AltLeft", "LeftAlt"},      {"AltRight", "RightAlt"}};
        for (const auto& [from, to] : named) t[from] = to;
        return t;
    }();
    auto it = table.find(code);
    return it == table.end() ? std::string_view{} : it->second;
}

namespace {

EM_BOOL onMouse(int type, const EmscriptenMouseEvent* e, void* user) {
    auto* in = static_cast<WebInput*>(user);
    in->mouse(type, e->button, in->toScreen(e->targetX, e->targetY));
    return EM_TRUE;
}

EM_BOOL onTouch(int type, const EmscriptenTouchEvent* e, void* user) {
    auto* in = static_cast<WebInput*>(user);
    for (int i = 0; i < e->numTouches; ++i) {
        const EmscriptenTouchPoint& t = e->touches[i];
        // The event also lists fingers that did not change; passing those on would land or lift a
        // resting finger again.
        if (t.isChanged) in->touch(type, t.identifier, in->toScreen(t.targetX, t.targetY));
    }
    return EM_TRUE;  // no mouse events made up from the touches
}

// A wheel notch as SDL counts one on the desktop: +1 turned away from the
// player. Browsers report the page's scroll instead (down is positive), in
// pixels (about 100 a notch), lines (3 a notch) or pages.
float wheelNotches(double deltaY, unsigned long mode) {
    // 250 pixels down gives -2.5, so part notches are kept; a page counts as one notch.
    constexpr double kPixelsPerNotch = 100, kLinesPerNotch = 3;
    const double notches = mode == DOM_DELTA_PIXEL ? deltaY / kPixelsPerNotch
                           : mode == DOM_DELTA_LINE ? deltaY / kLinesPerNotch
                                                    : deltaY;
    return static_cast<float>(-notches);
}

EM_BOOL onWheel(int, const EmscriptenWheelEvent* e, void*) {
    Input::pushScroll(wheelNotches(e->deltaY, e->deltaMode));
    return EM_TRUE;  // the page itself does not scroll under the game
}

EM_BOOL onKey(int type, const EmscriptenKeyboardEvent* e, void* user) {
    // After releaseAll() a key still pressed goes on repeating, and would otherwise count as a new
    // press.
    if (e->repeat) return EM_FALSE;
    std::string_view name = engineKeyNameForCode(e->code);
    if (name.empty()) return EM_FALSE;  // the browser keeps its own keys
    static_cast<WebInput*>(user)->key(type == EMSCRIPTEN_EVENT_KEYDOWN, name);
    return EM_TRUE;
}

}  // namespace

void WebInput::attach(const char* canvas) {
    // Only the pointer is kept, so the caller's string must outlive its use in toScreen();
    // WebCanvas passes its own selector_.
    canvas_ = canvas;
    emscripten_set_mousedown_callback(canvas, this, EM_FALSE, onMouse);
    // Up and move on the document, so a drag that leaves the canvas still ends.
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, this, EM_FALSE, onMouse);
    emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, this, EM_FALSE, onMouse);
    emscripten_set_touchstart_callback(canvas, this, EM_FALSE, onTouch);
    emscripten_set_touchmove_callback(canvas, this, EM_FALSE, onTouch);
    emscripten_set_touchend_callback(canvas, this, EM_FALSE, onTouch);
    emscripten_set_touchcancel_callback(canvas, this, EM_FALSE, onTouch);
    emscripten_set_wheel_callback(canvas, this, EM_FALSE, onWheel);
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_FALSE, onKey);
    emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_FALSE, onKey);
}

// Both sizes are read anew for each event, so a resize needs no notice here. On a canvas 400 CSS
// pixels wide and 800 drawing pixels wide, cssX 100 becomes 200.
Vec2 WebInput::toScreen(double cssX, double cssY) const {
    double cssW = 1, cssH = 1;
    int w = 1, h = 1;
    emscripten_get_element_css_size(canvas_, &cssW, &cssH);
    emscripten_get_canvas_element_size(canvas_, &w, &h);
    // A canvas with no size on the page would divide by zero.
    if (cssW <= 0 || cssH <= 0) return {};
    return {static_cast<float>(cssX * w / cssW), static_cast<float>(cssY * h / cssH)};
}

void WebInput::mouse(int type, int button, Vec2 p) {
    if (type == EMSCRIPTEN_EVENT_MOUSEMOVE) {
        Input::pushPointerMove(p);
        return;
    }
    const bool down = type == EMSCRIPTEN_EVENT_MOUSEDOWN;
    if (button == 2) {
        // Releases are heard on the whole document, so one may arrive whose press was not on the
        // canvas; the flag drops it.
        if (down != secondaryHeld_) down ? Input::pushSecondaryDown() : Input::pushSecondaryUp();
        secondaryHeld_ = down;
        return;
    }
    if (button != 0 || down == mouseHeld_) return;
    mouseHeld_ = down;
    if (down) {
        Input::pushPointerDown(p);
    } else {
        // pushPointerUp() takes no position, so the move has to come first for the release to
        // happen at p.
        Input::pushPointerMove(p);
        Input::pushPointerUp();
    }
}

void WebInput::touch(int type, long id, Vec2 p) {
    switch (type) {
        // The mouse and the first finger share the pointer, so land() is told whether the mouse
        // holds it.
        case EMSCRIPTEN_EVENT_TOUCHSTART: fingers_.land(id, p, mouseHeld_); break;
        case EMSCRIPTEN_EVENT_TOUCHMOVE: fingers_.move(id, p); break;
        case EMSCRIPTEN_EVENT_TOUCHEND: fingers_.lift(id, p); break;
        case EMSCRIPTEN_EVENT_TOUCHCANCEL: fingers_.lift(id, p, true); break;
        default: break;
    }
}

// Takes the engine's name, already translated by onKey(), not the browser's code.
void WebInput::key(bool down, std::string_view name) {
    // A key seen for the first time is entered as not held, so a release without a press is
    // dropped.
    if (down == keysHeld_[name]) return;
    keysHeld_[name] = down;
    down ? Input::pushKeyDown(name) : Input::pushKeyUp(name);
}

// Clearing the flags also means that the real release, if it arrives later, is ignored instead of
// being sent twice.
void WebInput::releaseAll() {
    if (mouseHeld_) Input::pushPointerUp();
    mouseHeld_ = false;
    fingers_.releaseAll();
    if (secondaryHeld_) Input::pushSecondaryUp();
    secondaryHeld_ = false;
    for (auto& [name, held] : keysHeld_) {
        if (held) Input::pushKeyUp(name);
        held = false;
    }
}

}  // namespace mh
