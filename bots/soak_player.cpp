/*
 * Turns one seeded random stream into input events for two independent hands, a pointer and a
 * keyboard. On a frame a hand either advances its gesture, counts down its pause or starts
 * something new, and a gesture that holds something ends with the matching release and a freshly
 * drawn pause. Both hands draw from the same generator, and the branches taken depend on the scene
 * and the screen size, so adding, removing or reordering a draw changes everything the seed plays
 * afterwards. The text fields outlive their gestures, which lets a failure message tell what was
 * done last.
 */
#include "bots/soak_player.h"

#include <cmath>
#include <cstdio>
#include <vector>

#include "engine/core/scene.h"
#include "engine/input/input.h"
#include "engine/ui/ui.h"

namespace mh {

namespace {

// The keys some game reads: the named axes (arrows, WASD), Jump and Fire1
// (Space, LeftCtrl), Escape (a car game restarts its level), Tab (the
// followed car), M (mute) and Space (a parked truck's fix key).
constexpr const char* kTapKeys[] = {"Escape", "Tab", "M", "Space", "LeftCtrl", "Left", "Right", "Up", "Down"};
// startKeyGesture compares entries of this table by pointer, which works because both keys of a
// pair come from here and the names are distinct.
constexpr const char* kHoldKeys[] = {"Left", "Right", "Up", "Down", "A", "D", "W", "S", "Space", "LeftCtrl"};

// Takes the table by reference, since passed as a pointer its length would be lost: kTapKeys gives
// 9, kHoldKeys 10.
template <class T>
constexpr int count(const T& table) {
    return static_cast<int>(sizeof table / sizeof table[0]);
}

// Where a finger would land on each button or stick a player can see: the
// rect's centre, when it is on the screen and nothing drawn over it takes
// the press instead.
std::vector<Vec2> visibleTargets(const Scene& scene, bool sticksToo) {
    std::vector<Vec2> points;
    const Vec2 screen = Input::screenSize();
    scene.forEachObject([&](SceneObject& o) {
        if (!o.activeInHierarchy()) return;
        const UiRect* rect = o.getComponent<UiRect>();
        if (!rect) return;
        const Button* button = o.getComponent<Button>();
        const bool pressable = button && button->isActiveAndEnabled() && button->interactable;
        const bool stick = sticksToo && o.getComponent<Joystick>();
        if (!pressable && !stick) return;
        const Vec2 c = rect->rect().center();
        // The far edges are excluded: on a screen 450 wide, x = 450 is already outside.
        if (c.x < 0 || c.y < 0 || c.x >= screen.x || c.y >= screen.y) return;
        // The receiver has to sit on this very object. If another object takes the press, even a
        // child of this one, the point is dropped.
        const Component* top = UiSystem::receiverAt(scene, c);
        if (top && &top->object() == &o) points.push_back(c);
    });
    return points;
}

std::string pointText(Vec2 p) {
    char buf[48];
    std::snprintf(buf, sizeof buf, "(%.0f, %.0f)", p.x, p.y);
    return buf;
}

}  // namespace

SoakPlayer::SoakPlayer(std::uint64_t seed, float frameTime) : rng_(seed), frameTime_(frameTime) {}

// Keeps the top 53 bits of a draw, as many as a double holds exactly, and scales them by 2^-53
// into [0, 1). A draw of 2^63 becomes 2^52, then 0.5, the middle of the range.
double SoakPlayer::uniform(double lo, double hi) {
    return lo + (hi - lo) * static_cast<double>(rng_() >> 11) * 0x1.0p-53;
}

// Gives 0 to n - 1. n must be positive, because the remainder by zero is undefined; callers
// picking from a list check first that it isn't empty.
int SoakPlayer::below(int n) {
    return static_cast<int>(rng_() % static_cast<std::uint64_t>(n));
}

// Rounds to the nearest frame and can return 0, so gestures that need at least one frame add 1
// themselves. At 1/60 s a frame, 0.1 s is 6 frames.
int SoakPlayer::framesFor(double minSeconds, double maxSeconds) {
    return static_cast<int>(std::lround(uniform(minSeconds, maxSeconds) / frameTime_));
}

// A braced list is evaluated left to right, so x takes the first draw and y the second. As
// function arguments the two could be drawn in either order, and a seed would no longer fix the
// point.
Vec2 SoakPlayer::anywhere() {
    const Vec2 s = Input::screenSize();
    return {static_cast<float>(uniform(0, s.x - 1)), static_cast<float>(uniform(0, s.y - 1))};
}

void SoakPlayer::beforeFrame(const Scene& scene) {
    // A frame that ends a gesture does nothing more with the pointer; even with a pause of 0 the
    // next gesture starts one frame later.
    if (touch_ != Touch::Idle)
        stepPointer();
    else if (touchIdle_ > 0)
        --touchIdle_;
    else
        startPointerGesture(scene);
    stepKeys();
}

// A gesture, drawn at random with the weights a phone player would give
// them: mostly buttons, taps and drags, now and then something rarer.
void SoakPlayer::startPointerGesture(const Scene& scene) {
    ++gestures_;
    touchFrame_ = 0;
    // Out of 100: 20 button presses, 25 taps, 17 holds, 25 drags, 5 pinches, 4 scrolls and 4
    // right-button drags.
    const int roll = below(100);
    if (roll < 20) {
        const std::vector<Vec2> buttons = visibleTargets(scene, false);
        if (!buttons.empty()) {
            from_ = buttons[static_cast<std::size_t>(below(static_cast<int>(buttons.size())))];
            touch_ = Touch::Press;
            touchFrames_ = below(6);  // 0: a tap, press and release in one frame
            touchText_ = "press of the button at " + pointText(from_);
        } else {
            // With no button in sight, 0 frames sends this through the tap branch below.
            touchFrames_ = 0;
            from_ = anywhere();
            touchText_ = "tap at " + pointText(from_) + " (no button to press)";
        }
        if (touchFrames_ == 0) {
            // Idle has to be set first: endPointerGesture would otherwise push a second release
            // after the one pushTap already contains.
            touch_ = Touch::Idle;
            Input::pushTap(from_);
            endPointerGesture();
            return;
        }
        Input::pushPointerDown(from_);
        return;
    }
    if (roll < 45) {
        from_ = anywhere();
        touchText_ = "tap at " + pointText(from_);
        Input::pushTap(from_);
        endPointerGesture();
        return;
    }
    if (roll < 62) {
        from_ = anywhere();
        touch_ = Touch::Hold;
        touchFrames_ = framesFor(0.1, 4.0);
        touchText_ = "hold at " + pointText(from_);
        Input::pushPointerDown(from_);
        return;
    }
    if (roll < 87) {
        // A third of the drags start on something that takes them: a stick,
        // or a button the finger then slides off.
        const std::vector<Vec2> targets = below(3) == 0 ? visibleTargets(scene, true) : std::vector<Vec2>{};
        from_ =
            targets.empty() ? anywhere() : targets[static_cast<std::size_t>(below(static_cast<int>(targets.size())))];
        to_ = anywhere();
        // From (100, 100) towards (300, 500), the swipe ends at (150, 200).
        if (below(2) == 0) to_ = from_ + (to_ - from_) * 0.25f;  // a short swipe
        touch_ = Touch::Drag;
        touchFrames_ = 1 + framesFor(0.05, 2.5);
        touchText_ = "drag " + pointText(from_) + " -> " + pointText(to_);
        Input::pushPointerDown(from_);
        return;
    }
    if (roll < 92) {
        from_ = anywhere();
        second_ = anywhere();
        to_ = anywhere();
        touch_ = Touch::Pinch;
        touchFrames_ = 1 + framesFor(0.1, 1.5);
        touchText_ = "two fingers at " + pointText(from_) + " and " + pointText(second_);
        Input::pushPointerDown(from_);
        Input::pushTouch(1, TouchPhase::Began, second_);
        return;
    }
    if (roll < 96) {
        touch_ = Touch::Scroll;
        scroll_ = static_cast<float>(uniform(-3, 3));
        touchFrames_ = 1 + framesFor(0, 0.5);
        touchText_ = "scroll";
        return;
    }
    from_ = anywhere();
    to_ = anywhere();
    touch_ = Touch::Secondary;
    touchFrames_ = 1 + framesFor(0.1, 2.0);
    touchText_ = "right-button drag " + pointText(from_) + " -> " + pointText(to_);
    // The pointer moves first, so that the button goes down at from_ and not where the last
    // gesture left it.
    Input::pushPointerMove(from_);
    Input::pushSecondaryDown();
}

void SoakPlayer::stepPointer() {
    // The release takes the place of the last move: a drag of 4 frames moves to 1/4, 1/2 and 3/4
    // of the way, then lets go. Past this check touchFrames_ is at least 2, so the division below
    // can't be by zero.
    if (++touchFrame_ >= touchFrames_) {
        endPointerGesture();
        return;
    }
    const float t = static_cast<float>(touchFrame_) / static_cast<float>(touchFrames_);
    switch (touch_) {
        case Touch::Drag:
        case Touch::Secondary:
            Input::pushPointerMove(from_ + (to_ - from_) * t);
            break;
        case Touch::Pinch:
            Input::pushPointerMove(from_ + (to_ - from_) * t);
            // The second finger mirrors the first: when one moves 10 to the right, the other moves
            // 10 to the left.
            Input::pushTouch(1, TouchPhase::Moved, second_ + (from_ - to_) * t);
            break;
        case Touch::Scroll:
            Input::pushScroll(scroll_);
            break;
        case Touch::Idle:
        case Touch::Press:
        case Touch::Hold:
            break;
    }
}

// Must undo exactly what the start of the gesture pushed, or a finger or button would stay down
// into the next one. Instant taps come here as Idle, just for the pause.
void SoakPlayer::endPointerGesture() {
    switch (touch_) {
        case Touch::Press:
        case Touch::Hold:
        case Touch::Drag:
            Input::pushPointerUp();
            break;
        case Touch::Pinch:
            Input::pushTouch(1, TouchPhase::Ended, second_ + (from_ - to_));
            Input::pushPointerUp();
            break;
        case Touch::Secondary:
            Input::pushSecondaryUp();
            break;
        case Touch::Idle:
        case Touch::Scroll:
            break;
    }
    touch_ = Touch::Idle;
    // Mostly quick, sometimes a pause to watch what happens.
    touchIdle_ = below(4) == 0 ? framesFor(0.5, 3.0) : framesFor(0, 0.4);
}

void SoakPlayer::startKeyGesture() {
    ++gestures_;
    if (below(5) < 2) {
        const char* key = kTapKeys[below(count(kTapKeys))];
        // A tap leaves heldKeys_ empty, so stepKeys goes straight to counting down the pause.
        Input::pushKeyTap(key);
        keyText_ = std::string("tap of ") + key;
        keyIdle_ = framesFor(0.3, 5.0);
        return;
    }
    heldKeys_[0] = kHoldKeys[below(count(kHoldKeys))];
    heldKeys_[1] = nullptr;
    if (below(3) == 0) {
        const char* other = kHoldKeys[below(count(kHoldKeys))];
        // Drawing the same key twice leaves a single held key, so it isn't pressed or released
        // twice.
        if (other != heldKeys_[0]) heldKeys_[1] = other;
    }
    keyText_ = std::string("holding ") + heldKeys_[0];
    for (const char* key : heldKeys_)
        if (key) Input::pushKeyDown(key);
    if (heldKeys_[1]) keyText_ += std::string(" and ") + heldKeys_[1];
    keyFrames_ = 1 + framesFor(0.1, 4.0);
}

void SoakPlayer::stepKeys() {
    // The first slot alone tells whether a hold is running; the second is filled only beside it.
    if (heldKeys_[0]) {
        if (--keyFrames_ > 0) return;
        for (const char*& key : heldKeys_) {
            if (key) Input::pushKeyUp(key);
            key = nullptr;
        }
        keyIdle_ = framesFor(0.3, 5.0);
        return;
    }
    if (keyIdle_ > 0)
        --keyIdle_;
    else
        startKeyGesture();
}

// Ending a pointer gesture draws its pause, so calling this in the middle of one also moves the
// random stream on. keyIdle_ is 0 during a hold, so after a release here the keyboard hand starts
// anew on its next step.
void SoakPlayer::letGo() {
    if (touch_ != Touch::Idle) endPointerGesture();
    for (const char*& key : heldKeys_) {
        if (key) Input::pushKeyUp(key);
        key = nullptr;
    }
}

std::string SoakPlayer::doing() const {
    const std::string hand = touch_ == Touch::Idle ? "pointer idle, last: " + touchText_ : "pointer: " + touchText_;
    return hand + (heldKeys_[0] ? "; keys: " + keyText_ : "; keys idle, last: " + keyText_);
}

}  // namespace mh
