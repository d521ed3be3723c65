/*
 * Reads a text script of timed input and plays it back. parseTimeline() splits the text into lines
 * and words, checks each time and passes the rest to parseVerb(), whose helpers fill one
 * TimelineEvent. TimelinePlayer keeps the events in time order, and each feedDue() pushes the due
 * ones into Input's queue or hands button and call events back to its caller. Feed before
 * Input::latch() for the events to show in that frame. timelineOffScreen() checks the same events
 * against a screen size without playing them.
 */
#include "engine/input/timeline.h"

#include "engine/math/utf8.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>
#include <utility>

#include "engine/input/input.h"

namespace mh {
namespace {

// An event this close after a frame's time still belongs to that frame.
constexpr double kDueSlack = 1e-6;

// Quoting marks a word as text even when it looks like a number: a quoted time or coordinate is
// refused, and a quoted call argument stays a string.
struct Word {
    std::string text;
    bool quoted = false;
};

// '\r' counts as space, so lines ending in "\r\n" parse like the others. '\n' is absent because
// parseTimeline() has already cut the text there.
bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }

std::string_view trim(std::string_view s) {
    while (!s.empty() && isSpace(s.front())) s.remove_prefix(1);
    while (!s.empty() && isSpace(s.back())) s.remove_suffix(1);
    return s;
}

// Splits a line into words, dropping the comment. Returns an error message,
// or an empty string when the line is well formed.
std::string splitWords(std::string_view line, std::vector<Word>& words) {
    std::size_t i = 0;
    while (i < line.size()) {
        const char c = line[i];
        if (isSpace(c)) {
            ++i;
        } else if (c == '#') {
            break;
        } else if (c == '"') {
            // There are no escapes: the next quote closes the word. A '#' inside quotes is kept as
            // text, and a pair of quotes with nothing between them gives an empty word.
            const std::size_t close = line.find('"', i + 1);
            if (close == std::string_view::npos) return "unterminated quote";
            words.push_back({std::string(line.substr(i + 1, close - i - 1)), true});
            i = close + 1;
            // A quoted word must stand alone: "a"b is an error, while "a" followed directly by a #
            // comment is fine.
            if (i < line.size() && !isSpace(line[i]) && line[i] != '#') {
                return "no space after a closing quote";
            }
        } else {
            const std::size_t start = i;
            // A '#' ends a word even without a space before it, so tap#note reads as the word tap
            // and a comment.
            while (i < line.size() && !isSpace(line[i]) && line[i] != '#') {
                if (line[i] == '"') return "quote inside a word";
                ++i;
            }
            words.push_back({std::string(line.substr(start, i - start)), false});
        }
    }
    return {};
}

// Plain decimals only: [+-] digits [. digits], or [+-] . digits. Anything
// from_chars would take beyond that (exponents, inf, nan, hex) is refused,
// so a script reads the same to a person as to the parser.
bool looksDecimal(std::string_view s) {
    // "5", "-0.5" and ".5" pass; an empty word, "1.", "." and "1e3" do not. The final test refuses
    // anything left over after the digits.
    std::size_t i = 0;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    const auto digits = [&] {
        const std::size_t start = i;
        while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i;
        return i - start;
    };
    const std::size_t whole = digits();
    if (i < s.size() && s[i] == '.') {
        ++i;
        if (digits() == 0) return false;  // "1." reads like a typo
    } else if (whole == 0) {
        return false;
    }
    return i == s.size();
}

enum class NumberResult { Ok, NotDecimal, OutOfRange };

// `out` is written only when the result is Ok. NotDecimal means the word has the wrong shape,
// while OutOfRange means it is a number that could not be converted, and callers report the two
// differently.
NumberResult parseDecimal(const Word& w, double& out) {
    if (w.quoted || !looksDecimal(w.text)) return NumberResult::NotDecimal;
    std::string_view s = w.text;
    // front() has a character to read, since looksDecimal() accepts nothing without a digit.
    if (s.front() == '+') s.remove_prefix(1);  // from_chars takes no plus sign
    double v = 0;
#if defined(__cpp_lib_to_chars)
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    const bool whole = ec == std::errc() && end == s.data() + s.size();
#else
    // A standard library without floating-point from_chars (the web build's):
    // strtod reads the same plain decimals in the "C" locale the game runs in.
    const std::string text(s);
    char* end = nullptr;
    // strtod sets errno on a range error but does not clear it on success, so an older ERANGE
    // would make a good number fail.
    errno = 0;
    v = std::strtod(text.c_str(), &end);
    const bool whole = errno != ERANGE && end == text.c_str() + text.size();
#endif
    // The shape check sets no limit on length, so a number of 400 digits gets this far and is
    // refused here for not fitting a double.
    if (!whole || !std::isfinite(v)) {
        return NumberResult::OutOfRange;
    }
    out = v;
    return NumberResult::Ok;
}

// The whole word has to be an integer that fits 32 bits: "12" and "-3" give a value, while "+3",
// "1.5" and "99999999999" give none.
std::optional<int> parseWholeInt(const Word& w) {
    if (w.quoted || w.text.empty()) return std::nullopt;
    std::int32_t v = 0;
    const char* first = w.text.data();
    const char* last = first + w.text.size();
    const auto [end, ec] = std::from_chars(first, last, v);
    if (ec != std::errc() || end != last) return std::nullopt;
    return v;
}

// Checks the arguments of one line. `verb` and `args` refer to the caller's storage, which must
// outlive the parser; only `error` is owned. The checks return false once they have set `error`,
// so they can be chained with && and the first failure is the one reported.
struct LineParser {
    std::string_view verb;
    const std::vector<Word>& args;  // the words after the verb
    std::string error;

