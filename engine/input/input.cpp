/*
 * Keeps the process's input state and turns queued raw events into values that hold still for a
 * frame. The push functions only append to a queue; latch() first ends the previous frame's
 * one-frame flags, then applies the queue in order and rebuilds the touch list that readers see.
 * Virtual axes, setJoystick, the screen size and consumePointerPress bypass the queue and write
 * the state at once. Everything sits in one static object without locking, so calls belong on one
 * thread.
 */
#include "engine/input/input.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <optional>
#include <set>

namespace mh {
namespace {

char lowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool sameName(std::string_view a, std::string_view b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(),
                      [](char x, char y) { return lowerAscii(x) == lowerAscii(y); });
}

// Orders names without regard to ASCII case; transparent, so lookups take a
// string_view without building a string every frame.
struct NameLess {
    using is_transparent = void;
    bool operator()(std::string_view a, std::string_view b) const {
        return std::lexicographical_compare(
            a.begin(), a.end(), b.begin(), b.end(),
            [](char x, char y) { return lowerAscii(x) < lowerAscii(y); });
    }
};

using NameSet = std::set<std::string, NameLess>;
template <class V>
using NameMap = std::map<std::string, V, NameLess>;

constexpr std::array<std::string_view, 66> kKeys = {
    "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M",
    "N", "O", "P", "Q", "R", "S", "T", "U", "V", "W", "X", "Y", "Z",
    "0", "1", "2", "3", "4", "5", "6", "7", "8", "9",
    "Escape", "Space", "Enter", "Tab", "Backspace", "Delete",
    "Left", "Right", "Up", "Down",
    "LeftCtrl", "RightCtrl", "LeftShift", "RightShift", "LeftAlt", "RightAlt",
    "F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12",
};

constexpr std::array<std::string_view, 6> kAxes = {
    "Horizontal", "Vertical", "Jump", "Mouse X", "Mouse Y", "Mouse ScrollWheel",
};

// One pixel of pointer movement is a tenth of a unit on "Mouse X"/"Mouse Y",
// so a camera turning a degree per unit turns a degree per ten pixels.
constexpr float kMouseAxisPerPixel = 0.1f;

// The window's default: a portrait 9:16 phone, so headless runs see what a player sees.
constexpr Vec2 kDefaultScreen{450.0f, 800.0f};

// The returned view points at the table's string literal, not at `name`, so it outlives the
// caller's string.
template <std::size_t N>
std::string_view findName(const std::array<std::string_view, N>& table, std::string_view name) {
    for (std::string_view known : table) {
        if (sameName(known, name)) return known;
    }
    return {};
}

// An unknown key keeps the spelling it came with and still works under that name; "escape" becomes
// "Escape".
std::string canonicalKey(std::string_view key) {
    std::string_view known = findName(kKeys, key);
    return std::string(known.empty() ? key : known);
}

// One flat record for all kinds, of which each kind fills a part: Finger uses finger, phase and
// point, the key kinds use name, Axis uses name and value, Scroll uses value, and Joystick uses
// point.
struct RawEvent {
    enum class Kind {
        Finger, SecondaryDown, SecondaryUp, KeyDown, KeyUp, KeyTap, Axis, Scroll, Joystick
    };
    Kind kind = Kind::Finger;
    int finger = 0;
    TouchPhase phase = TouchPhase::Began;
    Vec2 point;
    std::string name;
    float value = 0;
};

struct Finger {
    Touch touch;
    Vec2 frameStart;  // where it was when this frame began, for deltaPosition
    // A finger that lifts in the frame it landed keeps showing Began and
    // takes this phase at the next latch.
    std::optional<TouchPhase> endNextFrame;
    // A finger whose end is postponed already counts as up, so landing again with the same id in
    // that frame adds a new entry instead of reviving the old one.
    bool down() const {
        return !endNextFrame && touch.phase != TouchPhase::Ended &&
               touch.phase != TouchPhase::Canceled;
    }
};

struct State {
    std::vector<RawEvent> queue;

