// The road tiles and the route count: start turns, taps, the snap and the
// fold, and the completion test as the player and the truck see them.
#include <gtest/gtest.h>

#include "engine/ui/text_label.h"
#include "games/roadtiles/quarter_turn.h"
#include "tests/roadtiles/roadtiles_fixture.h"

namespace mh::test {
namespace {

using RoadTilesRoute = RoadTilesTest;

TEST_F(RoadTilesRoute, ARouteRightFromTheStartIsCompleteBeforeAnyTap) {
    const std::vector<float> at = placedFor(kSeed, {0, 0, 0});
    writeTiles("level", {{"RoadRotation", -10, at[0]}, {"RoadRotation", 0, at[1]}, {"RoadRotationLine", 10, at[2]}});
    ASSERT_TRUE(load("level"));
    EXPECT_EQ(controller().routeTiles(), 3);
    EXPECT_EQ(controller().sumTrack(), 3);
    EXPECT_TRUE(ControllerGame4::moveTruckPlayer);
    EXPECT_EQ(logCount("Move Truck Player"), 1);
    EXPECT_EQ(sounds("motor"), 1);
}

TEST_F(RoadTilesRoute, ATapOnARightTileAfterCompletionCountsAgainWithoutTurningOrFiring) {
    const std::vector<float> at = placedFor(kSeed, {0, 0});
    writeTiles("level", {{"RoadRotation", -10, at[0]}, {"RoadRotationLine", 10, at[1]}});
    ASSERT_TRUE(load("level"));
    ASSERT_TRUE(ControllerGame4::moveTruckPlayer);
    tap(0);
    EXPECT_EQ(yaw(0), 0.0f) << "no turn while the route is complete";
    EXPECT_EQ(controller().sumTrack(), 3) << "counted again: past the number of tiles";
    EXPECT_TRUE(ControllerGame4::moveTruckPlayer) << "the route stays complete";
    EXPECT_EQ(sounds("motor"), 1) << "equality: a count past the tiles does not fire";
    EXPECT_EQ(sounds("button"), 0) << "no sound while the truck may drive";
}

TEST_F(RoadTilesRoute, TapsWhileTheTruckDrivesNeitherTurnNorSound) {
    const std::vector<float> at = placedFor(kSeed, {0, 90});
    writeTiles("level", {{"RoadRotationLine", -10, at[0]}, {"RoadRotationNo", 10, at[1]}},
               truckJson({0, 0, -30}) + "," + markerJson("WP1", {0, 0, 300}));
    ASSERT_TRUE(load("level"));
    ASSERT_TRUE(ControllerGame4::moveTruckPlayer);
    h->step(10);
    ASSERT_GT(h->find("BuildPoint/level/Truck")->transform().position().z, -30.0f) << "the truck drives";
    tap(1);
    tap(0);
    EXPECT_EQ(yaw(1), 90.0f);
    EXPECT_EQ(yaw(0), 0.0f);
    EXPECT_EQ(sounds("button"), 0);
}

// A tile's yaw tap after tap, from the yaw it has after its start turn.
struct TapCycle {
    const char* type;
    float afterStart;
    std::vector<float> yaws;  // after each tap
    std::vector<int> counts;  // the route count after each tap
};

TEST_F(RoadTilesRoute, TapsCycleEachKindOfTileAndTheCountFollows) {
    const TapCycle cases[] = {
        {"RoadRotation", 90, {180, 270, 0, 90, 180}, {0, 0, 1, 0, 0}},
        {"RoadRotationLine", 90, {0, 90, 0, 90}, {1, 0, 1, 0}},
        {"RoadRotationLine", 270, {0, 90}, {1, 0}},
        // A one-way tile that lands a hair above 0 is set to exactly 0 and counted.
        {"RoadRotation", 270.01f, {0, 90.0f, 180.0f}, {1, 0, 0}},
        // A straight folds only at exactly 180: a hair past it stays and is not counted.
        {"RoadRotationLine", 90.01f, {180.01f, 270.01f, 0.01f, 90.01f}, {0, 0, 0, 0}},
    };
    for (const TapCycle& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " from " + std::to_string(c.afterStart));
        Log::clear();
        // A second tile keeps the route open, so every tap really turns.
        const std::vector<float> at = placedFor(kSeed, {c.afterStart, 90});
        writeTiles("level", {{c.type, 0, at[0]}, {"RoadRotation", 10, at[1]}});
        ASSERT_TRUE(load("level"));
        ASSERT_NEAR(yaw(0), c.afterStart, 1e-3f);
        const int before = sounds("button");  // the run's list holds the earlier cases too
        for (std::size_t i = 0; i < c.yaws.size(); ++i) {
            tap(0);
            EXPECT_NEAR(yaw(0), c.yaws[i], 1e-3f) << "tap " << i + 1;
            if (c.counts[i] == 1) {
                EXPECT_EQ(yaw(0), 0.0f) << "exactly 0, tap " << i + 1;
            }
            EXPECT_EQ(controller().sumTrack(), c.counts[i]) << "tap " << i + 1;
            EXPECT_EQ(tileComponent(0).counted(), c.counts[i] == 1) << "tap " << i + 1;
        }
        EXPECT_EQ(sounds("button") - before, static_cast<int>(c.yaws.size()));
    }
}

TEST_F(RoadTilesRoute, AStraightTurnedTo180AtTheStartCountsAsRightWithYaw0) {
    const std::vector<float> at = placedFor(kSeed, {180, 90});
    writeTiles("level", {{"RoadRotationLine", 0, at[0]}, {"RoadRotation", 10, at[1]}});
    ASSERT_TRUE(load("level"));
    EXPECT_EQ(yaw(0), 0.0f);
    EXPECT_TRUE(tileComponent(0).counted());
    EXPECT_EQ(controller().sumTrack(), 1);
    EXPECT_FALSE(ControllerGame4::moveTruckPlayer);
}

TEST_F(RoadTilesRoute, StartTurnsAreAQuarterOrAHalfTurnNeverThreeQuarters) {
    std::vector<TileSpec> tiles;
    for (int i = 0; i < 40; ++i) tiles.push_back({"RoadRotationNo", static_cast<float>(i % 8) * 4 - 16, 0});
    writeTiles("level", tiles);
    ASSERT_TRUE(load("level"));
    int quarter = 0, half = 0;
    for (int i = 0; i < 40; ++i) {
        const float y = yaw(i);
        EXPECT_TRUE(y == 90 || y == 180) << "tile " << i << " at " << y;
        quarter += y == 90;
        half += y == 180;
    }
    EXPECT_GT(quarter, 0);
    EXPECT_GT(half, 0);
    EXPECT_EQ(tileComponent(0).startTurns(), (std::array<int, 3>{90, 180, 270}));
}

TEST_F(RoadTilesRoute, QuarterTurnsReadBackExactlyForHundredsOfTaps) {
    const std::vector<float> at = placedFor(kSeed, {90});
    writeTiles("level", {{"RoadRotationNo", 0, at[0]}});
    ASSERT_TRUE(load("level"));
    const float cycle[] = {180, 270, 0, 90};
    for (int i = 0; i < 400; ++i) {
        tap(0);
        ASSERT_EQ(yaw(0), cycle[i % 4]) << "tap " << i + 1;
    }
    // The same for a transform of its own, tilted: four turns come back exactly.
    SceneObject* o = h->scene().createObject("Turned");
    o->transform().setEulerAngles({0, 270, 0});
    for (int i = 0; i < 4; ++i) turnAboutOwnUp(o->transform(), 90);
    EXPECT_EQ(o->transform().eulerAngles(), (Vec3{0, 270, 0}));
}

// The level counter and the template table: level n builds element n.
TEST_F(RoadTilesRoute, TheLevelCounterPicksTheTemplateAndLevel1NeverBuildsElement0) {
    struct Case {
        int stored;  // 0: nothing stored
        int level;
    };
    const Case cases[] = {{0, 1}, {-3, 1}, {1, 1}, {2, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE("stored " + std::to_string(c.stored));
        for (int n = 0; n < 3; ++n) {
            levelName = "level0" + std::to_string(n);
            writeTiles(levelName, {{"RoadRotation", 0, 0}});
        }
        h.reset();  // one engine at a time
        h = std::make_unique<Harness>();
        if (c.stored != 0) h->prefs().setInt("Game4Petnashki", c.stored);
        const std::string file =
            writeFile(dir / "scene.json", sceneJson(sceneObjects({"level00", "level01", "level02"})));
        ASSERT_TRUE(h->loadSceneFile(file));
        h->step(1);
        EXPECT_EQ(h->prefs().getInt("Game4Petnashki"), c.level);
        EXPECT_EQ(controller().levelObject()->name(), "level0" + std::to_string(c.level));
        EXPECT_EQ(h->find("BuildPoint/level00"), nullptr) << "element 0 is never built";
        EXPECT_EQ(h->find("Canvas/LevelText")->getComponent<TextLabel>()->text(), "LEVEL " + std::to_string(c.level));
    }
}

TEST_F(RoadTilesRoute, PrintCauntLogsTheTilesAndTheCount) {
    const std::vector<float> at = placedFor(kSeed, {0, 90});
    writeTiles("level", {{"RoadRotation", -10, at[0]}, {"RoadRotation", 10, at[1]}});
    ASSERT_TRUE(load("level"));
    ASSERT_TRUE(h->call("LevelController", "ControllerGame4", "PrintCaunt"));
    EXPECT_EQ(logCount("2_trackMove"), 1);
    EXPECT_EQ(logCount("1_sumTrack"), 1);
}

}  // namespace
}  // namespace mh::test