    bool fail(std::string message) {
        error = std::move(message);
        return false;
    }

    // Exactly the named arguments, no more, no fewer.
    bool expect(std::initializer_list<std::string_view> names) {
        if (args.size() < names.size()) {
            std::string missing;
            // Names every argument still to come: "tap" alone gives "tap: missing X Y", and "tap
            // 5" gives "tap: missing Y".
            for (std::size_t i = args.size(); i < names.size(); ++i) {
                if (!missing.empty()) missing += ' ';
                missing += *(names.begin() + i);
            }
            return fail(std::string(verb) + ": missing " + missing);
        }
        if (args.size() > names.size()) {
            return fail(std::string(verb) + ": unexpected '" + args[names.size()].text + "'");
        }
        return true;
    }

    // Reads args[i] without a bounds check, so the caller must have checked the number of
    // arguments first, usually through expect().
    bool number(std::size_t i, std::string_view what, float& out) {
        double v = 0;
        switch (parseDecimal(args[i], v)) {
        case NumberResult::Ok: break;
        case NumberResult::NotDecimal:
            return fail(std::string(verb) + ": " + std::string(what) +
                        " is not a decimal number '" + args[i].text + "'");
        case NumberResult::OutOfRange:
            return fail(std::string(verb) + ": " + std::string(what) + " is out of range '" +
                        args[i].text + "'");
        }
        // A 1 followed by 39 zeros fits a double but not a float. It has to be refused before the
        // cast, whose result would be undefined.
        if (std::fabs(v) > std::numeric_limits<float>::max()) {
            return fail(std::string(verb) + ": " + std::string(what) + " is out of range '" +
                        args[i].text + "'");
        }
        out = static_cast<float>(v);
        return true;
    }

    // The order matters: expect() has to succeed before number() may index the two arguments.
    bool point(Vec2& out) {
        return expect({"X", "Y"}) && number(0, "X", out.x) && number(1, "Y", out.y);
    }

