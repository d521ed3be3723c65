// The two shipped scenes end to end: the finish shows one end panel with
// the win sound, its buttons play again or go to the hub; doing nothing is
// lost when the clock runs out; the course's pit sends the character back
// to the checkpoint it last crossed, at the cost of a life, and stands the
// fallen platforms again; its bridge still crosses the pit once the
// platforms have fallen; once cleared, its hazards stop.
#include "engine/core/engine.h"
#include "engine/ui/image.h"
#include "engine/ui/text_label.h"
#include "games/course/course_checkpoint.h"
#include "props/course_character.h"
#include "props/course_level.h"
#include "props/fall_plat.h"
#include "props/pendulum.h"
#include "props/rotator.h"
#include "tests/props/props_fixture.h"

namespace mh::test {
namespace {

// Drives whole scenes through the harness. The tests move the character by setting its position
// instead of steering it, then let the scene's own triggers, clock and panels react.
class SceneFlowTest : public PropsTest {
protected:
    // Counts how often a clip stands in the harness's dump. Tests that load more than one scene
    // compare two counts instead of relying on the total.
    int sounds(const std::string& clip) const {
        int n = 0;
        const nlohmann::json state = h->dump();
        for (const auto& s : state["sounds"]) n += s["clip"] == clip;
        return n;
    }
    // The one step after loading lets the scene run a frame before a test reads from it.
    bool loadShipped(const std::string& scene) {
        if (!h->loadScene(scene)) return false;
        h->step(1);
        return true;
    }
    SceneObject& character() {
        SceneObject* p = h->scene().findByTag("Player");
        EXPECT_NE(p, nullptr);
        return *p;
    }
    // The step belongs to the move: it gives the scene a frame at the new place, so two calls in a
    // row are two separate visits.
    void teleport(Vec3 p) {
        character().transform().setPosition(p);
        h->step(1);
    }
};

TEST_F(SceneFlowTest, ReachingTheEndShowsOnePanelWithTheWinSoundAndPlayAgainReloads) {
    struct Case {
        std::string scene, end;
    };
    // Runs the same flow on both scenes, which differ only in the name of the object that ends
    // them.
    for (const Case& c : {Case{"ObstacleCourse", "Finish"}, Case{"ArenaShooter", "Exit"}}) {
        ASSERT_TRUE(loadShipped(c.scene)) << c.scene;
        const int wins = sounds("game_win");  // the run's sounds so far
        EXPECT_FALSE(obj("Canvas/EndPanel").activeSelf()) << c.scene;
        const Vec3 end = pos(c.end);
        teleport(end);
        // A second move, a hundredth of a unit further on, keeps the character at the end for
        // another frame. It must not count as a second finish, which the sound count below would
        // show.
        teleport(end + Vec3{0, 0, 0.01f});
        // The panel is still hidden after this 0.3 s and must be up after 0.5 s more, so its pause
        // may be tuned between those two without touching the test.
        h->runFor(0.3);
        EXPECT_FALSE(obj("Canvas/EndPanel").activeSelf()) << "shown after its pause, " << c.scene;
        h->runFor(0.5);
        EXPECT_TRUE(obj("Canvas/EndPanel").activeSelf()) << c.scene;
        EXPECT_EQ(sounds("game_win") - wins, 1) << "one end, one sound, " << c.scene;
        ASSERT_TRUE(h->click("Canvas/EndPanel/PlayAgain"));
        h->runFor(0.3);
        const auto loads = h->engine().loads();
        // At least two loads are needed before the last two can be compared: the test's own and
        // the one made by the button.
        ASSERT_GE(loads.size(), 2u);
        EXPECT_EQ(loads.back(), c.scene);
        // Seeing the scene's name twice at the end of the list tells a real reload from the first
        // load.
        EXPECT_EQ(loads[loads.size() - 2], c.scene) << "played again";
    }
}

// Each button under the hub's canvas carries the name of the scene it opens, so one name serves
// for both the click and the expected load.
TEST_F(SceneFlowTest, TheHubOpensBothScenesThroughTheirButtons) {
    for (const std::string scene : {"ArenaShooter", "ObstacleCourse"}) {
        ASSERT_TRUE(loadShipped("Hub"));
        ASSERT_TRUE(h->click("Canvas/" + scene)) << scene;
        h->runFor(0.3);
        EXPECT_EQ(h->engine().loads().back(), scene);
    }
}

TEST_F(SceneFlowTest, TheCoursePitReturnsTheCharacterToTheLastCheckpoint) {
    ASSERT_TRUE(loadShipped("ObstacleCourse"));
    // Read before the first fall, because with no checkpoint crossed this is where the pit must
    // send the character.
    const Vec3 start = character().transform().position();
    teleport(pos("Pit1"));
    h->step(2);
    CourseCharacter& runner = *character().getComponent<CourseCharacter>();
    EXPECT_EQ(runner.returns(), 1);
    EXPECT_NEAR(distance(character().transform().position(), start), 0, 0.2f) << "no checkpoint yet: the start";
    teleport(pos("Checkpoint1"));
    // Crossing the checkpoint plays its signal once.
    EXPECT_EQ(sounds("signal"), 1);
    teleport(pos("Pendulum1/Blade"));
    h->step(2);
    EXPECT_GE(runner.returns(), 1);
    // The checkpoint on record must still be the one crossed, whatever the blade did to the
    // runner.
    EXPECT_NEAR(distance(runner.checkpoint(), pos("Checkpoint1")), 0, 1e-4f);
}

TEST_F(SceneFlowTest, TheBridgeStillCrossesThePitOnceThePlatformsHaveFallen) {
    ASSERT_TRUE(loadShipped("ObstacleCourse"));
    CourseCharacter& runner = *character().getComponent<CourseCharacter>();
    // 0.7 above the platform's own position puts the character on top of it, and the two seconds
    // that follow are enough for the platform to fall and be removed.
    teleport(pos("FallPlats/Plat0") + Vec3{0, 0.7f, 0});
    h->runFor(2);
    EXPECT_EQ(h->find("FallPlats/Plat0"), nullptr) << "the platform fell";
    // The runner may already have been sent back when the platform gave way, so the bridge is
    // judged by whether this count grows.
    const int returns = runner.returns();
    const Vec3 onBridge = pos("Bridge") + Vec3{0, 0.7f, 0};
    teleport(onBridge);
    h->runFor(1);
    EXPECT_EQ(runner.returns(), returns);
    // The height is checked as well, since a character still dropping might not have been sent
    // back yet.
    EXPECT_NEAR(character().transform().position().y, onBridge.y, 0.3f) << "stands on the bridge";
}

TEST_F(SceneFlowTest, DoingNothingIsLostWhenTheClockRunsOutAndThePanelSaysSo) {
    for (const std::string scene : {"ArenaShooter", "ObstacleCourse"}) {
        ASSERT_TRUE(loadShipped(scene));
        const CourseLevel& level = get<CourseLevel>("LevelController");
        const float limit = level.timeLeft();
        ASSERT_GT(limit, 0) << scene << " has a time limit";
        // Stops a second short of the limit to show that nothing is lost early; the two seconds
        // after it carry the run past the limit by about one.
        h->runFor(limit - 1);
        EXPECT_FALSE(obj("Canvas/LevelRestart").activeSelf()) << scene;
        h->runFor(2);
        EXPECT_TRUE(obj("Canvas/LevelRestart").activeSelf()) << scene;
        EXPECT_FALSE(obj("Canvas/EndPanel").activeSelf()) << scene;
        EXPECT_EQ(text("Canvas/LevelRestart/Reason"), "Out of time") << scene;
        // The label must stop at 0 even though the run has gone on beyond the limit.
        EXPECT_EQ(text("Canvas/Time/Text"), "Time 0") << scene;
    }
}

TEST_F(SceneFlowTest, EachFallIntoTheCoursePitCostsALifeAndTheLastLoses) {
    ASSERT_TRUE(loadShipped("ObstacleCourse"));
    CourseCharacter& runner = *character().getComponent<CourseCharacter>();
    const int lives = runner.livesLeft();
    // More than one life is needed for the loop to cover both a fall that lets play go on and the
    // one that ends it.
    ASSERT_GT(lives, 1);
    for (int fall = 1; fall <= lives; ++fall) {
        teleport(pos("Pit1"));
        h->step(2);
        // Each visit to the pit must cost exactly one life. With 3 lives the label would read 2,
        // 1, then 0.
        EXPECT_EQ(runner.livesLeft(), lives - fall);
        EXPECT_EQ(text("Canvas/Lives/Text"), "Lives " + std::to_string(lives - fall));
    }
    h->runFor(1);
    EXPECT_TRUE(obj("Canvas/LevelRestart").activeSelf());
    EXPECT_EQ(text("Canvas/LevelRestart/Reason"), "Out of lives: too many falls");
}

TEST_F(SceneFlowTest, FallenPlatformsStandAgainWhenTheRunnerComesBackToTheirCheckpoint) {
    ASSERT_TRUE(loadShipped("ObstacleCourse"));
    CourseCharacter& runner = *character().getComponent<CourseCharacter>();
    // Crossing this checkpoint first makes it the place the pit returns to, and the platforms are
    // restored on coming back to it.
    teleport(pos("Checkpoint0"));
    // The places are noted now, because the platform objects will be gone by the time they are
    // needed.
    const Vec3 plat0 = pos("FallPlats/Plat0"), plat1 = pos("FallPlats/Plat1");
    // Standing 0.3 s on each platform sets it off, and moving on to the second happens before the
    // first has dropped the runner.
    for (const Vec3 p : {plat0, plat1}) {
        teleport(p + Vec3{0, 0.7f, 0});
        h->runFor(0.3);
    }
    h->runFor(1.5);
    ASSERT_FALSE(exists("FallPlats/Plat0"));
    ASSERT_FALSE(exists("FallPlats/Plat1"));
    // Into the pit: back at the checkpoint, with both platforms where they stood.
    h->runFor(1);
    EXPECT_EQ(runner.returns(), 1);
    EXPECT_NEAR(distance(runner.checkpoint(), pos("Checkpoint0")), 0, 1e-4f);
    h->step(2);
    for (const auto& [path, at] : {std::pair{"FallPlats/Plat0", plat0}, std::pair{"FallPlats/Plat1", plat1}}) {
        ASSERT_TRUE(exists(path)) << path;
        EXPECT_NEAR(distance(pos(path), at), 0, 1e-4f) << path;
        // A restored platform must carry its behaviour as well as its shape, or it would stand
        // forever.
        EXPECT_NE(obj(path).getComponent<FallPlat>(), nullptr) << path << " falls again";
    }
    EXPECT_EQ(get<CourseCheckpoint>("Checkpoint0").platformsRestored(), 2);
    // And they hold the runner again, until they fall again.
    const Vec3 on = plat0 + Vec3{0, 0.7f, 0};
    teleport(on);
    // Long enough to show that the new platform bears the runner, short enough that it has not
    // fallen yet.
    h->runFor(0.6);
    EXPECT_NEAR(character().transform().position().y, on.y, 0.3f) << "stands on the new platform";
    EXPECT_EQ(runner.returns(), 1);
}

TEST_F(SceneFlowTest, TheBarShowsHowFarAlongAndOnceClearedTheHazardsStopAndTheRunnerStays) {
    ASSERT_TRUE(loadShipped("ObstacleCourse"));
    // The bar is read at four points along the course as a fraction: near 0 at the start, between
    // 0.5 and 0.95 at the second checkpoint, and higher still just before the end.
    EXPECT_LT(get<Image>("Canvas/Progress/Fill").fillAmount(), 0.05f) << "at the start";
    teleport(pos("Checkpoint1"));
    const float halfway = get<Image>("Canvas/Progress/Fill").fillAmount();
    EXPECT_GT(halfway, 0.5f);
    EXPECT_LT(halfway, 0.95f);
    // 0.6 short of the finish along z, so the bar can be read before the level is won.
    teleport(pos("Finish") - Vec3{0, 0, 0.6f});
    EXPECT_GT(get<Image>("Canvas/Progress/Fill").fillAmount(), halfway) << "the bar shows how far along";
    teleport(pos("Finish"));
    h->runFor(0.2);
    ASSERT_TRUE(get<CourseLevel>("LevelController").won());
    // The rotations are taken after the win, so the three seconds below measure only what still
    // moves once the hazards are switched off.
    const Quat sweeper = obj("Sweeper").transform().rotation(), blade = obj("Pendulum1").transform().rotation();
    EXPECT_FALSE(get<Rotator>("Sweeper").enabled());
    EXPECT_FALSE(get<Pendulum>("Pendulum1").enabled());
    const Vec3 at = character().transform().position();
    h->runFor(3);
    EXPECT_LT(angle(obj("Sweeper").transform().rotation(), sweeper), 1e-4f);
    EXPECT_LT(angle(obj("Pendulum1").transform().rotation(), blade), 1e-4f);
    EXPECT_LT(distance(character().transform().position(), at), 0.05f) << "nothing moves the runner any more";
    EXPECT_TRUE(obj("Canvas/EndPanel").activeSelf());
    // A cleared level must not also be lost while time goes on running.
    EXPECT_FALSE(obj("Canvas/LevelRestart").activeSelf());
}

}  // namespace
}  // namespace mh::test
