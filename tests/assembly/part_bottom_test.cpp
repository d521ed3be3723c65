// Dragging truck parts: the square snap window, the grab offset, the truck
// scale while held, the way back to the tray, and a placed part staying put.
#include <algorithm>

#include "engine/physics/physics.h"
#include "tests/assembly/assembly_fixture.h"

namespace mh::test {
namespace {

int snaps = 0;
void countSnap() {
    ++snaps;
}

constexpr Vec2 kTray{-4, 0};
constexpr Vec2 kTarget{2, 1};
constexpr Vec2 kOtherTray{-4, -2};
constexpr Vec2 kOtherTarget{1, -2};

class PartBottomTest : public AssemblyTest {
protected:
    void SetUp() override {
        AssemblyTest::SetUp();
        snaps = 0;
        PartBottom::OnPartSum.subscribe(&countSnap);
        ASSERT_TRUE(loadTwoParts());
    }
    bool loadTwoParts() {
        return load(cameraJson() + "," + soundManager().text() + R"(,
            {"name": "Truck", "children": [)" +
                    markerJson("Target", kTarget.x, kTarget.y) + "," +
                    markerJson("OtherTarget", kOtherTarget.x, kOtherTarget.y) + R"(]},
            {"name": "Parts", "children": [)" +
                    partJson("Part", kTray.x, kTray.y, 0.8f, "Truck/Target") + "," +
                    partJson("Other", kOtherTray.x, kOtherTray.y, 0.5f, "Truck/OtherTarget") + "]}");
    }
    bool colliderEnabled(const std::string& path) { return obj(path).getComponent<BoxCollider2D>()->enabled(); }
    int placeSounds() const {
        const auto s = sounds();
        return static_cast<int>(std::count(s.begin(), s.end(), "place_part"));
    }
    void expectInTray() {
        EXPECT_EQ(at("Parts/Part"), kTray);
        EXPECT_FLOAT_EQ(scale("Parts/Part"), 0.8f);
        EXPECT_EQ(snaps, 0);
        EXPECT_EQ(placeSounds(), 0);
        EXPECT_TRUE(colliderEnabled("Parts/Part"));
    }
    void expectPlaced() {
        EXPECT_EQ(at("Parts/Part"), kTarget);
        EXPECT_FLOAT_EQ(scale("Parts/Part"), 1.8f);
        EXPECT_EQ(snaps, 1);
        EXPECT_EQ(placeSounds(), 1);
        EXPECT_FALSE(colliderEnabled("Parts/Part"));
    }
};

TEST_F(PartBottomTest, SnapWindowIsASquareOfOneAndAHalfUnitsEdgesIncluded) {
    constexpr float kHair = 1.0f / 256;
    struct Case {
        float dx, dy;
        bool snaps;
    } cases[] = {
        {0, 0, true},
        {1.5f, 1.5f, true},  // the corner: 2.12 units away, still inside the square
        {-1.5f, -1.5f, true},
        {1.5f, -1.5f, true},
        {1.5f + kHair, 0, false},
        {0, -1.5f - kHair, false},
        {-1.5f - kHair, 1.5f, false},
        {1.5f, 1.5f + kHair, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "dropped at (" << c.dx << ", " << c.dy << ") from the target");
        newHarness();
        ASSERT_TRUE(loadTwoParts());
        snaps = 0;
        drag(kTray, kTarget + Vec2{c.dx, c.dy});
        if (c.snaps)
            expectPlaced();
        else
            expectInTray();
    }
}

TEST_F(PartBottomTest, DraggedPartFollowsTheFingerAtTheGrabOffsetAtTruckScale) {
    const Vec2 grab{0.25f, -0.25f};  // off the middle, inside the 0.8-unit collider
    press(kTray + grab);
    moveTo({0, 2});
    EXPECT_EQ(at("Parts/Part"), (Vec2{0, 2} - grab));
    EXPECT_FLOAT_EQ(scale("Parts/Part"), 1.8f);
    moveTo(kTarget + grab);
    release();
    expectPlaced();
}

TEST_F(PartBottomTest, APartIsTakenWhenTheFirstMoveArrivesWithThePress) {
    const Vec2 grab{0.25f, -0.25f};
    Input::pushPointerDown(toScreen(kTray + grab));
    Input::pushPointerMove(toScreen(Vec2{0, 2}));  // far off the part, in the same frame
    h->step(1);
    EXPECT_EQ(at("Parts/Part"), (Vec2{0, 2} - grab)) << "it follows at once, at the grab offset";
    moveTo(kTarget + grab);
    release();
    expectPlaced();
}

TEST_F(PartBottomTest, TapInTheTrayGrowsWhileHeldAndReturnsOnRelease) {
    press(kTray);
    h->step(2);  // held without moving
    EXPECT_EQ(at("Parts/Part"), kTray);
    EXPECT_FLOAT_EQ(scale("Parts/Part"), 1.8f);
    release();
    expectInTray();

    // A press and release within one frame is no different.
    Input::pushTap(toScreen(kTray));
    h->step(2);
    expectInTray();
}

TEST_F(PartBottomTest, DropOnAnotherPartsTargetReturnsToTheTray) {
    drag(kTray, kOtherTarget);
    expectInTray();
    EXPECT_EQ(at("Parts/Other"), kOtherTray);
    EXPECT_FLOAT_EQ(scale("Parts/Other"), 0.5f);
}

TEST_F(PartBottomTest, AWrongDropShakesBackToTheTrayWithAKnock) {
    auto knocks = [&] {
        const auto s = sounds();
        return std::count(s.begin(), s.end(), "box");
    };
    drag(kTray, kTray + Vec2{3, 2});
    expectInTray();  // back at once, as before
    EXPECT_EQ(knocks(), 1);
    float widest = 0;
    for (int f = 0; f < 30; ++f) {
        h->step(1);
        EXPECT_EQ(at("Parts/Part").y, kTray.y);
        widest = std::max(widest, std::fabs(at("Parts/Part").x - kTray.x));
    }
    EXPECT_GT(widest, 0.05f);
    EXPECT_LE(widest, PartBottom::kShakeAmplitude);
    EXPECT_EQ(at("Parts/Part"), kTray);  // and it settles exactly there

    // Held in place and let go is no drop: no shake, no knock.
    press(kTray);
    h->step(3);
    release();
    h->step(5);
    EXPECT_EQ(at("Parts/Part"), kTray);
    EXPECT_EQ(knocks(), 1);

    // Taken again mid-shake, it is grabbed from its tray place.
    drag(kTray, kTray + Vec2{3, 0});
    h->step(3);
    press(kTray);
    moveTo(kTarget);
    release();
    expectPlaced();
}

TEST_F(PartBottomTest, PlacedPartIgnoresLaterPressesAndStaysAtTruckScale) {
    drag(kTray, kTarget);
    expectPlaced();
    drag(kTarget, {-2, 3});
    press(kTarget);
    h->step(3);
    release();
    expectPlaced();
    // The other part is still free to go.
    drag(kOtherTray, kOtherTarget);
    EXPECT_EQ(at("Parts/Other"), kOtherTarget);
    EXPECT_EQ(snaps, 2);
}

TEST_F(PartBottomTest, StartStepLogsTheTrayScale) {
    const auto& lines = Log::lines();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "0.8"), lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), "0.5"), lines.end());
}

}  // namespace
}  // namespace mh::test