    // Only a quoted "" can produce an empty word, so this is what turns away an empty path or
    // name.
    bool nonEmpty(std::size_t i, std::string_view what) {
        if (!args[i].text.empty()) return true;
        return fail(std::string(verb) + ": empty " + std::string(what));
    }
};

bool parseAxis(LineParser& p, TimelineEvent& e) {
    if (p.args.empty()) return p.fail("axis: missing NAME VALUE");
    if (p.args.size() == 1) return p.fail("axis: missing VALUE");
    // Axis names can hold spaces ("Mouse X"): every word but the last is the name.
    std::string name;
    // For "axis Mouse X 0.5" the words are Mouse, X and 0.5, and the name becomes "Mouse X"
    // without needing quotes.
    for (std::size_t i = 0; i + 1 < p.args.size(); ++i) {
        if (i > 0) name += ' ';
        name += p.args[i].text;
    }
    double ignored = 0;
    if (parseDecimal(p.args.back(), ignored) == NumberResult::NotDecimal &&
        !Input::knownAxis(name + ' ' + p.args.back().text).empty()) {
        return p.fail("axis: missing VALUE");  // "axis Mouse X" with the value forgotten
    }
    if (!p.number(p.args.size() - 1, "VALUE", e.value)) return false;
    const std::string_view known = Input::knownAxis(name);
    if (known.empty()) return p.fail("axis: unknown axis name '" + name + "'");
    // A stick or a key gives -1 to 1; a script that writes 5 tests nothing a
    // player can do (the game's own clamps stay for what it reads elsewhere).
    if (e.value < -1 || e.value > 1) return p.fail("axis: VALUE is outside -1 to 1 '" + p.args.back().text + "'");
    e.name = std::string(known);
    return true;
}

// Counts its arguments itself because the fourth is optional, whereas expect() wants an exact
// number.
bool parseCall(LineParser& p, TimelineEvent& e) {
    static constexpr std::string_view kNames[] = {"OBJECT", "COMPONENT", "METHOD"};
    if (p.args.size() < 3) {
        std::string missing;
        for (std::size_t i = p.args.size(); i < 3; ++i) {
            if (!missing.empty()) missing += ' ';
            missing += kNames[i];
        }
        return p.fail("call: missing " + missing);
    }
    if (p.args.size() > 4) return p.fail("call: unexpected '" + p.args[4].text + "'");
    for (std::size_t i = 0; i < 3; ++i) {
        if (!p.nonEmpty(i, kNames[i])) return false;
    }
    e.object = p.args[0].text;
    e.component = p.args[1].text;
    e.method = p.args[2].text;
    if (p.args.size() == 4) {
        // An unquoted whole number is passed as an int and anything else as text: 7 is an int,
        // while "7" in quotes and 1.5 are strings.
        if (auto n = parseWholeInt(p.args[3])) {
            e.arg = *n;
        } else {
            e.arg = p.args[3].text;
        }
    }
    return true;
}

// The fingers a script can hold at once: 0 (the pointer) to 9.
constexpr int kLastFinger = 9;

// finger N down X Y | finger N move X Y | finger N up
bool parseFinger(LineParser& p, TimelineEvent& e) {
    using K = TimelineEvent::Kind;
    if (p.args.empty()) return p.fail("finger: missing N ACTION");
    const std::optional<int> n = parseWholeInt(p.args[0]);
    if (!n || *n < 0 || *n > kLastFinger)
        return p.fail("finger: N is not a finger from 0 to " + std::to_string(kLastFinger) + " '" + p.args[0].text + "'");
    e.finger = *n;
    if (p.args.size() < 2) return p.fail("finger: missing ACTION (down X Y, move X Y or up)");
    const std::string& action = p.args[1].text;
    // The words after the action get a parser of their own. For "finger 2 down 10" it holds just
    // 10 under the verb "finger down", so the message is "finger down: missing Y".
    const std::vector<Word> rest(p.args.begin() + 2, p.args.end());
    const std::string verb = "finger " + action;
    LineParser sub{verb, rest, {}};
    bool ok = false;
    if (action == "down" || action == "move") {
        e.kind = action == "down" ? K::FingerDown : K::FingerMove;
        ok = sub.point(e.point);
    } else if (action == "up") {
        e.kind = K::FingerUp;
        ok = sub.expect({});
    } else {
        return p.fail("finger: unknown action '" + action + "' (down X Y, move X Y or up)");
    }
    // `sub` refers to locals of this function, so its message is copied to the caller's parser
    // before they go.
    if (!ok) p.error = sub.error;
    return ok;
}

// Sets the event's kind and hands the arguments to the matching check. Verbs must match exactly in
// lower case, unlike key and axis names, which are looked up without regard to case.
bool parseVerb(LineParser& p, TimelineEvent& e) {
    using K = TimelineEvent::Kind;
    const std::string_view v = p.verb;
    if (v == "press") {
        e.kind = K::Press;
        return p.point(e.point);
    }
    if (v == "move") {
        e.kind = K::Move;
        return p.point(e.point);
    }
    if (v == "tap") {
        e.kind = K::Tap;
        return p.point(e.point);
    }
    if (v == "release") {
        e.kind = K::Release;
        return p.expect({});
    }
    if (v == "key") {
        e.kind = K::Key;
        if (!p.expect({"NAME"})) return false;
        const std::string_view known = Input::knownKey(p.args[0].text);
        if (known.empty()) return p.fail("key: unknown key name '" + p.args[0].text + "'");
        // Stores the table's spelling, so "escape" in a script becomes "Escape" in the event.
        e.name = std::string(known);
        return true;
    }
    if (v == "axis") {
        e.kind = K::Axis;
        return parseAxis(p, e);
    }
    if (v == "joystick") {
        e.kind = K::Joystick;
        // No range is checked here, unlike for an axis: Input::setJoystick() clamps when the event
        // is latched, so a 3 acts as 1.
        return p.expect({"H", "V"}) && p.number(0, "H", e.stick.x) && p.number(1, "V", e.stick.y);
    }
    if (v == "button") {
        e.kind = K::Button;
        if (!p.expect({"PATH"}) || !p.nonEmpty(0, "PATH")) return false;
        e.name = p.args[0].text;
        e.object = e.name;
        return true;
    }
    if (v == "call") {
        e.kind = K::Call;
        return parseCall(p, e);
    }
    if (v == "finger") return parseFinger(p, e);
    return p.fail("unknown verb '" + std::string(v) + "'");
}

}  // namespace

