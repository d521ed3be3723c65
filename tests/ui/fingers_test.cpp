// Every finger its own control: two buttons held by two fingers, a stick
// held by one finger while another taps, and a press that moves far in its
// own frame still taking what it landed on.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/input/input.h"
#include "tests/ui/ui_fixture.h"

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace mh {
namespace {

using test::canvas;
using test::menu;
using test::uiObject;

// Two pixels a canvas unit. "A" and "B" are 200 x 100 pixels centred on
// (340, 160) and (940, 160); the stick is centred on (400, 520), its rect
// 400 pixels square, full deflection 100 pixels away.
constexpr Vec2 kA{340, 160}, kB{940, 160}, kStick{400, 520}, kNothing{1100, 600};

std::string buttonObject(const std::string& name, const std::string& position, const std::string& level) {
    return uiObject(name, position, "[100, 50]",
                    R"({"type": "Button", "fields": {"onClick": [)" + test::bind("Level", level) + "]}}");
}

std::string controls() {
    const std::string stick = R"({"name": "Stick", "components": [
        {"type": "UiRect", "fields": {"anchorMin": [0, 0], "anchorMax": [0, 0], "position": [200, 100], "size": [200, 200]}},
        {"type": "Joystick", "fields": {"radius": 50}}]})";
    return canvas(buttonObject("A", "[-150, 100]", "1") + ", " + buttonObject("B", "[150, 100]", "2") + ", " + stick) +
           ", " + menu();
}

std::string at(Vec2 p) {
    return std::to_string(p.x) + " " + std::to_string(p.y);
}

class FingersTest : public test::UiSceneTest {
protected:
    void SetUp() override {
        UiSceneTest::SetUp();
        ASSERT_TRUE(load(controls()));
    }
    // Plays these lines in the next frame and one more, so a lift is seen.
    void now(const std::string& lines) { play(lines, 2.0 / 60); }
    bool pressed(const char* path) { return get<Button>(std::string("Canvas/") + path)->pressed(); }
    Joystick* stick() { return get<Joystick>("Canvas/Stick"); }
};

TEST_F(FingersTest, TwoFingersHoldTwoButtonsAndEachClicksWhenItsOwnFingerLifts) {
    now("0 finger 0 down " + at(kA) + "\n0 finger 1 down " + at(kB) + "\n");
    EXPECT_TRUE(pressed("A"));
    EXPECT_TRUE(pressed("B"));
    EXPECT_THAT(calls(), IsEmpty());

    now("0 finger 1 up\n");
    EXPECT_THAT(calls(), ElementsAre("Level 2"));
    EXPECT_TRUE(pressed("A")) << "the other finger still holds A";
    EXPECT_FALSE(pressed("B"));

    now("0 finger 0 up\n");
    EXPECT_THAT(calls(), ElementsAre("Level 2", "Level 1"));
    EXPECT_FALSE(pressed("A"));
}

TEST_F(FingersTest, AFingerSlidingOffItsButtonLetsGoOfThatOneOnly) {
    now("0 finger 1 down " + at(kA) + "\n0 finger 2 down " + at(kB) + "\n");
    now("0 finger 2 move " + at(kNothing) + "\n");
    EXPECT_TRUE(pressed("A"));
    EXPECT_FALSE(pressed("B")) << "the pressed look follows its own finger";
    now("0 finger 2 move " + at(kA) + "\n");
    EXPECT_FALSE(pressed("B")) << "a finger over another button does not press it";
    now("0 finger 2 up\n");
    EXPECT_THAT(calls(), IsEmpty()) << "lifted over A, which it never pressed";
    EXPECT_TRUE(pressed("A"));
    now("0 finger 1 up\n");
    EXPECT_THAT(calls(), ElementsAre("Level 1"));
}

TEST_F(FingersTest, TheStickFollowsItsFingerWhileOtherFingersTapAndDrag) {
    now("0 finger 1 down " + at(kStick) + "\n0 finger 1 move " + at(kStick + Vec2{50, 0}) + "\n");
    ASSERT_TRUE(stick()->dragging());
    EXPECT_FLOAT_EQ(stick()->horizontal(), 0.5f);

    now("0 tap " + at(kA) + "\n");
    EXPECT_THAT(calls(), ElementsAre("Level 1")) << "the pointer taps a button beside the held stick";
    now("0 press " + at(kNothing) + "\n0.01 move " + at(kNothing + Vec2{-300, 0}) + "\n0.02 release\n");
    // A third finger lands on the held stick: it swallows the touch and stays with its own finger.
    now("0 finger 2 down " + at(kStick) + "\n0.01 finger 2 move " + at(kStick + Vec2{0, -100}) + "\n");
    EXPECT_FLOAT_EQ(stick()->horizontal(), 0.5f);
    EXPECT_FLOAT_EQ(stick()->vertical(), 0);
    now("0 finger 2 up\n");
    EXPECT_TRUE(stick()->dragging());

    now("0 finger 1 move " + at(kStick + Vec2{0, -100}) + "\n");
    EXPECT_FLOAT_EQ(stick()->vertical(), 1);
    now("0 finger 1 up\n");
    EXPECT_FALSE(stick()->dragging());
    EXPECT_EQ(stick()->direction(), Vec2::zero());
    EXPECT_THAT(calls(), ElementsAre("Level 1"));
}

TEST_F(FingersTest, AFingerTheSystemCancelsLetsGoWithoutAClick) {
    now("0 finger 1 down " + at(kB) + "\n");
    Input::pushTouch(1, TouchPhase::Canceled, kB);
    h.step(2);
    EXPECT_FALSE(pressed("B"));
    EXPECT_THAT(calls(), IsEmpty());
}

TEST_F(FingersTest, APressAndALargeMoveInOneFrameTakeWhatIsUnderThePress) {
    struct Case {
        const char* what;
        std::string lines;  // all in the first frame
        bool stickHeld;
        float horizontal;
    };
    const Vec2 kPastStick = kStick + Vec2{300, 0};
    const Case cases[] = {
        {"the pointer on the stick, moved past its right edge",
         "0 press " + at(kStick) + "\n0 move " + at(kPastStick) + "\n", true, 1},
        {"finger 1 on the stick, moved past its right edge",
         "0 finger 1 down " + at(kStick) + "\n0 finger 1 move " + at(kPastStick) + "\n", true, 1},
        {"the pointer on nothing, moved onto the stick", "0 press " + at(kNothing) + "\n0 move " + at(kStick) + "\n",
         false, 0},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(load(controls()));
        play(c.lines, 1.0 / 60);
        EXPECT_EQ(stick()->dragging(), c.stickHeld) << c.what;
        EXPECT_FLOAT_EQ(stick()->horizontal(), c.horizontal) << c.what;
        // Lift what this case put down (a release with no press is refused).
        now(c.lines.find("press") != std::string::npos ? "0 release\n" : "0 finger 1 up\n");
    }

    // A button pressed on the way past still belongs to that finger: back
    // over it and lifted, it clicks.
    ASSERT_TRUE(load(controls()));
    play("0 press " + at(kA) + "\n0 move " + at(kNothing) + "\n", 1.0 / 60);
    EXPECT_FALSE(pressed("A")) << "the finger is off it already";
    now("0 move " + at(kA) + "\n");
    EXPECT_TRUE(pressed("A"));
    now("0 release\n");
    EXPECT_THAT(calls(), ElementsAre("Level 1"));
}

}  // namespace
}  // namespace mh
