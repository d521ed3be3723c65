// The loader's rest test, the camera's band and follow, and the scene's
// small helpers: MovingPlayr's process-wide gravity and sleep rhythm, and
// ScrollDownBtn.
#include "engine/ui/ui_rect.h"
#include "games/clearbox/camera_control.h"
#include "games/clearbox/moving_playr.h"
#include "tests/clearbox/clearbox_fixture.h"

namespace mh::test {
namespace {

using LoaderPhysicsTest = ClearBoxTest;

// The band runs from x = -2.7 to 1.6 with both ends included, so 1.6 wins and 1.61 loses. Each
// case touches the platform first, which leaves the resting place as the only difference between
// them.
TEST_F(LoaderPhysicsTest, TheBandHoldsBothEndsAndAWinOutsideItIsALossWithoutTheCompletePanel) {
    const struct {
        float x;
        bool won;
    } cases[] = {{1.6f, true}, {-2.7f, true}, {1.61f, false}, {-2.71f, false}, {-0.5f, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE("rest at x = " + std::to_string(c.x));
        ASSERT_TRUE(load());
        brushPlatform();
        restAt({c.x, 5, 0});
        // PlayerMoveX is true once the loader has been outside the band, so it is the opposite of
        // a win here.
        EXPECT_EQ(CameraControl::PlayerMoveX, !c.won);
        // This flag is set in the losing cases too: it records the platform result, while leaving
        // the band decides which panel is shown.
        EXPECT_TRUE(LevelController::_levelPobeda);
        EXPECT_EQ(shown("Canvas/LevelRestart"), !c.won);
        // Long enough for the delayed complete panel to appear if the loss had not held it back.
        h->runFor(1.5);
        EXPECT_EQ(shown("Canvas/LevelComplete"), c.won) << "one panel: the loss stands over the win";
    }
}

// x = 3 is past the band's end at 1.6. The small upward speed keeps the loader from being at rest,
// and it has touched nothing yet, so the level is still open when it comes back for what would
// otherwise be a win.
TEST_F(LoaderPhysicsTest, ALoaderThatLeavesTheBandAndComesBackHasLeftIt) {
    ASSERT_TRUE(load());
    placeLoader({3, 5, 0}, {0, 0.1f, 0});
    h->step(2);
    ASSERT_TRUE(CameraControl::PlayerMoveX);
    brushPlatform();
    restAt({0, 5, 0});
    EXPECT_TRUE(CameraControl::PlayerMoveX) << "nothing clears it in the scene";
    EXPECT_TRUE(shown("Canvas/LevelRestart"));
    ASSERT_TRUE(load());
    EXPECT_FALSE(CameraControl::PlayerMoveX) << "a new scene starts inside";
}

// The two values on either side pin the limit between 9e-6 and 1.1e-5. The downward case shows
// that a negative component counts as movement too. The scene part then goes from moving to still
// with one frame each, so no history of earlier frames is needed.
TEST_F(LoaderPhysicsTest, RestIsTheVelocityOfThisStepOnly) {
    EXPECT_TRUE(LoaderPlayer::atRest({0, 0, 0}));
    EXPECT_TRUE(LoaderPlayer::atRest({9e-6f, 0, 0}));
    EXPECT_FALSE(LoaderPlayer::atRest({1.1e-5f, 0, 0}));
    EXPECT_FALSE(LoaderPlayer::atRest({0, -0.01f, 0}));
    ASSERT_TRUE(load());
    placeLoader({0, 5, 0}, {0, 1, 0});
    h->step(1);
    EXPECT_FALSE(LoaderPlayer::PlayerPokoi);
    placeLoader({0, 5, 0});
    h->step(1);
    EXPECT_TRUE(LoaderPlayer::PlayerPokoi) << "in mid-air, touching nothing";
}

// The camera starts at x = 4 and the loader is at x = 1, yet the camera must end at x = 0. With
// offset (0, 0, -15) it settles at the loader's height of 2 and at z = -15. Three seconds give the
// follow time to close the gap.
TEST_F(LoaderPhysicsTest, TheCameraFollowsTheLoaderUpAndDownAtAFixedSidewaysPlace) {
    ASSERT_TRUE(load(clearBoxScene("[4, 4, -15]")));
    placeLoader({1, 2, 0});
    h->runFor(3);
    const Vec3 at = h->find("Main Camera")->transform().position();
    EXPECT_NEAR(at.x, 0, 1e-3) << "x comes from the offset alone";
    EXPECT_NEAR(at.y, 2, 1e-3);
    EXPECT_NEAR(at.z, -15, 1e-3);
}

// The loader is moved to y = 6 and drifts sideways, so a camera that followed it at all would
// change place. The comparison is exact, with no tolerance for a slow creep.
TEST_F(LoaderPhysicsTest, ACameraAtHeightZeroOrBelowNeverMoves) {
    for (const char* at : {"[3, 0, -20]", "[3, -1, -20]"}) {
        SCOPED_TRACE(at);
        ASSERT_TRUE(load(clearBoxScene(at)));
        const Vec3 before = h->find("Main Camera")->transform().position();
        placeLoader({0, 6, 0}, {0.3f, 0, 0});
        h->runFor(1);
        const Vec3 after = h->find("Main Camera")->transform().position();
        EXPECT_EQ(after.x, before.x);
        EXPECT_EQ(after.y, before.y);
        EXPECT_EQ(after.z, before.z);
    }
}

TEST_F(LoaderPhysicsTest, TheLevelOffsetTableCoversTwentyLevelsAndNothingElse) {
    // Three different components make it visible which of them come through: levels 1, 10 and 14
    // expect the scene's own z of 3, while 15, 17 and 20 expect another.
    const Vec3 scene{1, 2, 3};
    EXPECT_FALSE(CameraControl::levelOffset(0, scene)) << "nothing stores \"levelGame4\": the scene's offset";
    EXPECT_FALSE(CameraControl::levelOffset(21, scene));
    const struct {
        int level;
        Vec3 offset;
    } cases[] = {{1, {-6.5f, 0.3f, 3}},    {10, {-11.5f, -3.74f, 3}}, {14, {-8, -2, 3}},
                 {15, {-9, -2.4f, -2.4f}}, {17, {-9, -2, 4.2f}},      {20, {-8, -2.5f, 0}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        const auto o = CameraControl::levelOffset(c.level, scene);
        // Levels outside the table give an empty result, so this must hold before the offset is
        // read.
        ASSERT_TRUE(o);
        EXPECT_FLOAT_EQ(o->x, c.offset.x);
        EXPECT_FLOAT_EQ(o->y, c.offset.y);
        EXPECT_FLOAT_EQ(o->z, c.offset.z);
    }
}

// Starts with a comma because clearBoxScene() pastes it straight after the camera object. It lists
// no RigidBody, although the test below finds one with mass 10 on the object.
const char* kMovingPlayr = R"(, {"name": "Floater", "position": [10, 10, 0], "components": [{"type": "MovingPlayr"}]})";

TEST_F(LoaderPhysicsTest, MovingPlayrLowersGravityAndSleepsAndWakesItsBodyEverySecond) {
    ASSERT_TRUE(load(clearBoxScene("[0, 4, -15]", kMovingPlayr)));
    // The scene states zero gravity, so -2 can only have been set after it loaded.
    EXPECT_EQ(WorldSettings::gravity().y, -2.0f);
    RigidBody* body = h->find("Floater")->getComponent<RigidBody>();
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->mass, 10.0f);
    // With one change a second, 4.5 s covers sleep at about 1 s, wake at 2, sleep at 3 and wake at
    // 4. The extra half second keeps the count away from a frame boundary, and the body ends
    // awake.
    h->runFor(4.5);
    std::vector<std::string> log;
    // Other messages share the log, so only the two words of the rhythm are kept, in the order
    // they came.
    for (const std::string& line : Log::lines())
        if (line == "sleep" || line == "wakeup") log.push_back(line);
    EXPECT_THAT(log, ::testing::ElementsAre("sleep", "wakeup", "sleep", "wakeup"));
    EXPECT_FALSE(body->isSleeping());
}

TEST_F(LoaderPhysicsTest, GravityStaysLoweredAfterTheSceneAndEveryShippedSceneWithPhysicsSetsItsOwn) {
    ASSERT_TRUE(load(clearBoxScene("[0, 4, -15]", kMovingPlayr)));
    h->loadScene("Hub");
    EXPECT_EQ(WorldSettings::gravity().y, -2.0f) << "process-wide: the hub has no physics and states none";
    int checked = 0;
    const std::vector<std::string> scenes = h->content().buildScenes();  // the harness is replaced below
    for (const std::string& name : scenes) {
        std::vector<DataError> errors;
        auto desc = h->content().sceneByName(name, errors);
        ASSERT_TRUE(desc) << name;
        // A scene that states no gravity keeps whatever was set before it, as the hub does above,
        // so there is nothing to compare.
        if (!desc->gravity) continue;
        SCOPED_TRACE(name);
        h.reset();  // one engine at a time
        h = std::make_unique<Harness>();
        // Lowers gravity again before each scene. Otherwise the previous scene's value might
        // already match, and the check would pass without the scene setting anything.
        ASSERT_TRUE(load(clearBoxScene("[0, 4, -15]", kMovingPlayr)));
        ASSERT_EQ(WorldSettings::gravity().y, -2.0f);
        ASSERT_TRUE(h->loadScene(name));
        EXPECT_EQ(WorldSettings::gravity().x, desc->gravity->x);
        EXPECT_EQ(WorldSettings::gravity().y, desc->gravity->y);
        EXPECT_EQ(WorldSettings::gravity().z, desc->gravity->z);
        ++checked;
    }
    // Guards against a loop that skipped every scene and so passed without checking one.
    EXPECT_GE(checked, 3) << "the runner's two scenes and this one at least";
}

TEST_F(LoaderPhysicsTest, ScrollDownBtnMovesItsCornerEveryFrameAndLogsWhereItStarted) {
    const char* button = R"(, {"name": "Canvas2", "components": [{"type": "Canvas"}], "children": [
        {"name": "Scroll", "components": [{"type": "UiRect", "fields": {"anchorMin": [0, 0], "anchorMax": [0, 0],
            "pivot": [0, 0], "position": [3, 2], "size": [100, 50]}}, {"type": "ScrollDownBtn"}]}]})";
    ASSERT_TRUE(load(clearBoxScene("[0, 4, -15]", button)));
    const UiRect& rect = *h->find("Canvas2/Scroll")->getComponent<UiRect>();
    // The log holds the starting y of 2, not the 22 it has after the first frame.
    EXPECT_THAT(Log::lines(), ::testing::Contains("2"));
    // load() has already run one frame, which took (3, 2) to (5, 22). This second one gives (5 +
    // 22, 22 + 20) = (27, 42), the sums written out below.
    h->step(1);
    // (x, y) becomes (x + y, y + 20) every frame, the first frame included.
    EXPECT_FLOAT_EQ(rect.lowerLeft().x, 3 + 2 + 22);
    EXPECT_FLOAT_EQ(rect.lowerLeft().y, 2 + 20 + 20);
}

}  // namespace
}  // namespace mh::test
