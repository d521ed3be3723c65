// The wave spawner and score: the tap, the rhythm of the waves, where
// hazards appear, the end of a run and the high-score rule.
#include "games/shooter/done_game_controller.h"

#include <algorithm>

#include "shell/level_store.h"
#include "tests/shooter/shooter_fixture.h"

namespace mh::test {
namespace {

// Drives the wave controller from the tap to the end of a run and checks spawn times, spawn
// positions, the panels and the stored high score. Most tests load a controller with this tuning,
// call tapToStart, and step until a condition holds, comparing game times. One wave here is three
// spawns, each followed by 0.5 s, and then a 2 s pause; a game over is acted on at the wave's end.
// The record is read from the prefs when the scene starts, so a test that needs one stores it
// before loading.
const std::string kTuning =
    R"("spawnValues": [3, 1.5, 16], "hazardCount": 3, "spawnWait": 0.5, "startWait": 1, "waveWait": 2)";

class WaveTest : public ShooterTest {
protected:
    Done_GameController& controller() { return get<Done_GameController>("GameController"); }
    // An ASSERT inside a helper leaves the helper, not the test, so after a failed call the test
    // body still goes on.
    void tapToStart() { ASSERT_TRUE(h->call("GameController", "Done_GameController", "StartGame")); }
    // Steps until `done` holds, one frame at a time; the time it first held.
    template <class F>
    double stepUntil(F done, double limit) {
        // The condition is tested before each step, so one that already holds costs no time.
        // Running out of time gives -1, which callers catch with a check for a positive time or
        // through the expected value.
        const double end = now() + limit;
        while (!done() && now() < end) h->step(1);
        return done() ? now() : -1;
    }
};

TEST_F(WaveTest, NothingSpawnsBeforeTheTapAndTheFirstWaveWaitsStartWait) {
    ASSERT_TRUE(load(controllerJson(kTuning)));
    EXPECT_TRUE(active("Canvas/Tap"));
    EXPECT_FALSE(active("Canvas/Restart"));
    EXPECT_FALSE(active("Canvas/Complete"));
    EXPECT_EQ(text("Canvas/Score"), "Score: 0");
    // Ten times the startWait, so a countdown running without the tap would have shown up.
    h->runFor(10);
    EXPECT_EQ(count("rock"), 0) << "no hazard before the tap";
    tapToStart();
    EXPECT_FALSE(active("Canvas/Tap"));
    const double tapped = now();
    const double first = stepUntil([&] { return count("rock") > 0; }, 5);
    EXPECT_NEAR(first - tapped, 1.0, 0.04) << "startWait";
}

TEST_F(WaveTest, SpawnsLieOnTheSpawnLineWithNoRotationAndReachBothEnds) {
    // The 50 spawns fit in the 3 s run even if each takes two frames, about 1.7 s in total. The
    // waveWait of 100 keeps a second wave from adding to the count.
    ASSERT_TRUE(load(controllerJson(R"("spawnValues": [3, 1.5, 16], "hazardCount": 50, "spawnWait": 0.02,
                                        "startWait": 0, "waveWait": 100)")));
    tapToStart();
    h->runFor(3);
    const auto rocks = named("rock");
    ASSERT_EQ(rocks.size(), 50u);
    // Both start beyond the opposite end of the line, so the first rock replaces them.
    float lo = 10, hi = -10;
    for (SceneObject* r : rocks) {
        const Vec3 p = r->transform().position();
        EXPECT_GE(p.x, -3.0f);
        EXPECT_LE(p.x, 3.0f);
        EXPECT_EQ(p.y, 1.5f);
        EXPECT_EQ(p.z, 16.0f);
        const Quat q = r->transform().rotation();
        // For a unit quaternion, w of 1 leaves nothing for x, y and z, so this one component is
        // enough.
        EXPECT_EQ(q.w, 1.0f) << "identity rotation";
        lo = std::min(lo, p.x);
        hi = std::max(hi, p.x);
    }
    EXPECT_LT(lo, -2.5f) << "the line is used out to its left end";
    EXPECT_GT(hi, 2.5f) << "and to its right end";
}

TEST_F(WaveTest, GameOverMidWaveStillSpawnsTheRestAndThePanelFollowsTheWavesEnd) {
    ASSERT_TRUE(load(controllerJson(kTuning)));
    tapToStart();
    // Leaves the run right after the first of three hazards, so the game over falls inside the
    // wave.
    stepUntil([&] { return count("rock") == 1; }, 5);
    controller().GameOver();
    double lastSpawn = stepUntil([&] { return count("rock") == 3; }, 5);
    ASSERT_GT(lastSpawn, 0) << "the wave's other two hazards still come";
    const double panel = stepUntil([&] { return active("Canvas/Restart"); }, 10);
    ASSERT_GT(panel, 0);
    // The last hazard is followed by its spawnWait too, so the panel comes 2.6 s after it.
    EXPECT_NEAR(panel - lastSpawn, 0.5 + 2 + 0.1, 0.05) << "spawnWait + waveWait + 0.1 s";
    h->runFor(5);
    EXPECT_EQ(count("rock"), 3) << "no further wave";
    EXPECT_TRUE(controller().hasEnded());
    const auto heard = sounds();
    EXPECT_EQ(std::count(heard.begin(), heard.end(), "game_over"), 1);
    EXPECT_FALSE(active("Canvas/Complete")) << "the waves never lead to the level-complete panel";
}

TEST_F(WaveTest, WithNoHazardsAWaveIsOnlyItsPauseSoGameOverIsNoticedWithinOneWaveWait) {
    ASSERT_TRUE(load(controllerJson(R"("spawnValues": [3, 0, 16], "hazardCount": 0, "spawnWait": 0.5,
                                        "startWait": 1, "waveWait": 2)")));
    tapToStart();
    const double tapped = now();
    h->runFor(4.5);  // waves end at 3 and 5 s after the tap
    // Called at 4.5 s, between two wave ends, so it is noticed at 5 s and the panel follows at 5.1
    // s.
    controller().GameOver();
    const double panel = stepUntil([&] { return active("Canvas/Restart"); }, 10);
    EXPECT_NEAR(panel - tapped, 5.0 + 0.1, 0.05);
    EXPECT_EQ(count("rock"), 0);
}

TEST_F(WaveTest, TheHighScoreLabelStaysEmptyUntilTheRunEndsThenShowsTheStoredRecord) {
    struct Case {
        // In order: no record yet, a tie, a lower score and a higher one.
        int record, score, stored;
    } cases[] = {{0, 30, 30}, {50, 50, 50}, {50, 40, 50}, {50, 60, 60}};
    for (const Case& c : cases) {
        SCOPED_TRACE("record " + std::to_string(c.record) + ", score " + std::to_string(c.score));
        // Stored before the load, because the controller takes its record when it starts.
        h->prefs().setInt("HighScoreGame2", c.record);
        ASSERT_TRUE(load(controllerJson(kTuning)));
        EXPECT_EQ(controller().startingHighScore(), c.record);
        tapToStart();
        // The last 10 points are held back until after the game over. With a record of 50 and a
        // score of 60, the run stands at a tie when the ship dies and becomes a record through the
        // late hit alone.
        controller().AddScore(c.score - 10);
        controller().GameOver();
        controller().AddScore(10);  // a hit after the death still counts
        EXPECT_EQ(text("Canvas/Score"), "Score: " + std::to_string(c.score));
        // The wave ends 1 + 3 x 0.5 + 2 = 4.5 s after the tap, so 2 s is well inside it.
        h->runFor(2);  // still in the wave in which the ship died
        EXPECT_TRUE(text("Canvas/Restart/HighScore").empty()) << "filled only when the run ends";
        EXPECT_EQ(stored("HighScoreGame2"), c.record) << "written once, at the wave's end";
        stepUntil([&] { return controller().hasEnded(); }, 10);
        EXPECT_EQ(stored("HighScoreGame2"), c.stored) << "strictly greater replaces, a tie does not";
        EXPECT_FALSE(active("Canvas/Restart")) << "the panel comes 0.1 s later";
        h->runFor(0.15);
        EXPECT_TRUE(active("Canvas/Restart"));
        EXPECT_EQ(text("Canvas/Restart/HighScore"), "High Score: " + std::to_string(c.stored));
    }
}

TEST_F(WaveTest, TheFirstStartCreatesTheKeyAndTheRecordIsReadOnce) {
    ASSERT_TRUE(load(controllerJson(kTuning)));
    const nlohmann::json prefs = h->dump()["prefs"];
    ASSERT_TRUE(prefs.contains("HighScoreGame2")) << "stored as 0 at the first start";
    EXPECT_EQ(prefs["HighScoreGame2"], 0);
    tapToStart();
    h->prefs().setInt("HighScoreGame2", 500);  // changed behind the run's back
    controller().AddScore(100);
    controller().GameOver();
    stepUntil([&] { return controller().hasEnded(); }, 10);
    // 100 beats the 0 read at the start and is written, though it is below the 500 now in the
    // prefs.
    EXPECT_EQ(stored("HighScoreGame2"), 100) << "compared with the record read at the start";
}

TEST_F(WaveTest, LevelCompletePauseShowsTheCompletePanelOneSecondLater) {
    ASSERT_TRUE(load(controllerJson(kTuning)));
    // Called without a tap: this panel needs no running wave. The two runs below stop at 0.9 s and
    // 1.05 s, either side of the one second.
    ASSERT_TRUE(h->call("GameController", "Done_GameController", "LevelCompletePause"));
    h->runFor(0.9);
    EXPECT_FALSE(active("Canvas/Complete"));
    h->runFor(0.15);
    EXPECT_TRUE(active("Canvas/Complete"));
}

TEST_F(WaveTest, AnEmptyHazardListIsReportedAndSpawnsNothing) {
    ASSERT_TRUE(load(controllerJson(kTuning, "[]")));
    tapToStart();
    // Runs past the 1 s startWait, so the controller has reached the point where it would spawn.
    h->runFor(3);
    EXPECT_EQ(count("rock"), 0);
    const auto& lines = Log::lines();
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(),
                            [](const std::string& l) { return l.find("'hazards' is empty") != std::string::npos; }));
}

}  // namespace
}  // namespace mh::test
