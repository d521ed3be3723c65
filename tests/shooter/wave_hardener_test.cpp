// Waves that harden: wave 1 is the scene's own, each later one has more
// hazards, shorter waits and faster movers, and from a given wave the enemy
// ships aim; a scene without the hardener plays as it always did; a ship
// held still in the middle loses, and steering scores more.
#include "games/shooter/wave_hardener.h"

#include <map>
#include <numeric>

#include "engine/core/files.h"
#include "engine/physics/physics.h"
#include "games/shooter/shooter_bot.h"
#include "tests/shooter/shooter_fixture.h"

namespace mh::test {
namespace {

class WaveHardenerTest : public ShooterTest {
protected:
    void SetUp() override {
        ShooterTest::SetUp();
        // Moves down the field at 1 unit/s unless its wave pushes it faster.
        writeTemplate("t/mover", R"({"name": "mover", "tag": "Enemy", "components": [
            {"type": "RigidBody", "fields": {"useGravity": false}}, {"type": "Done_Mover", "fields": {"speed": -1}}]})");
    }
    void tapToStart() { ASSERT_TRUE(h->call("GameController", "Done_GameController", "StartGame")); }
    Done_GameController& controller() { return get<Done_GameController>("GameController"); }
};

TEST_F(WaveHardenerTest, EachWaveHasMoreFasterHazardsAndShorterWaitsUpToTheCaps) {
    ASSERT_TRUE(load(controllerJson(
        R"("spawnValues": [3, 0, 16], "hazardCount": 3, "spawnWait": 0.2, "startWait": 0.5, "waveWait": 1)",
        R"([{"template": "t/mover"}])",
        R"(, {"type": "WaveHardener", "fields": {"extraHazards": 2, "maxHazards": 6, "spawnWaitFactor": 0.5,
            "minSpawnWait": 0.08, "waveWaitFactor": 0.5, "minWaveWait": 0.3, "speedFactor": 1.5,
            "maxSpeedFactor": 2, "aimFromWave": 0}})")));
    tapToStart();
    const double tapped = now();
    std::map<SceneObject*, int> waveOf;
    std::map<int, double> begun;
    while (controller().wavesBegun() < 5 && now() < tapped + 10) {
        h->step(1);
        begun.emplace(controller().wavesBegun(), now());
        for (SceneObject* m : named("mover")) waveOf.emplace(m, controller().wavesBegun());
    }
    struct Wave {
        int wave, hazards;
        double begins, speed;  // begins: seconds after the tap
    } waves[] = {
        {1, 3, 0.5, 1},                   // the scene's own
        {2, 5, 0.5 + 3 * 0.2 + 1, 1.5},   // +2 hazards, waits halved, 1.5 x faster
        {3, 6, 2.1 + 5 * 0.1 + 0.5, 2},   // the caps: 6 hazards, 2 x the speed
        {4, 6, 3.1 + 6 * 0.08 + 0.3, 2},  // the least waits
    };
    for (const Wave& w : waves) {
        SCOPED_TRACE("wave " + std::to_string(w.wave));
        EXPECT_NEAR(begun[w.wave] - tapped, w.begins, 0.04);
        int hazards = 0;
        for (const auto& [m, wave] : waveOf) {
            if (wave != w.wave) continue;
            ++hazards;
            EXPECT_NEAR(m->getComponent<RigidBody>()->velocity().z, -w.speed, 1e-4);
        }
        EXPECT_EQ(hazards, w.hazards);
    }
}

TEST_F(WaveHardenerTest, FromItsWaveOnAnEnemyShipsGunPointsAtTheShip) {
    writeTemplate("t/bolt", R"({"name": "bolt", "components": [
        {"type": "RigidBody", "fields": {"useGravity": false}}, {"type": "Done_Mover", "fields": {"speed": 8}}]})");
    // A gunship that hangs where it appears and fires once, down the field.
    writeTemplate("t/gunship", R"({"name": "gunship", "tag": "Enemy", "components": [
        {"type": "RigidBody", "fields": {"useGravity": false}}, {"type": "Done_Mover", "fields": {"speed": 0}},
        {"type": "Done_WeaponController", "fields": {"shot": {"template": "t/bolt"},
            "shotSpawn": [{"ref": "ShotSpawn"}], "fireRate": 100, "delay": 0.2}}],
        "children": [{"name": "ShotSpawn", "position": [0, 0, -1], "rotation": [0, 180, 0]}]})");
    struct Case {
        float shipX, aimCone;
        float boltAngle;  // degrees from straight down, towards +x
    } cases[] = {{3, 45, 16.7f}, {-3, 45, -16.7f}, {8, 20, 20}, {0, 45, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE("ship at x " + std::to_string(c.shipX) + ", cone " + std::to_string(c.aimCone));
        newHarness();
        ASSERT_TRUE(
            load(controllerJson(
                     R"("spawnValues": [0, 0, 11], "hazardCount": 1, "spawnWait": 0.1, "startWait": 0, "waveWait": 1)",
                     R"([{"template": "t/gunship"}])",
                     R"(, {"type": "WaveHardener", "fields": {"extraHazards": 0, "speedFactor": 1, "aimFromWave": 2,
                "aimCone": )" +
                         std::to_string(c.aimCone) + "}}") +
                 R"(, {"name": "Ship", "tag": "Player", "position": [)" + std::to_string(c.shipX) + ", 0, 0]}"));
        tapToStart();
        h->runFor(1.0);
        ASSERT_EQ(count("bolt"), 1);
        const Vec3 plain = named("bolt")[0]->getComponent<RigidBody>()->velocity();
        EXPECT_NEAR(plain.x, 0, 1e-4) << "wave 1 fires straight down";
        EXPECT_NEAR(plain.z, -8, 1e-4);
        h->runFor(0.5);  // wave 2's ship has fired
        ASSERT_EQ(count("bolt"), 2);
        const Vec3 aimed = named("bolt")[1]->getComponent<RigidBody>()->velocity();
        EXPECT_NEAR(std::atan2(aimed.x, -aimed.z) * kRad2Deg, c.boltAngle, 0.2f);
        EXPECT_NEAR(aimed.length(), 8, 1e-3) << "aimed, not faster";
    }
}

