/*
 * Plays timed pointer scripts against flat cards and solid shapes and checks which objects hear
 * the press, drag, release and click, and in what order. Each test loads a scene, attaches its
 * logs before any input runs, then lets play() set the script and step the frames. With kCamera a
 * world x lies at pixel 640 + 72 * x, so a card at x -3 is pressed at 424 and one at x 3 at 856.
 */
#include "engine/core/pointer_hooks.h"
#include "tests/physics/physics_fixture.h"

namespace mh::test {
namespace {

// An orthographic camera 10 units in front of the x-y plane: 72 pixels a
// unit, the screen's centre (640, 360) on the world origin.
const std::string kCamera = R"({"name": "Camera", "tag": "MainCamera", "position": [0, 0, -10],
    "components": [{"type": "Camera", "fields": {"orthographic": true, "orthographicSize": 5}}]})";

// Makes a 2 by 2 card centred on x and y 0. The camera looks along +z from z -10, so the card with
// the smaller z is in front.
std::string card(const std::string& name, float z, bool enabled = true, float x = 0) {
    return R"({"name": ")" + name + R"(", "position": [)" + std::to_string(x) + ", 0, " + std::to_string(z) +
           R"(], "components": [{"type": "BoxCollider2D", "enabled": )" + (enabled ? "true" : "false") +
           R"(, "fields": {"offset": [0, 0], "size": [2, 2]}}]})";
}

class PickingTest : public PhysicsSceneTest {
protected:
    void TearDown() override {
        // The hook is reached through a static call and would outlast the test that set it, taking
        // presses from the tests that follow.
        PointerHooks::uiTakesPointer() = nullptr;
        PhysicsSceneTest::TearDown();
    }
    void play(const std::string& timeline, int frames) {
        std::string error;
        // A script that fails to parse ends play() only, before any frame is stepped; the calling
        // test carries on and its own checks fail too.
        ASSERT_TRUE(h.setTimeline(timeline, "test", error)) << error;
        h.step(frames);
    }
};

// Off is nearest to the camera at z 0 but disabled, so it must not shield Front. Pixel 1000 is 5
// units right of the centre, clear of the cards, hence an up without a click.
TEST_F(PickingTest, PressDragAndReleaseReachTheTopmostCollider) {
    ASSERT_TRUE(load(kCamera + "," + card("Back", 2) + "," + card("Front", 1) + "," + card("Off", 0, false)));
    EventLog* back = log("Back");
    EventLog* front = log("Front");
    EventLog* off = log("Off");
    // Press, three frames held while moving off the cards, then release there.
    play("0.02 press 640 360\n0.06 move 1000 360\n0.10 release\n", 8);
    EXPECT_EQ(front->events, (std::vector<std::string>{"down", "drag", "drag", "drag", "up"}));
    EXPECT_TRUE(back->events.empty());
    EXPECT_TRUE(off->events.empty());
}

TEST_F(PickingTest, ReleaseGoesToThePressedColliderWhereverThePointerIs) {
    ASSERT_TRUE(load(kCamera + "," + card("Left", 0, true, -3) + "," + card("Right", 0, true, 3)));
    EventLog* left = log("Left");
    EventLog* right = log("Right");
    play("0.02 press 424 360\n0.04 move 856 360\n0.06 release\n", 5);
    EXPECT_EQ(left->events, (std::vector<std::string>{"down", "drag", "up"}));  // no click: released elsewhere
    EXPECT_TRUE(right->events.empty());
}

TEST_F(PickingTest, APressThatMovesFarInItsOwnFrameGoesToWhatItLandedOn) {
    ASSERT_TRUE(load(kCamera + "," + card("Left", 0, true, -3) + "," + card("Right", 0, true, 3)));
    EventLog* left = log("Left");
    EventLog* right = log("Right");
    // Press and move share the time 0.02 and so fall in one frame. The pick has to use the place
    // of the press, 424, and not where the pointer stands at the end of the frame, 856.
    play("0.02 press 424 360\n0.02 move 856 360\n0.04 release\n", 4);
    EXPECT_EQ(left->events, (std::vector<std::string>{"down", "drag", "up"}));  // moved on at once: a drag too
    EXPECT_TRUE(right->events.empty());
}

TEST_F(PickingTest, LevelCollidersGoToTheLastInSceneOrder) {
    ASSERT_TRUE(load(kCamera + "," + card("First", 0) + "," + card("Second", 0)));
    EventLog* first = log("First");
    EventLog* second = log("Second");
    // Both cards lie at z 0, so depth cannot decide. The tap does not move the pointer, so no drag
    // is heard.
    play("0.02 tap 640 360\n", 3);
    EXPECT_TRUE(first->events.empty());
    EXPECT_EQ(second->events, (std::vector<std::string>{"down", "up", "click"}));
}

// The coin's centre is at pixel 640 + 2 * 72 = 784 and its scaled radius is 0.5 * 2 = 1 unit, or
// 72 pixels. The tap at 849 is 65 pixels away and hits; the one at 863 is 79 away and misses.
TEST_F(PickingTest, CircleCollidersPickWithinTheirRadius) {
    ASSERT_TRUE(load(kCamera + R"(, {"name": "Coin", "position": [2, 0, 0], "scale": [2, 2, 1],
        "components": [{"type": "CircleCollider2D", "fields": {"radius": 0.5}}]})"));
    EventLog* coin = log("Coin");
    // 0.9 units right of its centre is inside (the scale doubles the radius); 1.1 is not.
    play("0.02 tap 849 360\n0.06 tap 863 360\n", 5);
    EXPECT_EQ(coin->events, (std::vector<std::string>{"down", "up", "click"}));
}

TEST_F(PickingTest, MissingEverythingReachesNobody) {
    ASSERT_TRUE(load(kCamera + "," + card("Card", 0)));
    EventLog* c = log("Card");
    play("0.02 tap 100 100\n", 3);
    EXPECT_TRUE(c->events.empty());
}

TEST_F(PickingTest, UiUnderThePointerTakesThePress) {
    ASSERT_TRUE(load(kCamera + "," + card("Card", 0)));
    EventLog* c = log("Card");
    // Pixel 640 falls to the UI. Pixel 580 does not, and at 60 / 72 = 0.83 units left of the
    // centre it is still on the card.
    PointerHooks::uiTakesPointer() = [](Vec2 p) { return p.x > 600; };
    play("0.02 press 640 360\n0.06 release\n0.08 tap 580 360\n", 6);
    EXPECT_EQ(c->events, (std::vector<std::string>{"down", "up", "click"}));  // only the tap left of the UI
}

TEST_F(PickingTest, ClickOnA3DObjectThroughThePerspectiveCamera) {
    ASSERT_TRUE(load(R"({"name": "Camera", "tag": "MainCamera", "position": [0, 0, -10],
        "components": [{"type": "Camera"}]}, {"name": "Crate", "components": [{"type": "BoxCollider"}]},)" +
                     card("Behind", 5)));
    EventLog* crate = log("Crate");
    EventLog* behind = log("Behind");
    // The screen's centre looks straight along z, through the crate at the origin and the card at
    // z 5. A 3D and a 2D collider compete in the same pick, and the nearer one wins.
    play("0.02 press 640 360\n0.04 release\n", 4);
    EXPECT_EQ(crate->events, (std::vector<std::string>{"down", "up", "click"}));
    EXPECT_TRUE(behind->events.empty());
}

}  // namespace
}  // namespace mh::test