TimelineParse parseTimeline(std::string_view text, std::string_view sourceName) {
    TimelineParse result;
    double lastTime = 0;
    // Empty until the first event has been read, which is how the order check knows there is
    // nothing to compare with. A parsed time is never empty text.
    std::string lastTimeText;
    int lineNumber = 0;
    std::size_t pos = 0;
    std::vector<Word> words;

    while (pos < text.size()) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view line = text.substr(pos, end - pos);
        // After a last line without a newline this is one past the end of the text, which stops
        // the loop.
        pos = end + 1;
        // Blank and comment lines count too, so the number in a message matches the one an editor
        // shows.
        ++lineNumber;

        // Drops the events read so far, so a script with any error yields no events rather than
        // its first half.
        const auto fail = [&](const std::string& message) {
            result.events.clear();
            result.error = std::string(sourceName) + ":" + std::to_string(lineNumber) + ": " +
                           message + " (" + std::string(trim(line)) + ")";
            return result;
        };

        if (!isUtf8(line)) return fail("the line is not UTF-8 text");
        words.clear();
        if (std::string message = splitWords(line, words); !message.empty()) return fail(message);
        if (words.empty()) continue;

        TimelineEvent e;
        e.line = lineNumber;
        switch (parseDecimal(words[0], e.time)) {
        case NumberResult::Ok: break;
        case NumberResult::NotDecimal:
            return fail("time is not a decimal number '" + words[0].text + "'");
        case NumberResult::OutOfRange: return fail("time is out of range '" + words[0].text + "'");
        }
        if (e.time < 0) return fail("negative time '" + words[0].text + "'");
        // Equal times are allowed, so a press and a move can share a time and keep their order in
        // the script.
        if (!lastTimeText.empty() && e.time < lastTime) {
            return fail("time goes backwards (" + words[0].text + " after " + lastTimeText + ")");
        }
        if (words.size() < 2) return fail("missing verb after the time");

        const std::vector<Word> args(words.begin() + 2, words.end());
        // The parser refers to words[1].text and `args`, and both stay unchanged until parseVerb()
        // has returned.
        LineParser p{words[1].text, args, {}};
        if (!parseVerb(p, e)) return fail(p.error);

        lastTime = e.time;
        lastTimeText = words[0].text;
        result.events.push_back(std::move(e));
    }
    return result;
}

namespace {

// Finger 0 is the pointer, so its events go the pointer's way (a press there
// is a pointer press); the others are device fingers.
void pushFinger(int finger, TouchPhase phase, Vec2 p) {
    if (finger != 0) {
        Input::pushTouch(finger, phase, p);
    } else if (phase == TouchPhase::Began) {
        Input::pushPointerDown(p);
    } else if (phase == TouchPhase::Moved) {
        Input::pushPointerMove(p);
    } else {
        // The pointer's up takes no position, so `p` is dropped and finger 0 lifts where it last
        // was.
        Input::pushPointerUp();
    }
}

}  // namespace

