// A tapped tile is turned at once for the route count, while what the
// player sees swings there and, when the tile comes right, flashes; both
// settle back to exactly the tile's own pieces.
#include "games/roadtiles/tile_turn_motion.h"

#include "tests/roadtiles/roadtiles_fixture.h"

namespace mh::test {
namespace {

// Compares the two views of a tapped tile: the yaw the rules read, which changes at once, and the
// Road child, which lags behind and shows the swing and the flash. Each test picks the yaws after
// the start turns with placedFor, taps one tile, then samples the child's position and colour at
// frame counts set against the 0.2 s turn and the 0.3 s flash.
class TileTurnMotionTest : public RoadTilesTest {
protected:
    // One-way tiles with a road piece off their centre, so a swing moves it.
    static std::string tileWithRoad(int i, float x, float yaw) {
        return R"({"name": "T)" + std::to_string(i) + R"(", "tag": "Track", "position": [)" + num(x) +
               R"(, 0, 0], "rotation": [0, )" + num(yaw) + R"(, 0], "components": [{"type": "RoadRotation"},
               {"type": "BoxCollider", "fields": {"size": [9, 1, 9]}},
               {"type": "TileTurnMotion", "fields": {"turnTime": 0.2, "flashTime": 0.3, "flashColor": [1, 1, 1, 1],
                                                     "flashStrength": 1}}],
               "children": [{"name": "Road", "position": [2, 0, 0],
                             "components": [{"type": "Shape", "fields": {"color": [0.2, 0.2, 0.2, 1]}}]}]})";
    }
    SceneObject& road(int i) { return *tile(i).transform().children().front(); }
    Color paint(int i) { return road(i).getComponent<Shape>()->color; }
};

TEST_F(TileTurnMotionTest, TheTurnCountsAtOnceWhileThePiecesSwingAndSettleExactly) {
    // placedFor undoes the turns this seed will draw, and load seeds the same value again before
    // the first frame. Tile 1 is then one tap from right and tile 0 two.
    const std::vector<float> at = placedFor(kSeed, {180, 270});
    writeLevel("level", tileWithRoad(0, -10, at[0]) + "," + tileWithRoad(1, 10, at[1]));
    ASSERT_TRUE(load("level"));
    EXPECT_EQ(road(0).transform().localPosition(), (Vec3{2, 0, 0})) << "the start turn is no motion";

    tap(0);  // 180 -> 270: not right
    EXPECT_EQ(yaw(0), 270.0f) << "the rules see the turn at once";
    // With the tap's own frame, about 0.07 s of the 0.2 s turn.
    h->step(3);
    const Vec3 swinging = road(0).transform().localPosition();
    EXPECT_GT((swinging - Vec3{2, 0, 0}).length(), 0.3f) << "still on its way";
    EXPECT_NEAR(swinging.length(), 2, 0.2f) << "a swing about the tile's centre";
    EXPECT_EQ(paint(0), (Color{0.2f, 0.2f, 0.2f, 1})) << "no flash for a tile that is not right";
    h->step(12);
    // Compared exactly: a small remainder would add up from tap to tap.
    EXPECT_EQ(road(0).transform().localPosition(), (Vec3{2, 0, 0}));
    EXPECT_EQ(road(0).transform().localRotation(), Quat::identity());
    EXPECT_FALSE(tile(0).getComponent<TileTurnMotion>()->moving());
}

TEST_F(TileTurnMotionTest, ATileThatComesRightFlashesAndFadesBackToItsOwnColour) {
    const std::vector<float> at = placedFor(kSeed, {180, 270});
    writeLevel("level", tileWithRoad(0, -10, at[0]) + "," + tileWithRoad(1, 10, at[1]));
    ASSERT_TRUE(load("level"));
    tap(1);  // 270 -> 0: right, counted
    ASSERT_TRUE(tileComponent(1).counted());
    EXPECT_EQ(controller().sumTrack(), 1);
    h->step(1);
    EXPECT_GT(paint(1).r, 0.6f) << "flashed towards white";
    // About 0.13 s into the 0.3 s flash, so the colour must lie between white and its own.
    h->step(6);
    const float fading = paint(1).r;
    EXPECT_LT(fading, 0.9f);
    EXPECT_GT(fading, 0.2f);
    h->step(14);
    EXPECT_EQ(paint(1), (Color{0.2f, 0.2f, 0.2f, 1}));
    EXPECT_EQ(road(1).transform().localPosition(), (Vec3{2, 0, 0}));
}

}  // namespace
}  // namespace mh::test