    bool pointerHeld = false;
    // Copied by latch() before this frame's events are applied. buttonDown() needs it to tell a
    // new press from a second source joining a button that is already held.
    bool pointerHeldAtStart = false;
    bool pointerPressed = false;
    bool pointerReleased = false;
    Vec2 pointerPosition;
    Vec2 pointerPressPosition;
    Vec2 pointerFrom;  // start of this frame's movement: last frame's position or the press point
    bool secondaryHeld = false;

    std::vector<Finger> fingers;
    std::vector<Touch> touches;  // what touches() hands out, rebuilt each latch

    NameSet keysHeld, keysHeldAtStart, keysDown, keysUp;
    std::vector<std::string> keysToLift;  // tapped last frame, up at this latch

    NameMap<float> axes;
    float scroll = 0;
    NameMap<float> virtualAxes;
    Vec2 joystick;
    Vec2 screen = kDefaultScreen;
};

// Built on first use, so a call made during another file's static initialisation still finds a
// constructed state.
State& state() {
    static State s;
    return s;
}

// The pointer is good only until s.fingers changes. applyFinger() adds an entry only when this
// returned null, so it never holds a stale one.
Finger* downFinger(State& s, int id) {
    for (Finger& f : s.fingers) {
        if (f.touch.fingerId == id && f.down()) return &f;
    }
    return nullptr;
}

// Finger 0 is recorded twice, as an entry in the finger list and in the separate pointer fields.
// Both must be kept in step here.
void applyFinger(State& s, const RawEvent& e) {
    const bool isPointer = e.finger == 0;
    Finger* f = downFinger(s, e.finger);
    switch (e.phase) {
    case TouchPhase::Began:
        if (f) {  // already down: a second landing is a move there
            f->touch.position = e.point;
            // Began outlasts a move in the same frame: a finger that lands at (10, 10) and moves
            // to (30, 10) before the latch shows Began at (30, 10).
            if (f->touch.phase != TouchPhase::Began) f->touch.phase = TouchPhase::Moved;
        } else {
            Finger n;
            n.touch.fingerId = e.finger;
            n.touch.position = e.point;
            n.touch.phase = TouchPhase::Began;
            // Later events leave this field alone, so it keeps the landing point through every
            // move.
            n.touch.pressPosition = e.point;
            n.frameStart = e.point;
            s.fingers.push_back(n);
        }
        if (isPointer) {
            if (!s.pointerHeld) {
                s.pointerPressed = true;
                // Restarts the movement at the press point. With the last lift at (50, 50), a
                // press at (400, 700) and a move to (410, 700), pointerDelta() is (10, 0) and not
                // (360, 650).
                s.pointerFrom = e.point;
                s.pointerPressPosition = e.point;
            }
            s.pointerHeld = true;
            s.pointerPosition = e.point;
        }
        break;
    case TouchPhase::Moved:
        if (f) {
            f->touch.position = e.point;
            if (f->touch.phase != TouchPhase::Began) f->touch.phase = TouchPhase::Moved;
        }
        if (isPointer) s.pointerPosition = e.point;  // a hovering mouse moves too
        break;
    case TouchPhase::Stationary:
        break;
    // The event's point is not read for an end, so the finger stays at its last known position.
    // That is why pushPointerUp() can send a zero point.
    case TouchPhase::Ended:
    case TouchPhase::Canceled:
        if (f) {
            // The finger landed in this same frame, so the end has to wait: the next latch turns
            // it into the stored phase, and the latch after that removes it.
            if (f->touch.phase == TouchPhase::Began) {
                f->endNextFrame = e.phase;
            } else {
                f->touch.phase = e.phase;
            }
        }
        // The pointer flags do not wait as the touch phase does: a tap reads as pressed, released
        // and not held within one frame.
        if (isPointer && s.pointerHeld) {
            s.pointerHeld = false;
            s.pointerReleased = true;
        }
        break;
    }
}

// A tap on a key that is already held returns at the first test, so it schedules no lift and the
// hold goes on.
void keyGoesDown(State& s, const std::string& key, bool liftNextFrame) {
    if (!s.keysHeld.insert(key).second) return;  // held already: no second down
    s.keysDown.insert(key);
    if (liftNextFrame) s.keysToLift.push_back(key);
}

// An up for a key that is not held is dropped, so keysUp holds only keys that really were down.
void keyGoesUp(State& s, const std::string& key) {
    auto it = s.keysHeld.find(key);
    if (it == s.keysHeld.end()) return;
    s.keysHeld.erase(it);
    s.keysUp.insert(key);
}

void apply(State& s, const RawEvent& e) {
    switch (e.kind) {
    case RawEvent::Kind::Finger: applyFinger(s, e); break;
    case RawEvent::Kind::SecondaryDown: s.secondaryHeld = true; break;
    case RawEvent::Kind::SecondaryUp: s.secondaryHeld = false; break;
    case RawEvent::Kind::KeyDown: keyGoesDown(s, e.name, false); break;
    case RawEvent::Kind::KeyTap: keyGoesDown(s, e.name, true); break;
    case RawEvent::Kind::KeyUp: keyGoesUp(s, e.name); break;
    case RawEvent::Kind::Axis: s.axes[e.name] = e.value; break;
    case RawEvent::Kind::Scroll: s.scroll += e.value; break;
    // Goes through the public setter so that queued values get the same clamping and NaN handling
    // as direct ones.
    case RawEvent::Kind::Joystick: Input::setJoystick(e.point); break;
    }
}

void push(RawEvent e) { state().queue.push_back(std::move(e)); }

RawEvent fingerEvent(int id, TouchPhase phase, Vec2 p) {
    RawEvent e;
    e.kind = RawEvent::Kind::Finger;
    e.finger = id;
    e.phase = phase;
    e.point = p;
    return e;
}

RawEvent namedEvent(RawEvent::Kind kind, std::string name, float value = 0) {
    RawEvent e;
    e.kind = kind;
    e.name = std::move(name);
    e.value = value;
    return e;
}

// Two keys for the same direction count once and opposite directions cancel: Right and D together
// give 1, and adding A gives 0.
float keyPair(const State& s, std::string_view plusA, std::string_view plusB,
              std::string_view minusA, std::string_view minusB) {
    const auto held = [&](std::string_view k) { return s.keysHeld.count(k) > 0; };
    float v = 0;
    if (held(plusA) || held(plusB)) v += 1;
    if (held(minusA) || held(minusB)) v -= 1;
    return v;
}

// NaN is tested first because the comparisons inside clamp cannot order it.
float clampUnit(float v) { return std::isnan(v) ? 0.0f : std::clamp(v, -1.0f, 1.0f); }

// Which sources make up a named button; a button with no sources is never held.
struct ButtonSources {
    bool pointer = false;
    std::string_view key;
    std::string_view key2;  // a second key, or empty
};

ButtonSources buttonSources(std::string_view name) {
    if (sameName(name, "Jump")) return {false, "Space", {}};
    if (sameName(name, "Fire1")) return {true, "LeftCtrl", "Space"};
    return {};
}

// An empty key means "no such source" and must not be looked up, since pushing an empty key name
// would put one in the sets.
bool inSet(const auto& keys, const ButtonSources& b) {
    return (!b.key.empty() && keys.count(b.key) > 0) || (!b.key2.empty() && keys.count(b.key2) > 0);
}

bool heldNow(const State& s, const ButtonSources& b) { return (b.pointer && s.pointerHeld) || inSet(s.keysHeld, b); }

bool heldAtStart(const State& s, const ButtonSources& b) {
    return (b.pointer && s.pointerHeldAtStart) || inSet(s.keysHeldAtStart, b);
}

}  // namespace