// The sort has to be stable: events with equal times keep the order they were given in, so a press
// stays ahead of the move or release that shares its time.
TimelinePlayer::TimelinePlayer(std::vector<TimelineEvent> events) : events_(std::move(events)) {
    // Parsed timelines are in order already; events built by hand might not
    // be, and one late event must not hold back the rest.
    std::stable_sort(
        events_.begin(), events_.end(),
        [](const TimelineEvent& a, const TimelineEvent& b) { return a.time < b.time; });
}

// Each event is fed once, since next_ only moves forward. With frames at 0.5 and 1.0, events at
// 0.6 and 0.9 both go in at 1.0. Scene actions are appended, so clearing the list between frames
// is up to the caller.
void TimelinePlayer::feedDue(double frameTime, std::vector<TimelineEvent>& sceneActions) {
    using K = TimelineEvent::Kind;
    // The slack absorbs rounding in a summed frame time: ten steps of 0.1 add up to slightly less
    // than 1.0, and an event at 1.0 is still due on that frame.
    while (next_ < events_.size() && events_[next_].time <= frameTime + kDueSlack) {
        const TimelineEvent& e = events_[next_++];
        switch (e.kind) {
        case K::Press: Input::pushPointerDown(e.point); break;
        case K::Move: Input::pushPointerMove(e.point); break;
        case K::Release: Input::pushPointerUp(); break;
        case K::Tap: Input::pushTap(e.point); break;
        case K::Key: Input::pushKeyTap(e.name); break;
        case K::Axis: Input::pushAxis(e.name, e.value); break;
        case K::Joystick: Input::pushJoystick(e.stick); break;
        case K::FingerDown: pushFinger(e.finger, TouchPhase::Began, e.point); break;
        case K::FingerMove: pushFinger(e.finger, TouchPhase::Moved, e.point); break;
        case K::FingerUp: pushFinger(e.finger, TouchPhase::Ended, Vec2{}); break;
        case K::Button:
        case K::Call: sceneActions.push_back(e); break;
        }
    }
}

bool TimelinePlayer::finished() const { return next_ >= events_.size(); }

// feedDue() stops at the end of the list, so next_ does not pass the size and the unsigned
// subtraction cannot wrap.
std::size_t TimelinePlayer::remaining() const { return events_.size() - next_; }

// Walks the events in the order given and returns a message for the first problem, or an empty
// string when there is none. `held` is a local copy, updated as presses and releases go by.
std::string timelineOffScreen(const std::vector<TimelineEvent>& events, Vec2 screen, bool held,
                              std::string_view sourceName) {
    using K = TimelineEvent::Kind;  // `held`: the pointer (finger 0), as the lines leave it
    for (const TimelineEvent& e : events) {
        const auto where = [&](const std::string& what) {
            return std::string(sourceName) + ":" + std::to_string(e.line) + ": " + what;
        };
        const bool pointed = e.kind == K::Press || e.kind == K::Move || e.kind == K::Tap ||
                             e.kind == K::FingerDown || e.kind == K::FingerMove;
        // The edges count as on screen: with 450 x 800, (450, 800) passes and (451, 10) does not.
        // Because the whole test is negated, a NaN coordinate in an event built by hand is
        // reported as well.
        if (pointed && !(e.point.x >= 0 && e.point.y >= 0 && e.point.x <= screen.x && e.point.y <= screen.y))
        {
            char text[128];
            std::snprintf(text, sizeof text, "(%g, %g) is off the %g x %g screen", e.point.x, e.point.y, screen.x,
                          screen.y);
            return where(text);
        }
        // Tested only together with the finger kinds below; for other kinds the finger number
        // plays no part.
        const bool pointer = e.finger == 0;
        if (e.kind == K::Press || (e.kind == K::FingerDown && pointer)) held = true;
        if (e.kind == K::Release || (e.kind == K::FingerUp && pointer)) {
            if (!held) return where("release: the pointer is not down (no press before it)");
            held = false;
        }
    }
    return {};
}

// Points into events_, so it is valid only as long as the player lives and its list is unchanged;
// null once everything has been fed.
const TimelineEvent* TimelinePlayer::next() const { return finished() ? nullptr : &events_[next_]; }

}  // namespace mh
