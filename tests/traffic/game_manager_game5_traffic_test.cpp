// The traffic level manager: the first entry's level, the tap that starts
// the run, coins stored one by one, the speed read-out, and one end panel.
#include "games/traffic/game_manager_game5_traffic.h"

#include "shell/level_store.h"
#include "tests/traffic/traffic_fixture.h"

namespace mh::test {
namespace {

// Tests the traffic level manager without a car in the scene: the tests raise the vehicle's static
// events by hand and read back labels, panels, stored keys and started clips. Anything the manager
// picks up at its start has to be set before loadLevel(), since that also runs the first frame.
// What an event does at once is checked straight after raise(); what takes game time needs the
// harness stepped first. Stored keys live in the harness, so a second load in the same test sees
// what the first one wrote.
class ManagerTest : public TrafficTest {
protected:
    // The sound object goes in beside the manager because tests count the clips an event starts.
    bool loadLevel() { return load(trafficSoundManagerJson() + "," + managerJson()); }
};

TEST_F(ManagerTest, TheSpeedTextStartsWithTheRawCapAndRoundsHalvesToEvenOnTheSpeedEvent) {
    struct Case {
        float cap;
        const char* atStart;
        const char* rounded;
    };
    // 12.5 and 13.5 are exact in a float, and only together do they pin the rule: rounding halves
    // up would turn 12.5 into 13, and cutting off would turn 13.5 into 13.
    for (const Case c : {Case{12.5f, "12.5", "12"}, Case{13.5f, "13.5", "14"}, Case{0, "0", "0"}}) {
        SCOPED_TRACE(c.cap);
        CarController::m_Topspeed = c.cap;
        ASSERT_TRUE(loadLevel());
        EXPECT_EQ(text("Canvas/Speed"), c.atStart);
        // Ten frames without the event show that the label is not refreshed by the passing of
        // time.
        h->step(10);
        EXPECT_EQ(text("Canvas/Speed"), c.atStart) << "no vehicle controller raises the speed event";
        CarController::OnSpeed.raise();
        EXPECT_EQ(text("Canvas/Speed"), c.rounded);
    }
}

TEST_F(ManagerTest, CoinsAreStoredOneByOneAndStayStoredInALostLevel) {
    h->prefs().setInt(std::string(keys::CoinGame5), 4);
    ASSERT_TRUE(loadLevel());
    EXPECT_EQ(text("Canvas/Coins"), "4");
    for (int i = 1; i <= 2; ++i) {
        MovePlayerTraffic::OnCoin.raise();
        // No frame runs between the raise and this read, so the coin must be stored inside the
        // event: 5 after the first, 6 after the second.
        EXPECT_EQ(readKey(keys::CoinGame5), 4 + i) << "stored at once";
    }
    EXPECT_EQ(text("Canvas/Coins"), "6");
    MovePlayerTraffic::OnGameRestart.raise();
    h->step(1);
    EXPECT_TRUE(active("Canvas/LevelRestart")) << "the crash panel comes at once";
    EXPECT_EQ(readKey(keys::CoinGame5), 6);
    EXPECT_EQ(sounds("coin"), 2);
    EXPECT_EQ(sounds("truck_crash"), 1);
}

TEST_F(ManagerTest, TheFirstStartCreatesTheCoinKeyAndTheTapSwapsThePrompts) {
    ASSERT_TRUE(loadLevel());
    // Asks for the key itself, since a count of 0 would not show whether anything was stored.
    EXPECT_TRUE(h->dump()["prefs"].contains("CoinGame5"));
    EXPECT_EQ(readKey(keys::Game9TrafficRun), 1);
    EXPECT_TRUE(active("Canvas/TapToPlay"));
    EXPECT_FALSE(active("Canvas/TapToStop"));
    EXPECT_TRUE(MovePlayerTraffic::stopGame);
    int starts = 0;
    struct Count {
        int* n;
        void hit() { ++*n; }
    } counter{&starts};
    GameManagerGame5Traffic::OnStartGame.subscribe(&counter, &Count::hit);
    ASSERT_TRUE(h->call("LevelController", "GameManagerGame5Traffic", "StartGameTraffic"));
    // The event is static and outlives this test's local counter, so the same object and method
    // pair has to come off before the counter goes.
    GameManagerGame5Traffic::OnStartGame.unsubscribe(&counter, &Count::hit);
    EXPECT_EQ(starts, 1);
    EXPECT_FALSE(active("Canvas/TapToPlay"));
    EXPECT_TRUE(active("Canvas/TapToStop"));
}

// The finish shows the level-complete panel two seconds later; a crash
// after it still happens (the car raises it) but the level keeps its one
// panel. And the other way round: a crash decides the level at once.
TEST_F(ManagerTest, TheFirstOutcomeDecidesTheOnePanel) {
    ASSERT_TRUE(loadLevel());
    MovePlayerTraffic::OnGameOver.raise();
    h->runFor(1);
    MovePlayerTraffic::OnGameRestart.raise();
    // 1 + 0.9 = 1.9 s after the finish, just short of the panel; the next 0.2 s takes it to 2.1 s.
    h->runFor(0.9);
    EXPECT_FALSE(active("Canvas/LevelComplete")) << "not before 2 s";
    EXPECT_FALSE(active("Canvas/LevelRestart"));
    h->runFor(0.2);
    EXPECT_TRUE(active("Canvas/LevelComplete"));
    EXPECT_FALSE(active("Canvas/LevelRestart"));
    EXPECT_EQ(get<GameManagerGame5Traffic>("LevelController").outcome(), GameManagerGame5Traffic::Outcome::Won);

    ASSERT_TRUE(loadLevel());
    MovePlayerTraffic::OnGameRestart.raise();
    MovePlayerTraffic::OnGameOver.raise();
    // Longer than the 2 s a finish waits, so a complete panel still pending after the crash would
    // have shown by now.
    h->runFor(2.5);
    EXPECT_TRUE(active("Canvas/LevelRestart"));
    EXPECT_FALSE(active("Canvas/LevelComplete"));
}

TEST_F(ManagerTest, TheFirstEntryEverBuildsElementZeroAndTheNextLoadLevelOne) {
    writeTemplate("lv/Zero", R"({"name": "Zero"})");
    writeTemplate("lv/One", R"({"name": "One"})");
    const std::string scene = R"({"name": "LevelGenerator", "components": [{"type": "LevelGeneratorGame5Traffic",
        "fields": {"_buildPoint": {"ref": "BuildPoint"}, "_levelCar": [{"template": "lv/Zero"}, {"template": "lv/One"}]}}]},
        {"name": "BuildPoint", "position": [0, 0, 5]},)" +
                              trafficSoundManagerJson() + "," + managerJson();
    // loadOnly() runs no frame, so what is found next was built while the scene loaded; the step
    // after it lets the manager store 1.
    ASSERT_TRUE(loadOnly(scene));
    EXPECT_NE(h->find("BuildPoint/Zero"), nullptr) << "built at wake-up, before the counter is stored";
    h->step(1);
    EXPECT_EQ(readKey(keys::Game9TrafficRun), 1);
    // Same harness and same scene text: only the stored counter differs, and its 1 now picks the
    // second template.
    ASSERT_TRUE(load(scene));
    EXPECT_EQ(h->find("BuildPoint/Zero"), nullptr);
    ASSERT_NE(h->find("BuildPoint/One"), nullptr);
    EXPECT_EQ(obj("BuildPoint/One").transform().position(), (Vec3{0, 0, 5}));
}

}  // namespace
}  // namespace mh::test
