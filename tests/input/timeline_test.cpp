/*
 * Takes scripted input from text to game state: parseTimeline gives either a list of events or a
 * single error, TimelinePlayer hands out the events due by a given time, and timelineOffScreen
 * checks a parsed list against a screen. Pointer, finger, key and axis events go into the Input
 * queue, while button and call events are appended to the caller's list. A simulated frame is
 * therefore feedDue() and then Input::latch(); the other order would show the events one frame
 * late. Input state is static and there is no fixture, so the tests that use it reset it
 * themselves.
 */
#include "engine/input/timeline.h"

#include <gtest/gtest.h>

#include "engine/input/input.h"

namespace mh {
namespace {

using Kind = TimelineEvent::Kind;

// An error reads as file name, line number, message and the offending line in brackets. The whole
// string is compared, so changing any wording in the parser means changing this table too.
TEST(TimelineParse, BadLinesNameTheLineAndWhatIsWrong) {
    struct Case {
        const char* text;
        const char* error;
    };
    // Numbers are plain decimals: exponents, hex, inf, nan and a trailing dot are refused, and so
    // is a quoted time. Verbs are case sensitive. An axis name may be two words, so "axis Mouse X"
    // is reported as lacking its VALUE and not as having X for a bad number. Times may repeat but
    // not fall, as in 0.5 after 1. When words are missing, the message names those still expected,
    // so "axis" alone asks for NAME VALUE and "axis Vertical" just for VALUE.
    const Case cases[] = {
        {"0 jump 1 2", "t.tl:1: unknown verb 'jump' (0 jump 1 2)"},
        {"0 Press 1 2", "t.tl:1: unknown verb 'Press' (0 Press 1 2)"},
        {"0.5", "t.tl:1: missing verb after the time (0.5)"},
        {"press 1 2", "t.tl:1: time is not a decimal number 'press' (press 1 2)"},
        {"-1 release", "t.tl:1: negative time '-1' (-1 release)"},
        {"inf release", "t.tl:1: time is not a decimal number 'inf' (inf release)"},
        {"nan release", "t.tl:1: time is not a decimal number 'nan' (nan release)"},
        {"1e3 release", "t.tl:1: time is not a decimal number '1e3' (1e3 release)"},
        {"0x10 release", "t.tl:1: time is not a decimal number '0x10' (0x10 release)"},
        {"1. release", "t.tl:1: time is not a decimal number '1.' (1. release)"},
        {"\"1\" release", "t.tl:1: time is not a decimal number '1' (\"1\" release)"},
        {"1 release\n0.5 release", "t.tl:2: time goes backwards (0.5 after 1) (0.5 release)"},
        {"0 press 1", "t.tl:1: press: missing Y (0 press 1)"},
        {"0 tap", "t.tl:1: tap: missing X Y (0 tap)"},
        {"0 move 1 2 3", "t.tl:1: move: unexpected '3' (0 move 1 2 3)"},
        {"0 press x 2", "t.tl:1: press: X is not a decimal number 'x' (0 press x 2)"},
        {"0 press 1 2px", "t.tl:1: press: Y is not a decimal number '2px' (0 press 1 2px)"},
        {"0 press 1e40 2", "t.tl:1: press: X is not a decimal number '1e40' (0 press 1e40 2)"},
        {"0 release now", "t.tl:1: release: unexpected 'now' (0 release now)"},
        {"0 key", "t.tl:1: key: missing NAME (0 key)"},
        {"0 key Esc", "t.tl:1: key: unknown key name 'Esc' (0 key Esc)"},
        {"0 key A B", "t.tl:1: key: unexpected 'B' (0 key A B)"},
        {"0 axis", "t.tl:1: axis: missing NAME VALUE (0 axis)"},
        {"0 axis Vertical", "t.tl:1: axis: missing VALUE (0 axis Vertical)"},
        {"0 axis Mouse X", "t.tl:1: axis: missing VALUE (0 axis Mouse X)"},
        {"0 axis Vertical up",
         "t.tl:1: axis: VALUE is not a decimal number 'up' (0 axis Vertical up)"},
        {"0 axis Sideways 1", "t.tl:1: axis: unknown axis name 'Sideways' (0 axis Sideways 1)"},
        {"0 axis Vertical 5", "t.tl:1: axis: VALUE is outside -1 to 1 '5' (0 axis Vertical 5)"},
        {"0 axis Horizontal -1.5", "t.tl:1: axis: VALUE is outside -1 to 1 '-1.5' (0 axis Horizontal -1.5)"},
        {"0 tap 1 2\n0 key \xff", "t.tl:2: the line is not UTF-8 text (0 key \xff)"},
        {"0 joystick 0.5", "t.tl:1: joystick: missing V (0 joystick 0.5)"},
        {"0 joystick a 1", "t.tl:1: joystick: H is not a decimal number 'a' (0 joystick a 1)"},
        {"0 button", "t.tl:1: button: missing PATH (0 button)"},
        {"0 button A B", "t.tl:1: button: unexpected 'B' (0 button A B)"},
        {"0 button \"\"", "t.tl:1: button: empty PATH (0 button \"\")"},
        {"0 call Menu", "t.tl:1: call: missing COMPONENT METHOD (0 call Menu)"},
        {"0 call A B C 1 2", "t.tl:1: call: unexpected '2' (0 call A B C 1 2)"},
        {"0 call A \"\" C", "t.tl:1: call: empty COMPONENT (0 call A \"\" C)"},
        {"0 finger", "t.tl:1: finger: missing N ACTION (0 finger)"},
        {"0 finger 1", "t.tl:1: finger: missing ACTION (down X Y, move X Y or up) (0 finger 1)"},
        {"0 finger 10 up", "t.tl:1: finger: N is not a finger from 0 to 9 '10' (0 finger 10 up)"},
        {"0 finger -1 up", "t.tl:1: finger: N is not a finger from 0 to 9 '-1' (0 finger -1 up)"},
        {"0 finger 1.5 up", "t.tl:1: finger: N is not a finger from 0 to 9 '1.5' (0 finger 1.5 up)"},
        {"0 finger one up", "t.tl:1: finger: N is not a finger from 0 to 9 'one' (0 finger one up)"},
        {"0 finger 1 lift", "t.tl:1: finger: unknown action 'lift' (down X Y, move X Y or up) (0 finger 1 lift)"},
        {"0 finger 1 down", "t.tl:1: finger down: missing X Y (0 finger 1 down)"},
        {"0 finger 1 down 5", "t.tl:1: finger down: missing Y (0 finger 1 down 5)"},
        {"0 finger 2 move 5 x", "t.tl:1: finger move: Y is not a decimal number 'x' (0 finger 2 move 5 x)"},
        {"0 finger 2 move 5 6 7", "t.tl:1: finger move: unexpected '7' (0 finger 2 move 5 6 7)"},
        {"0 finger 3 up 5 6", "t.tl:1: finger up: unexpected '5' (0 finger 3 up 5 6)"},
        {"0 button \"Canvas/Next", "t.tl:1: unterminated quote (0 button \"Canvas/Next)"},
        {"0 button \"A\"B", "t.tl:1: no space after a closing quote (0 button \"A\"B)"},
        {"0 button A\"B\"", "t.tl:1: quote inside a word (0 button A\"B\")"},
        // The line number counts blank and comment lines; the line text is
        // shown trimmed, comment and all.
        {"# intro\n\n0 release\n  0 jump   # oops\r\n",
         "t.tl:4: unknown verb 'jump' (0 jump   # oops)"},
    };
    for (const Case& c : cases) {
        // The second argument serves as the name in front of each message; the script itself comes
        // from the string.
        const TimelineParse r = parseTimeline(c.text, "t.tl");
        EXPECT_EQ(r.error, c.error) << c.text;
        EXPECT_TRUE(r.events.empty()) << c.text;  // a broken script never half-runs
    }

    // A number too long for a double is refused, not read as infinity.
    const std::string huge = "1" + std::string(400, '0');
    // One followed by 400 zeros is well formed but beyond the largest double, about 1.8e308, so
    // the message is about range and not about the number's form.
    EXPECT_EQ(parseTimeline(huge + " release", "t.tl").error,
              "t.tl:1: time is out of range '" + huge + "' (" + huge + " release)");
    // Coordinates are stored as floats, which end near 3.4e38, so 1e39 written out in digits has
    // to be caught when it is narrowed. The 1e40 in the table above fails earlier, for its
    // exponent.
    const std::string big = "1" + std::string(39, '0');  // fits a double, not a float
    EXPECT_EQ(parseTimeline("0 tap " + big + " 1", "t.tl").error,
              "t.tl:1: tap: X is out of range '" + big + "' (0 tap " + big + " 1)");
}

TEST(TimelineParse, GoodFileKeepsFileOrderAndFields) {
    // Mixes comments, a blank line, a leading tab, CRLF and LF endings, signed numbers and quoted
    // words, so that the accepted syntax is covered by one script.
    const char* text =
        "# a level played by hand\n"
        "\n"
        "0.00 press 640 360        # pointer down\n"
        "0.5 move 700.5 -3\n"
        "0.5 release\n"
        "\t1.20 tap +100 .5\n"
        "1.30 key escape\n"
        "1.40 axis Vertical -1\n"
        "1.45 axis mouse x 0.25\n"
        "1.50 joystick 0.5 -2\n"
        "2.00 button Canvas/Next\n"
        "2.00 button \"Canvas/Next Level #2\"  # quotes keep spaces and #\n"
        "2.10 call LevelController GameManagerGame5Traffic StartGameTraffic\n"
        "2.20 call Menu ButtonManagerMenu LevelStart 5\n"
        "2.20 call Menu ButtonManagerMenu LevelStart -7\n"
        "2.20 call Menu ButtonManagerMenu LevelStart \"5\"\n"
        "2.20 call Menu ButtonManagerMenu LevelStart 2147483648\n"
        "2.20 call Menu ButtonManagerMenu Say \"hello world\"\r\n"
        "3 release\n";
    const TimelineParse r = parseTimeline(text, "good.tl");
    ASSERT_TRUE(r.ok()) << r.error;
    // The script has 19 lines, of which the first is a comment and the second is blank, leaving 17
    // events. Event i therefore comes from line i + 3.
    ASSERT_EQ(r.events.size(), 17u);
    const auto& e = r.events;

    EXPECT_EQ(e[0].kind, Kind::Press);
    EXPECT_EQ(e[0].point, (Vec2{640, 360}));
    EXPECT_EQ(e[0].line, 3);
    EXPECT_EQ(e[1].kind, Kind::Move);
    EXPECT_EQ(e[1].point, (Vec2{700.5f, -3}));
    EXPECT_EQ(e[1].time, 0.5);
    EXPECT_EQ(e[2].kind, Kind::Release);  // same time as the move: file order
    EXPECT_EQ(e[2].time, 0.5);
    EXPECT_EQ(e[3].kind, Kind::Tap);
    // Written as "+100 .5": a plus sign and a missing leading zero are both accepted, though a
    // trailing dot is not.
    EXPECT_EQ(e[3].point, (Vec2{100, 0.5f}));
    EXPECT_EQ(e[4].kind, Kind::Key);
    EXPECT_EQ(e[4].name, "Escape");  // canonical spelling
    EXPECT_EQ(e[5].kind, Kind::Axis);
    EXPECT_EQ(e[5].name, "Vertical");
    EXPECT_EQ(e[5].value, -1.0f);
    // The script says "mouse x" without quotes. The parser has to join the two words into one axis
    // name before it reads 0.25 as the value.
    EXPECT_EQ(e[6].name, "Mouse X");
    EXPECT_EQ(e[6].value, 0.25f);
    EXPECT_EQ(e[7].kind, Kind::Joystick);
    // The -2 is let through here, whereas the axis verb refuses values outside -1 to 1.
    EXPECT_EQ(e[7].stick, (Vec2{0.5f, -2}));  // clamping is Input's job
    EXPECT_EQ(e[8].kind, Kind::Button);
    // A button's path is stored in both name and object, so either field can be used to find it.
    EXPECT_EQ(e[8].name, "Canvas/Next");
    EXPECT_EQ(e[8].object, "Canvas/Next");
    // The # inside the quotes belongs to the path, while the one after the closing quote starts a
    // comment.
    EXPECT_EQ(e[9].name, "Canvas/Next Level #2");
    EXPECT_EQ(e[10].kind, Kind::Call);
    EXPECT_EQ(e[10].object, "LevelController");
    EXPECT_EQ(e[10].component, "GameManagerGame5Traffic");
    EXPECT_EQ(e[10].method, "StartGameTraffic");
    // A call without a fourth word has no argument at all, which is kept apart from having an int
    // or a string.
    EXPECT_FALSE(e[10].arg.has_value());

    using Arg = std::variant<int, std::string>;
    // An unquoted whole number becomes an int if it fits 32 bits. The largest such value is
    // 2147483647, so 2147483648 stays text instead of overflowing or failing, and quotes force
    // text even for 5.
    EXPECT_EQ(e[11].arg, Arg(5));
    EXPECT_EQ(e[12].arg, Arg(-7));
    EXPECT_EQ(e[13].arg, Arg(std::string("5")));           // quoted: a string
    EXPECT_EQ(e[14].arg, Arg(std::string("2147483648")));  // past int32: a string
    EXPECT_EQ(e[15].arg, Arg(std::string("hello world")));
    // 15 + 3 = 18, so the skipped lines were counted. This line also ends in CRLF, and the
    // carriage return must not end up in the argument above.
    EXPECT_EQ(e[15].line, 18);
    EXPECT_EQ(e[16].time, 3.0);
}

TEST(TimelineParse, FingerVerbsNameTheFingerAndWhereItIs) {
    struct Case {
        const char* text;
        Kind kind;
        int finger;
        Vec2 point;
    };
    // Covers both ends of the finger range, 0 and 9. An up takes no coordinates, so its point
    // stays at the default.
    const Case cases[] = {
        {"0 finger 0 down 10 20", Kind::FingerDown, 0, {10, 20}},
        {"0 finger 9 down 1.5 -2", Kind::FingerDown, 9, {1.5f, -2}},
        {"0 finger 1 move 30 40", Kind::FingerMove, 1, {30, 40}},
        {"0 finger 3 up", Kind::FingerUp, 3, {}},
    };
    for (const Case& c : cases) {
        const TimelineParse r = parseTimeline(c.text, "f.tl");
        // The assertions stop the test before events[0] is read from a list that may be empty.
        ASSERT_TRUE(r.ok()) << r.error;
        ASSERT_EQ(r.events.size(), 1u) << c.text;
        EXPECT_EQ(r.events[0].kind, c.kind) << c.text;
        EXPECT_EQ(r.events[0].finger, c.finger) << c.text;
        EXPECT_EQ(r.events[0].point, c.point) << c.text;
    }
}

TEST(TimelinePlayer, FingerZeroIsThePointerAndTheOthersAreTouches) {
    const TimelineParse r = parseTimeline(
        "0 finger 0 down 10 10\n"
        "0 finger 2 down 300 400\n"
        "0 finger 2 move 310 390\n"
        "0 finger 5 up\n"  // never down: nothing
        "0.02 finger 0 move 20 10\n"
        "0.04 finger 2 up\n"
        "0.04 finger 0 up\n",
        "f.tl");
    ASSERT_TRUE(r.ok()) << r.error;
    Input::reset();
    TimelinePlayer player(r.events);
    std::vector<TimelineEvent> actions;
    // One game frame: queue what is due by t, then latch it. All frames share the actions list, so
    // the check at the end covers the whole run.
    const auto frame = [&](double t) {
        player.feedDue(t, actions);
        Input::latch();
    };

    // Finger 2 lands and moves within this frame, so it is still Began, at its moved position,
    // with the landing point kept apart. Finger 5's up adds no entry, which leaves two touches.
    frame(0);
    EXPECT_TRUE(Input::pointerPressed());
    ASSERT_EQ(Input::touchCount(), 2);
    // Index 1 is the second touch in the list; its finger id is 2, as written in the script.
    EXPECT_EQ(Input::touch(1).fingerId, 2);
    EXPECT_EQ(Input::touch(1).phase, TouchPhase::Began);
    EXPECT_EQ(Input::touch(1).position, (Vec2{310, 390}));
    EXPECT_EQ(Input::touch(1).pressPosition, (Vec2{300, 400}));
    EXPECT_EQ(Input::pointerPosition(), (Vec2{10, 10}));

    // Finger 0 moves from x = 10 to x = 20, which is the pointer delta of 10. Finger 2 had no
    // event in this frame and must not pick up that movement.
    frame(0.02);
    EXPECT_EQ(Input::pointerDelta(), (Vec2{10, 0}));
    EXPECT_EQ(Input::touch(1).phase, TouchPhase::Stationary);

    frame(0.04);
    EXPECT_TRUE(Input::pointerReleased());
    EXPECT_EQ(Input::touch(1).phase, TouchPhase::Ended);
    // Nothing is due any more, but this extra latch is needed to drop the two touches that ended
    // in the frame before.
    frame(0.06);
    EXPECT_EQ(Input::touchCount(), 0);
    // Finger events go to Input, even the ignored one, so none may turn up among the actions.
    EXPECT_TRUE(actions.empty());
    Input::reset();
}

TEST(TimelineParse, EmptyAndCommentOnlyTextsHaveNoEvents) {
    // A script with nothing to do is valid. It has no events, as a broken script has, so ok() is
    // what tells the two apart.
    for (const char* text : {"", "\n\n", "# nothing\n   # still nothing", " \t\r\n"}) {
        const TimelineParse r = parseTimeline(text, "x");
        EXPECT_TRUE(r.ok()) << r.error;
        EXPECT_TRUE(r.events.empty());
    }
}

TEST(TimelinePlayer, HandsOutEventsDueByEachFrame) {
    const TimelineParse r = parseTimeline(
        "0 press 10 10\n"
        "0 button Canvas/Start\n"
        "0.5 move 20 10\n"
        "1.0 release\n"
        "1.0 call Menu Buttons Next 3\n",
        "p.tl");
    ASSERT_TRUE(r.ok()) << r.error;
    Input::reset();
    TimelinePlayer player(r.events);
    std::vector<TimelineEvent> actions;

    // Frame times summed the way a fixed-step loop sums them: thirty steps
    // of 1/60 come to a hair under 0.5, and the move at 0.5 must still land
    // in frame 30, not slip to 31.
    double t = 0;
    // -1 stands for not seen. A frame number is stored each time the edge shows, so a repeated
    // edge would overwrite it with a later frame and fail the check.
    int releasedAt = -1, movedAt = -1;
    // Runs ten frames past the release expected at frame 60, so that an event which slips is still
    // seen and reported with its actual frame.
    for (int frame = 0; frame <= 70; ++frame) {
        player.feedDue(t, actions);
        Input::latch();
        if (frame == 0) {
            EXPECT_TRUE(Input::pointerPressed());
            ASSERT_EQ(actions.size(), 1u);
            EXPECT_EQ(actions[0].object, "Canvas/Start");
        }
        // The press at frame 0 has no delta, since a landing finger starts at rest. The move from
        // x = 10 to x = 20 is therefore the one thing that can set this.
        if (Input::pointerDelta() != Vec2{0, 0}) movedAt = frame;
        if (Input::pointerReleased()) releasedAt = frame;
        // Added after the frame has run, so frame 0 sees exactly 0 and frame n sees about n / 60.
        t += 1.0 / 60.0;
    }
    EXPECT_EQ(movedAt, 30);
    EXPECT_EQ(releasedAt, 60);
    // Three of the five events were pointer input, which leaves the button from frame 0 and the
    // call from frame 60, in that order.
    ASSERT_EQ(actions.size(), 2u);  // appended, input events never among them
    EXPECT_EQ(actions[1].method, "Next");
    EXPECT_TRUE(player.finished());
    Input::reset();
}

// The script has no line that lets the key go. The key verb acts as a tap, so the release comes
// from the second latch alone.
TEST(TimelinePlayer, KeyFromTheTimelineIsUpTheNextFrame) {
    const TimelineParse r = parseTimeline("0 key Space\n0 axis Horizontal 0.5\n", "k.tl");
    ASSERT_TRUE(r.ok()) << r.error;
    Input::reset();
    TimelinePlayer player(r.events);
    std::vector<TimelineEvent> actions;

    player.feedDue(0, actions);
    Input::latch();
    EXPECT_TRUE(Input::keyDown("Space"));
    EXPECT_EQ(Input::axis("Horizontal"), 0.5f);

    player.feedDue(1.0 / 60, actions);
    Input::latch();
    EXPECT_TRUE(Input::keyUp("Space"));
    // The axis was fed once in the first frame and holds its value, while the key fed beside it
    // has already gone up.
    EXPECT_EQ(Input::axis("Horizontal"), 0.5f);
    EXPECT_TRUE(actions.empty());
    Input::reset();
}

TEST(TimelinePlayer, EventsBuiltOutOfOrderStillPlayInTimeOrder) {
    // Events built by hand skip the parser and its check for times that go backwards, so putting
    // them in order falls to the player.
    std::vector<TimelineEvent> events(3);
    events[0].time = 2;
    events[0].kind = Kind::Button;
    events[0].object = "late";
    events[1].time = 1;
    events[1].kind = Kind::Button;
    events[1].object = "early";
    events[2].time = 1;
    events[2].kind = Kind::Button;
    events[2].object = "early too";
    TimelinePlayer player(std::move(events));
    std::vector<TimelineEvent> actions;

    // An event is due when its time equals the frame time, so both events at 1 come out. They keep
    // the order they were given in, "early" before "early too", because sorting must not swap
    // equal times.
    player.feedDue(1, actions);
    ASSERT_EQ(actions.size(), 2u);
    EXPECT_EQ(actions[0].object, "early");
    EXPECT_EQ(actions[1].object, "early too");
    EXPECT_FALSE(player.finished());
    // The event at time 2 is still waiting, which is why the player does not count as finished
    // yet.
    EXPECT_EQ(player.remaining(), 1u);
}

// What no player could do on the run's screen is refused before it runs:
// a point off the screen, a release with the pointer up.
TEST(TimelineTest, WhatNoPlayerCouldDoOnTheScreenIsRefused) {
    const Vec2 screen{450, 800};
    // The held flag says whether the pointer is already down when the script starts. With it set,
    // a release on the first line is accepted.
    struct Case {
        const char* text;
        bool held;
        const char* error;
    } cases[] = {
        {"0 tap 450 800\n0 press 0 0\n0 release\n", false, ""},
        {"0 tap 451 10\n", false, "t.tl:1: (451, 10) is off the 450 x 800 screen"},
        {"0 press 10 10\n1 move 10 -3\n", false, "t.tl:2: (10, -3) is off the 450 x 800 screen"},
        {"0 finger 3 down 900 10\n", false, "t.tl:1: (900, 10) is off the 450 x 800 screen"},
        {"0 release\n", false, "t.tl:1: release: the pointer is not down (no press before it)"},
        {"0 press 1 1\n1 release\n2 finger 0 up\n", false, "t.tl:3: release: the pointer is not down (no press before it)"},
        {"0 release\n", true, ""},
        {"0 finger 2 up\n", false, ""},
    };
    // The edges belong to the screen, so (450, 800) and (0, 0) pass while x = 451 fails. Finger 0
    // shares the pointer's state, so its up after a release is refused in the words used for
    // release. An up for finger 2 passes without a down, just as the player ignores one.
    for (const Case& c : cases) {
        const TimelineParse p = parseTimeline(c.text, "t.tl");
        // The scripts have to parse, so that an error found below comes from the screen check and
        // not from the syntax.
        ASSERT_TRUE(p.ok()) << p.error;
        EXPECT_EQ(timelineOffScreen(p.events, screen, c.held, "t.tl"), c.error) << c.text;
    }
}

}  // namespace
}  // namespace mh