bool Input::pointerHeld() { return state().pointerHeld; }
bool Input::pointerPressed() { return state().pointerPressed; }
bool Input::pointerReleased() { return state().pointerReleased; }
// Clears only the press flag. pointerHeld(), the touch list and the later release are unchanged,
// while buttonDown("Fire1") reads the same flag and so loses a pointer press too.
void Input::consumePointerPress() { state().pointerPressed = false; }
Vec2 Input::pointerPosition() { return state().pointerPosition; }
Vec2 Input::pointerPressPosition() { return state().pointerPressPosition; }

Vec2 Input::pointerDelta() {
    const State& s = state();
    return s.pointerPosition - s.pointerFrom;
}

bool Input::secondaryHeld() { return state().secondaryHeld; }

int Input::touchCount() { return static_cast<int>(state().touches.size()); }

// A valid index returns a reference into the latched list, which the next latch() rebuilds, so
// copy the Touch to keep it longer than a frame.
const Touch& Input::touch(int i) {
    static const Touch kNone{-1, Vec2{}, Vec2{}, TouchPhase::Canceled, Vec2{}};
    const auto& t = state().touches;
    if (i < 0 || i >= static_cast<int>(t.size())) return kNone;
    return t[static_cast<std::size_t>(i)];
}

const std::vector<Touch>& Input::touches() { return state().touches; }