TEST_F(WaveHardenerTest, WithoutAControllerBesideItItSaysSoAndTheWavesStayTheScenes) {
    ASSERT_TRUE(
        load(controllerJson(
                 R"("spawnValues": [3, 0, 16], "hazardCount": 2, "spawnWait": 0.1, "startWait": 0, "waveWait": 0.5)") +
             R"(, {"name": "Lost", "components": [{"type": "WaveHardener"}]})"));
    EXPECT_EQ(logCount("WaveHardener on 'Lost': needs a Done_GameController on its object"), 1);
    tapToStart();
    h->runFor(2.1);  // three waves
    EXPECT_EQ(count("rock"), 6);
}

// The shipped scene with the hardener taken out, and the run recorded
// before the hardener existed: the same seed and input give the same dump.
TEST_F(WaveHardenerTest, TheShippedSceneWithoutTheHardenerPlaysAsBefore) {
    std::string scene, timeline, recorded, error;
    ASSERT_TRUE(readRegularFile(std::string(MINIHAUL_CONTENT_DIR) + "/scenes/Game2_SpaceShooter.json", scene, error));
    ASSERT_TRUE(readRegularFile(MINIHAUL_SHOOTER_TEST_DATA "/plain_waves.timeline", timeline, error));
    ASSERT_TRUE(readRegularFile(MINIHAUL_SHOOTER_TEST_DATA "/plain_waves_dump.json", recorded, error));
    nlohmann::json doc = nlohmann::json::parse(scene);
    int removed = 0;
    for (auto& o : doc["objects"]) {
        if (o["name"] != "GameController") continue;
        nlohmann::json kept = nlohmann::json::array();
        for (const auto& c : o["components"]) (c["type"] == "WaveHardener" ? ++removed : (kept.push_back(c), 0));
        o["components"] = kept;
    }
    ASSERT_EQ(removed, 1) << "the shipped scene hardens its waves";
    const auto dumpAfterTheRecordedRun = [&](const std::string& file) {
        newHarness();
        Random::seed(7);
        EXPECT_TRUE(h->setTimeline(timeline, "plain_waves.timeline", error)) << error;
        EXPECT_TRUE(h->loadSceneFile(file));
        h->runFor(40);
        return h->dump().dump(2) + "\n";
    };
    EXPECT_TRUE(dumpAfterTheRecordedRun(writeFile(dir / "plain" / "Game2_SpaceShooter.json", doc.dump(2))) == recorded)
        << "the dump differs from tests/shooter/data/plain_waves_dump.json";
    // The recording reaches the waves the hardener changes: with it, the run differs.
    EXPECT_FALSE(dumpAfterTheRecordedRun(std::string(MINIHAUL_CONTENT_DIR) + "/scenes/Game2_SpaceShooter.json") ==
                 recorded);
}

constexpr double kThreeMinutes = 180;

TEST(ShooterHardening, HoldingFireInTheMiddleLosesWithinThreeMinutes) {
    int lost = 0;
    for (std::uint64_t seed = 1; seed <= 10; ++seed) {
        const ShooterBotRun r = playShooterStandingStill(seed, true, kThreeMinutes);
        ASSERT_TRUE(r.problem.empty()) << r.problem;
        lost += r.died;
        std::printf("seed %2llu: %s after %.1f s, wave %d, score %d\n", static_cast<unsigned long long>(seed),
                    r.died ? "lost" : "alive", r.seconds, r.wavesSurvived + 1, r.score);
    }
    EXPECT_GE(lost, 9) << "of 10 runs";
}

TEST(ShooterHardening, ScoresRiseWithSkill) {
    // Idle (never fires), holding fire in the middle, and the bot steering
    // for as long as it lives, over the same ten seeds: luck decides single
    // runs, skill the totals.
    int idle = 0, holding = 0, steering = 0;
    double holdingSeconds = 0, steeringSeconds = 0;
    for (std::uint64_t seed = 1; seed <= 10; ++seed) {
        const ShooterBotRun still = playShooterStandingStill(seed, false, kThreeMinutes);
        const ShooterBotRun firing = playShooterStandingStill(seed, true, kThreeMinutes);
        const ShooterBotRun bot = playShooterRun(seed, 0, 1000);
        EXPECT_TRUE(still.died) << seed;
        idle += still.score;
        holding += firing.score;
        steering += bot.score;
        holdingSeconds += firing.seconds;
        steeringSeconds += bot.seconds;
    }
    std::printf("ten runs: idle %d, holding fire %d (%.0f s), steering %d (%.0f s)\n", idle, holding, holdingSeconds,
                steering, steeringSeconds);
    EXPECT_LT(idle * 10, holding);
    EXPECT_LT(holding * 3, steering * 2) << "steering scores at least half as much again";
    EXPECT_GT(steeringSeconds, holdingSeconds) << "and lives longer";
}

}  // namespace
}  // namespace mh::test
