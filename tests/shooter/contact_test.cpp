// The hazards' contacts: what dies, what explodes, what scores, and what a
// hazard lets through.
#include <algorithm>
#include <vector>

#include "engine/physics/physics.h"
#include "games/shooter/done_game_controller.h"
#include "tests/shooter/shooter_fixture.h"

namespace mh::test {
namespace {

// Flies small trigger spheres into a still hazard and checks who dies, which explosion appears and
// what is scored, with the visitor's tag deciding the outcome. A hazard count of 0 keeps the
// controller's waves from adding hazards of their own, so the counts concern the objects written
// by the test. Scenes are joined from JSON text by hazardJson and visitorJson, loaded, and run
// long enough for the contact to happen. Explosions are templates holding nothing but a name, and
// are found by counting that name.
const std::string kQuiet = R"("spawnValues": [0, 0, 0], "hazardCount": 0, "spawnWait": 1, "startWait": 1, "waveWait": 1)";

// A still hazard at the origin; `explosion` is a template field value.
std::string hazardJson(const std::string& explosion, int points = 10) {
    // The explosion is pasted in as raw JSON, so callers pass either a template object or the word
    // null. The player explosion is fixed to t/shipboom.
    return R"({"name": "Hazard", "tag": "Enemy", "components": [
        {"type": "RigidBody", "fields": {"useGravity": false}},
        {"type": "SphereCollider", "fields": {"radius": 0.5, "isTrigger": true}},
        {"type": "Done_DestroyByContact", "fields": {"explosion": )" + explosion +
           R"(, "playerExplosion": {"template": "t/shipboom"}, "scoreValue": )" + std::to_string(points) + "}}]}";
}

// Something flying into the hazard from below at 5 units a second.
std::string visitorJson(const std::string& name, const std::string& tag, float x = 0, float z = -2) {
    // The spheres touch when their centres are 0.2 + 0.5 = 0.7 apart. From z -2 that is 1.3 units
    // at speed 5, about 0.26 s, so a run of 1 s covers the contact.
    return R"({"name": ")" + name + R"(", "tag": ")" + tag + R"(", "position": [)" + std::to_string(x) + ", 0, " +
           std::to_string(z) + R"(], "components": [
        {"type": "RigidBody", "fields": {"useGravity": false}},
        {"type": "SphereCollider", "fields": {"radius": 0.2, "isTrigger": true}},
        {"type": "Done_Mover", "fields": {"speed": 5}}]})";
}

class HazardContactTest : public ShooterTest {
protected:
    // The templates are written before a test loads its scene, since the hazard's fields name them
    // by path.
    void SetUp() override {
        ShooterTest::SetUp();
        writeTemplate("t/boom", R"({"name": "boom"})");
        writeTemplate("t/shipboom", R"({"name": "shipboom"})");
    }
    Done_GameController& controller() { return get<Done_GameController>("GameController"); }
};

TEST_F(HazardContactTest, ABoltAndTheHazardItHitsBothDieTheHazardExplodesAndScores) {
    // The tag Untagged matches none of Player, Enemy and Boundary, and gives the plain hit.
    ASSERT_TRUE(load(controllerJson(kQuiet) + "," + hazardJson(R"({"template": "t/boom"})") + "," +
                     visitorJson("Bolt", "Untagged")));
    h->runFor(1);
    EXPECT_EQ(count("Hazard"), 0);
    EXPECT_EQ(count("Bolt"), 0);
    ASSERT_EQ(count("boom"), 1);
    // The hazard never moves, so z 0 is its own position; the bolt's would be near -0.7.
    EXPECT_NEAR(named("boom")[0]->transform().position().z, 0, 1e-3) << "where the hazard died";
    EXPECT_EQ(count("shipboom"), 0);
    EXPECT_EQ(controller().currentScore(), 10);
    EXPECT_EQ(text("Canvas/Score"), "Score: 10");
    EXPECT_FALSE(controller().isGameOver());
}