bool Input::keyDown(std::string_view key) { return state().keysDown.count(key) > 0; }
bool Input::keyHeld(std::string_view key) { return state().keysHeld.count(key) > 0; }
bool Input::keyUp(std::string_view key) { return state().keysUp.count(key) > 0; }

float Input::axis(std::string_view name) {
    const State& s = state();
    // A pushed value wins over the device, even when it is 0: after pushAxis("Horizontal", 0) the
    // arrow keys no longer move that axis until reset().
    if (auto it = s.axes.find(name); it != s.axes.end()) return it->second;
    if (sameName(name, "Horizontal")) return keyPair(s, "Right", "D", "Left", "A");
    if (sameName(name, "Vertical")) return keyPair(s, "Up", "W", "Down", "S");
    if (sameName(name, "Jump")) return s.keysHeld.count("Space") > 0 ? 1.0f : 0.0f;
    // A drag from (100, 500) to (130, 480) gives 3 on "Mouse X" and 2 on "Mouse Y".
    if (sameName(name, "Mouse X")) return pointerDelta().x * kMouseAxisPerPixel;
    // Screen y grows down; the axis, like the world, has up positive.
    if (sameName(name, "Mouse Y")) return -pointerDelta().y * kMouseAxisPerPixel;
    if (sameName(name, "Mouse ScrollWheel")) return s.scroll;
    return 0;
}

bool Input::buttonHeld(std::string_view name) { return heldNow(state(), buttonSources(name)); }

// A button with several sources goes down once. If the pointer already holds "Fire1" and Space is
// pressed, Space is in keysDown, but heldAtStart() is true and no second down is reported.
bool Input::buttonDown(std::string_view name) {
    const State& s = state();
    const ButtonSources b = buttonSources(name);
    const bool wentDown = (b.pointer && s.pointerPressed) || inSet(s.keysDown, b);
    return wentDown && !heldAtStart(s, b);
}

// The mirror of buttonDown(): letting go of Space while the pointer still holds "Fire1" is not an
// up. A one-frame pointer tap reports both down and up in the same frame.
bool Input::buttonUp(std::string_view name) {
    const State& s = state();
    const ButtonSources b = buttonSources(name);
    const bool wentUp = (b.pointer && s.pointerReleased) || inSet(s.keysUp, b);
    return wentUp && !heldNow(s, b);
}

void Input::setVirtualAxis(std::string_view name, float v) {
    auto& axes = state().virtualAxes;
    // Looks up by view first, so a string is built only the first time a name is set.
    if (auto it = axes.find(name); it != axes.end()) {
        it->second = v;
    } else {
        axes.emplace(std::string(name), v);
    }
}

float Input::virtualAxis(std::string_view name) {
    const auto& axes = state().virtualAxes;
    auto it = axes.find(name);
    return it == axes.end() ? 0.0f : it->second;
}

bool Input::hasVirtualAxis(std::string_view name) { return state().virtualAxes.count(name) > 0; }

Vec2 Input::joystick() { return state().joystick; }
void Input::setJoystick(Vec2 v) { state().joystick = Vec2{clampUnit(v.x), clampUnit(v.y)}; }

Vec2 Input::screenSize() { return state().screen; }
Vec2 Input::defaultScreenSize() { return kDefaultScreen; }
void Input::setScreenSize(Vec2 size) { state().screen = size; }

void Input::pushPointerDown(Vec2 p) { push(fingerEvent(0, TouchPhase::Began, p)); }
void Input::pushPointerMove(Vec2 p) { push(fingerEvent(0, TouchPhase::Moved, p)); }
void Input::pushPointerUp() { push(fingerEvent(0, TouchPhase::Ended, Vec2{})); }

