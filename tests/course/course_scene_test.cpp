// The two shipped scenes end to end: the finish shows one end panel with
// the win sound, its buttons play again or go to the hub, and the course's
// pit sends the character back to the checkpoint it last crossed, and its
// bridge still crosses the pit once the platforms have fallen.
#include "engine/core/engine.h"
#include "props/course_character.h"
#include "tests/props/props_fixture.h"

namespace mh::test {
namespace {

class SceneFlowTest : public PropsTest {
protected:
    int sounds(const std::string& clip) const {
        int n = 0;
        const nlohmann::json state = h->dump();
        for (const auto& s : state["sounds"]) n += s["clip"] == clip;
        return n;
    }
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
    void teleport(Vec3 p) {
        character().transform().setPosition(p);
        h->step(1);
    }
};

TEST_F(SceneFlowTest, ReachingTheEndShowsOnePanelWithTheWinSoundAndPlayAgainReloads) {
    struct Case {
        std::string scene, end;
    };
    for (const Case& c : {Case{"ObstacleCourse", "Finish"}, Case{"ArenaShooter", "Exit"}}) {
        ASSERT_TRUE(loadShipped(c.scene)) << c.scene;
        const int wins = sounds("game_win");  // the run's sounds so far
        EXPECT_FALSE(obj("Canvas/EndPanel").activeSelf()) << c.scene;
        const Vec3 end = pos(c.end);
        teleport(end);
        teleport(end + Vec3{0, 0, 0.01f});
        h->runFor(0.3);
        EXPECT_FALSE(obj("Canvas/EndPanel").activeSelf()) << "shown after its pause, " << c.scene;
        h->runFor(0.5);
        EXPECT_TRUE(obj("Canvas/EndPanel").activeSelf()) << c.scene;
        EXPECT_EQ(sounds("game_win") - wins, 1) << "one end, one sound, " << c.scene;
        ASSERT_TRUE(h->click("Canvas/EndPanel/PlayAgain"));
        h->runFor(0.3);
        const auto loads = h->engine().loads();
        ASSERT_GE(loads.size(), 2u);
        EXPECT_EQ(loads.back(), c.scene);
        EXPECT_EQ(loads[loads.size() - 2], c.scene) << "played again";
    }
}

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
    const Vec3 start = character().transform().position();
    teleport(pos("Pit1"));
    h->step(2);
    CourseCharacter& runner = *character().getComponent<CourseCharacter>();
    EXPECT_EQ(runner.returns(), 1);
    EXPECT_NEAR(distance(character().transform().position(), start), 0, 0.2f) << "no checkpoint yet: the start";
    teleport(pos("Checkpoint1"));
    EXPECT_EQ(sounds("signal"), 1);
    teleport(pos("Pendulum1/Blade"));
    h->step(2);
    EXPECT_GE(runner.returns(), 1);
    EXPECT_NEAR(distance(runner.checkpoint(), pos("Checkpoint1")), 0, 1e-4f);
}

TEST_F(SceneFlowTest, TheBridgeStillCrossesThePitOnceThePlatformsHaveFallen) {
    ASSERT_TRUE(loadShipped("ObstacleCourse"));
    CourseCharacter& runner = *character().getComponent<CourseCharacter>();
    teleport(pos("FallPlats/Plat0") + Vec3{0, 0.7f, 0});
    h->runFor(2);
    EXPECT_EQ(h->find("FallPlats/Plat0"), nullptr) << "the platform fell";
    const int returns = runner.returns();
    const Vec3 onBridge = pos("Bridge") + Vec3{0, 0.7f, 0};
    teleport(onBridge);
    h->runFor(1);
    EXPECT_EQ(runner.returns(), returns);
    EXPECT_NEAR(character().transform().position().y, onBridge.y, 0.3f) << "stands on the bridge";
}

}  // namespace
}  // namespace mh::test
