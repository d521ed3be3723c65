#pragma once
// The input timeline: a scripted player for headless runs, tests and bots.
//
// One event a line, `TIME verb args...`, times in game seconds:
//
//   0.00 press 640 360        # pointer down at screen pixel (x, y), origin top-left
//   0.50 move 700 360         # pointer moves (while held, it drags)
//   1.00 release
//   1.20 tap 100 200          # press and release in one frame
//   1.30 key Escape           # key goes down this frame, up the next
//   1.40 axis Vertical 1      # a named axis holds this value until set again
//   1.45 axis Mouse X 0.5     # axis names may have spaces: the value is the last word
//   1.50 joystick 0.5 -1      # the on-screen joystick (clamped to [-1, 1] when applied)
//   2.00 button Canvas/Next   # a click on the Button of that object
//   2.10 call LevelController GameManagerGame5Traffic StartGameTraffic
//   2.20 call Menu ButtonManagerMenu LevelStart 5
//   3.00 finger 1 down 400 600  # a second finger lands (N = 0..9)
//   3.10 finger 1 move 420 580  # and moves
//   3.20 finger 1 up            # and lifts
//
// - Finger 0 is the pointer: `finger 0 down/move/up` are exactly press,
//   move and release. For fingers 1..9, a move or an up of a finger that is
//   not down does nothing and a down of one already down moves it, as
//   Input::pushTouch takes them (so a script may lift every finger it might
//   hold); N outside 0..9 is an error.
// - `#` starts a comment, except inside a double-quoted word; blank lines
//   are fine. Any word may be double-quoted to hold spaces ("Level 1"); a
//   quoted word has no escapes and ends at the next double quote.
// - Numbers are plain decimals: an optional sign, digits, an optional
//   fraction (no exponents, no inf or nan). Times are not negative and never
//   go backwards; events at the same time keep file order.
// - `key` takes a key name Input knows, `axis` an axis name Input knows
//   (any case; stored in the canonical spelling), so a typo is an error
//   rather than a key nothing reads.
// - `call`'s optional argument is an int when the bare word is a whole
//   32-bit integer ("5", "-3"), otherwise a string; a quoted word is always
//   a string ("\"5\"" is the text 5).
// - An axis value is from -1 to 1, as a stick or a key gives it.
// The first bad line stops the parse: the result has that error and no
// events, so a broken script never half-runs.
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/math/math.h"

namespace mh {

struct TimelineEvent {
    enum class Kind { Press, Move, Release, Tap, Key, Axis, Joystick, Button, Call, FingerDown, FingerMove, FingerUp };

    double time = 0;
    Kind kind = Kind::Press;
    Vec2 point;        // Press, Move, Tap, FingerDown, FingerMove: screen pixels
    int finger = 0;    // FingerDown, FingerMove, FingerUp: 0 (the pointer) to 9
    // Key: key name; Axis: axis name; Button: the path of the object whose
    // Button is clicked (also in `object`, where a Call keeps its object).
    std::string name;
    float value = 0;  // Axis
    Vec2 stick;       // Joystick: horizontal, vertical (as written, not clamped)
    // Call: the object's path, the component type and the method name.
    std::string object, component, method;
    std::optional<std::variant<int, std::string>> arg;  // Call
    int line = 0;  // 1-based line in the source
};

struct TimelineParse {
    std::vector<TimelineEvent> events;
    // "FILE:LINE: what is wrong (the line text)"; empty when the text is good.
    std::string error;
    bool ok() const { return error.empty(); }
};

// Never crashes, whatever the bytes; bad input is an error value.
TimelineParse parseTimeline(std::string_view text, std::string_view sourceName);

// What a player could not do on a `screen` of that size: a point off the
// screen, a release (or finger 0 up) with no press before it (`held`: the
// pointer is down when the timeline starts). Empty, or "FILE:LINE: what is
// wrong" for the first such event.
std::string timelineOffScreen(const std::vector<TimelineEvent>& events, Vec2 screen, bool held,
                              std::string_view sourceName);

// Hands out the events due by a frame's time, in file order. Call feedDue
// once a frame, before Input::latch(): input events are pushed into Input
// and so land in that frame's latch; Button and Call events are appended to
// `sceneActions` for the harness to run in the same frame.
class TimelinePlayer {
public:
    explicit TimelinePlayer(std::vector<TimelineEvent> events);

    // An event is due in the first frame whose time reaches its time. A
    // microsecond of slack absorbs the rounding of summed frame times, so an
    // event at 1.0 lands in frame 60 at 1/60 s a frame, not frame 61.
    void feedDue(double frameTime, std::vector<TimelineEvent>& sceneActions);
    bool finished() const;
    std::size_t remaining() const;
    const TimelineEvent* next() const;  // the first event not yet due, or null

private:
    std::vector<TimelineEvent> events_;
    std::size_t next_ = 0;
};

}  // namespace mh