void Input::pushTap(Vec2 p) {
    pushPointerDown(p);
    pushPointerUp();
}

void Input::pushSecondaryDown() { push(namedEvent(RawEvent::Kind::SecondaryDown, {})); }
void Input::pushSecondaryUp() { push(namedEvent(RawEvent::Kind::SecondaryUp, {})); }

void Input::pushTouch(int fingerId, TouchPhase phase, Vec2 p) {
    if (phase == TouchPhase::Stationary) return;
    push(fingerEvent(fingerId, phase, p));
}

void Input::pushKeyDown(std::string_view key) {
    push(namedEvent(RawEvent::Kind::KeyDown, canonicalKey(key)));
}
void Input::pushKeyUp(std::string_view key) {
    push(namedEvent(RawEvent::Kind::KeyUp, canonicalKey(key)));
}
void Input::pushKeyTap(std::string_view key) {
    push(namedEvent(RawEvent::Kind::KeyTap, canonicalKey(key)));
}

// A known name is stored in its canonical spelling. An unknown one is stored as given, and axis()
// returns it, because pushed values are looked up before the built-in names.
void Input::pushAxis(std::string_view name, float v) {
    std::string_view known = knownAxis(name);
    push(namedEvent(RawEvent::Kind::Axis, std::string(known.empty() ? name : known), v));
}

void Input::pushScroll(float amount) { push(namedEvent(RawEvent::Kind::Scroll, {}, amount)); }

void Input::pushJoystick(Vec2 v) {
    RawEvent e;
    e.kind = RawEvent::Kind::Joystick;
    e.point = v;
    push(std::move(e));
}

void Input::latch() {
    State& s = state();

    // End last frame's one-frame states.
    s.pointerPressed = false;
    s.pointerReleased = false;
    // The held snapshots must be taken before key lifts and queued events run. Taken later, they
    // would already include this frame's presses, and buttonDown() would never report one.
    s.pointerHeldAtStart = s.pointerHeld;
    s.pointerFrom = s.pointerPosition;
    s.keysDown.clear();
    s.keysUp.clear();
    s.keysHeldAtStart = s.keysHeld;
    s.scroll = 0;

    // These fingers have shown their end for a full frame. Removing them must come before the loop
    // below, which may set a postponed Ended that readers have yet to see.
    std::erase_if(s.fingers, [](const Finger& f) {
        return f.touch.phase == TouchPhase::Ended || f.touch.phase == TouchPhase::Canceled;
    });
    for (Finger& f : s.fingers) {
        if (f.endNextFrame) {
            f.touch.phase = *f.endNextFrame;
            f.endNextFrame.reset();
        } else {
            f.touch.phase = TouchPhase::Stationary;
        }
        f.frameStart = f.touch.position;
    }

    // Keys tapped last frame come up before this frame's own events, so a
    // tap followed by a hold of the same key reads as up, then down.
    std::vector<std::string> lift;
    // Emptied before the events run, because a key tap among them adds to keysToLift for the next
    // latch.
    lift.swap(s.keysToLift);
    for (const std::string& key : lift) keyGoesUp(s, key);

    // Swap the queue out first: nothing applied here pushes, but a swap keeps
    // that true even if it ever does.
    std::vector<RawEvent> events;
    events.swap(s.queue);
    for (const RawEvent& e : events) apply(s, e);

    // deltaPosition is worked out only in these copies, as the distance from frameStart. The
    // rebuild invalidates references handed out by touch() in the previous frame.
    s.touches.clear();
    for (const Finger& f : s.fingers) {
        Touch t = f.touch;
        t.deltaPosition = t.position - f.frameStart;
        s.touches.push_back(t);
    }
}

// The screen is the display's, not the input's: a bot's reset between levels
// must not drop the screen it was asked to play on.
void Input::reset() {
    const Vec2 screen = state().screen;
    state() = State{};
    state().screen = screen;
}

std::string_view Input::knownKey(std::string_view name) { return findName(kKeys, name); }
std::string_view Input::knownAxis(std::string_view name) { return findName(kAxes, name); }

}  // namespace mh
