// The on-screen stick: a drag inside it steers, a release centres it, and a
// scripted run's `joystick` values take over.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/pointer_hooks.h"
#include "engine/input/input.h"
#include "tests/ui/ui_fixture.h"

namespace mh {
namespace {

class JoystickTest : public test::UiSceneTest {
protected:
    // A stick 200 units wide, 200 units in from the left and 100 up from the
    // bottom, reaching 50 units. Two pixels a unit: its centre is the screen
    // pixel (400, 520) and full deflection is 100 pixels away.
    Joystick* loadStick(const std::string& mode = "Fixed") {
        // EXPECT rather than ASSERT, because ASSERT returns without a value and this function
        // returns a pointer. A failed load shows up as null from the lookup below.
        EXPECT_TRUE(load(test::canvas(R"({"name": "Stick", "tag": "Joystick", "components": [
            {"type": "UiRect", "fields": {"anchorMin": [0, 0], "anchorMax": [0, 0], "position": [200, 100], "size": [200, 200]}},
            {"type": "Joystick", "fields": {"radius": 50, "mode": ")" +
                                      mode + R"("}}]})")));
        SceneObject* o = findByTag("Joystick");
        return o ? o->getComponent<Joystick>() : nullptr;
    }
    // Like moveTo and release, queues one input and runs one frame, so the stick can be read
    // straight after the call.
    void press(Vec2 p) {
        Input::pushPointerDown(p);
        h.step();
    }
    void moveTo(Vec2 p) {
        Input::pushPointerMove(p);
        h.step();
    }
    void release() {
        Input::pushPointerUp();
        h.step();
    }
};

void expectStick(const Joystick* j, float x, float y, const char* what) {
    EXPECT_NEAR(j->horizontal(), x, 1e-4f) << what;
    EXPECT_NEAR(j->vertical(), y, 1e-4f) << what;
    // Compared exactly, since direction must be the same two numbers as the separate axes.
    EXPECT_EQ(j->direction(), (Vec2{j->horizontal(), j->vertical()})) << what;
}

TEST_F(JoystickTest, ADragGivesItsOffsetOverTheRadiusWithinTheUnitCircle) {
    Joystick* j = loadStick();
    ASSERT_NE(j, nullptr);
    press({400, 520});
    EXPECT_TRUE(j->dragging());
    expectStick(j, 0, 0, "pressed at the centre");
    moveTo({450, 520});
    expectStick(j, 0.5f, 0, "half right");
    // 75 pixels up out of 100 gives 0.75; the sign flips because screen y grows downwards.
    moveTo({400, 445});
    expectStick(j, 0, 0.75f, "towards the top of the screen is up");
    // 200 pixels right and down is (2, -2) before clamping. Scaling to length 1 keeps the angle
    // and gives about (0.707, -0.707).
    moveTo({600, 720});
    expectStick(j, std::sqrt(0.5f), -std::sqrt(0.5f), "far down-right, clamped to the circle");
    // The rect starts at x = 200, so the finger has left it, yet a drag that began inside goes on
    // steering.
    moveTo({0, 520});
    expectStick(j, -1, 0, "outside the rect still steers");
    release();
    EXPECT_FALSE(j->dragging());
    expectStick(j, 0, 0, "released");
}

TEST_F(JoystickTest, AFixedStickMeasuresFromItsCentreAFloatingOneFromTheTouch) {
    Joystick* j = loadStick();
    // 30 pixels right of the centre and 40 below it, over 100 pixels, give (0.3, -0.4).
    press({430, 560});
    expectStick(j, 0.3f, -0.4f, "fixed: off-centre press deflects at once");
    release();
    // The reload replaces the stick, so the pointer has to be fetched again.
    j = loadStick("Floating");
    press({430, 560});
    expectStick(j, 0, 0, "floating: the touch is the centre");
    moveTo({480, 560});
    expectStick(j, 0.5f, 0, "floating: half right of the touch");
}

TEST_F(JoystickTest, APressOutsideTheStickDoesNotMoveIt) {
    Joystick* j = loadStick();
    // x = 900 is well outside the stick's 200..600, and the later move must not start a drag
    // either.
    press({900, 520});
    moveTo({950, 520});
    EXPECT_FALSE(j->dragging());
    expectStick(j, 0, 0, "pressed elsewhere");
    EXPECT_TRUE(PointerHooks::uiTakesPointer()({400, 520})) << "the stick keeps presses from the world";
}

TEST_F(JoystickTest, TheTimelinesValuesOverrideTheFingerUntilCentred) {
    Joystick* j = loadStick();
    press({450, 520});
    std::string error;
    // Times are game time. After the press's frame, 0.2 s more ends between the two events and
    // another 0.2 s ends after the centring one.
    ASSERT_TRUE(h.setTimeline("0.1 joystick 0.3 -0.6\n0.3 joystick 0 0\n", "test", error)) << error;
    h.runFor(0.2);
    expectStick(j, 0.3f, -0.6f, "scripted values win over the drag");
    h.runFor(0.2);
    // The finger has been held at 50 pixels right throughout, so its 0.5 returns without a new
    // press.
    expectStick(j, 0.5f, 0, "centred script: the finger again");
}

}  // namespace
}  // namespace mh