TEST_F(HazardContactTest, AHazardWithoutAnExplosionStillDiesAndScores) {
    ASSERT_TRUE(load(controllerJson(kQuiet) + "," + hazardJson("null", 7) + "," + visitorJson("Bolt", "Untagged")));
    h->runFor(1);
    EXPECT_EQ(count("Hazard"), 0);
    EXPECT_EQ(count("Bolt"), 0);
    EXPECT_EQ(count("boom"), 0);
    EXPECT_EQ(controller().currentScore(), 7);
}

TEST_F(HazardContactTest, TheHitThatKillsTheShipEndsTheRunAndStillScores) {
    ASSERT_TRUE(load(controllerJson(kQuiet) + "," + hazardJson(R"({"template": "t/boom"})") + "," +
                     visitorJson("Ship", "Player")));
    h->runFor(1);
    EXPECT_EQ(count("Ship"), 0);
    EXPECT_EQ(count("Hazard"), 0);
    ASSERT_EQ(count("shipboom"), 1);
    // The ship's centre, where its sphere first touched the hazard's (0.2 + 0.5 below it).
    EXPECT_NEAR(named("shipboom")[0]->transform().position().z, -0.7f, 0.15f) << "where the ship was";
    EXPECT_EQ(count("boom"), 1);
    EXPECT_TRUE(controller().isGameOver());
    // The same contact both ends the run and scores, so points must still be accepted after the
    // game over.
    EXPECT_EQ(controller().currentScore(), 10) << "scored after the game over";
}

TEST_F(HazardContactTest, BoundaryAndEnemyObjectsPassThroughAHazard) {
    ASSERT_TRUE(load(controllerJson(kQuiet) + "," + hazardJson(R"({"template": "t/boom"})") + "," +
                     visitorJson("Rock", "Enemy", -0.1f) + "," + visitorJson("Edge", "Boundary", 0.1f)));
    // By 1.5 s both visitors have flown from z -2 to about 5.5, right through the hazard and out
    // the other side.
    h->runFor(1.5);
    EXPECT_EQ(count("Hazard"), 1);
    EXPECT_EQ(count("Rock"), 1);
    EXPECT_EQ(count("Edge"), 1);
    EXPECT_EQ(count("boom"), 0);
    EXPECT_EQ(controller().currentScore(), 0);
}

TEST_F(HazardContactTest, TwoBoltsInOneStepKillTheHazardOnceAndScoreOnce) {
    // The offsets of -0.1 and 0.1 mirror each other, so both bolts reach the hazard at the same
    // distance and in the same step.
    ASSERT_TRUE(load(controllerJson(kQuiet) + "," + hazardJson(R"({"template": "t/boom"})") + "," +
                     visitorJson("BoltA", "Untagged", -0.1f) + "," + visitorJson("BoltB", "Untagged", 0.1f)));
    h->runFor(1);
    EXPECT_EQ(count("Hazard"), 0);
    EXPECT_EQ(count("boom"), 1) << "one explosion";
    EXPECT_EQ(controller().currentScore(), 10) << "one score";
    EXPECT_EQ(count("BoltA") + count("BoltB"), 1) << "the hazard takes one bolt with it";
}

TEST_F(HazardContactTest, WithoutAControllerEachHazardSaysSoOnceAtItsStartAndStillDies) {
    writeTemplate("t/hazard", hazardJson("null"));
    ASSERT_TRUE(load(hazardJson("null") + "," + visitorJson("Bolt", "Untagged")));
    std::vector<DataError> errors;
    const Template late(h->content().templateByPath("t/hazard", errors));
    ASSERT_TRUE(late.valid());
    // Placed at (5, 0, 5), away from the bolt's path along x 0, so this hazard is not hit. It is
    // created after the load, so its message comes from its own start.
    instantiate(late, {5, 0, 5}, Quat::identity());
    h->runFor(1);
    const auto& lines = Log::lines();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "Cannot find 'GameController' script"), 2) << "once per hazard";
    EXPECT_EQ(count("Hazard"), 0) << "the one that was hit is gone";
    // The late hazard is counted as "hazard", after its template path, although the JSON names it
    // "Hazard". That keeps the two apart in these counts.
    EXPECT_EQ(count("hazard"), 1) << "the other stays";
    EXPECT_EQ(count("Bolt"), 0);
}

}  // namespace
}  // namespace mh::test
