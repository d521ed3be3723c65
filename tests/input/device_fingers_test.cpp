// A device's fingers as the platform backends hand them on: the pointer
// first, the others numbered from 1 with lifted numbers reused, a mouse held
// keeping the pointer, and a canceled finger ending as Canceled.
#include "engine/input/device_fingers.h"

#include <gtest/gtest.h>

#include "engine/input/input.h"

namespace mh {
namespace {

class DeviceFingersTest : public ::testing::Test {
protected:
    void SetUp() override { Input::reset(); }
    void TearDown() override { Input::reset(); }
    // The engine finger ids in the touch list, after a latch.
    static std::vector<int> ids() {
        Input::latch();
        std::vector<int> out;
        for (const Touch& t : Input::touches()) out.push_back(t.fingerId);
        return out;
    }
    DeviceFingers fingers;
};

TEST_F(DeviceFingersTest, ThePointerFirstThenTheLowestFreeNumber) {
    fingers.land(500, {1, 1}, false);
    fingers.land(600, {2, 2}, false);
    fingers.land(700, {3, 3}, false);
    fingers.land(600, {9, 9}, false);  // already down: nothing
    EXPECT_EQ(ids(), (std::vector{0, 1, 2}));
    EXPECT_EQ(Input::touch(1).position, (Vec2{2, 2}));

    fingers.lift(600, {2, 2});
    Input::latch();
    EXPECT_EQ(Input::touch(1).phase, TouchPhase::Ended);
    fingers.land(800, {4, 4}, false);
    EXPECT_EQ(ids(), (std::vector{0, 2, 1})) << "finger 1 is free again";

    fingers.lift(500, {5, 5});
    Input::latch();
    EXPECT_TRUE(Input::pointerReleased());
    EXPECT_EQ(Input::pointerPosition(), (Vec2{5, 5})) << "the pointer lifts where the finger was";
    fingers.land(900, {6, 6}, false);
    Input::latch();
    EXPECT_TRUE(Input::pointerPressed()) << "the next finger down is the pointer again";
}

TEST_F(DeviceFingersTest, AHeldMouseKeepsThePointerAndACanceledFingerClicksNothing) {
    fingers.land(1, {10, 10}, true);
    EXPECT_EQ(ids(), (std::vector{1}));
    EXPECT_FALSE(Input::pointerHeld());
    fingers.lift(1, {10, 10}, true);
    Input::latch();
    EXPECT_EQ(Input::touch(0).phase, TouchPhase::Canceled);

    fingers.land(2, {20, 20}, false);
    fingers.land(3, {30, 30}, false);
    fingers.move(3, {35, 30});
    fingers.move(4, {0, 0});  // never down: nothing
    Input::latch();
    fingers.releaseAll();
    EXPECT_TRUE(fingers.empty());
    Input::latch();
    EXPECT_TRUE(Input::pointerReleased());
    EXPECT_EQ(Input::touch(1).phase, TouchPhase::Canceled);
}

}  // namespace
}  // namespace mh
