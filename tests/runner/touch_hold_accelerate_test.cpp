// The rider: its three events, the track keeping and the respawn search.
#include "engine/physics/physics.h"
#include "tests/runner/runner_fixture.h"

namespace mh::test {
namespace {

// Puts a rider car among boxes with tags, sets it moving or displaces it, and checks the events
// raised and the state the car is left in. The events call plain functions, so the counts live in
// these globals, and SetUp zeroes them before it subscribes. The finish and restart handlers are
// subscribed for each test, the coin handler just in the coin test. Scenes are joined from the
// JSON that rider() and box() return, and the tests set position and velocity after loading.
int finishes = 0, restarts = 0, coins = 0;
void onFinish() {
    ++finishes;
}
void onRestart() {
    ++restarts;
}

// Starts with a comma because it is appended to the car's component list. A deadHeight of -5 is
// what makes the fall to y = -6 further down count as one.
const std::string kRider = R"(, {"type": "TouchHoldAccelerate", "fields": {"deadHeight": -5,
                                 "_destroyCoinEffect": {"template": "fx/coin"}}})";

class RiderTest : public RunnerTest {
protected:
    void SetUp() override {
        RunnerTest::SetUp();
        finishes = restarts = coins = 0;
        TouchHoldAccelerate::OnGameOver.subscribe(&onFinish);
        TouchHoldAccelerate::OnGameRestart.subscribe(&onRestart);
        writeTemplate("fx/coin", R"({"name": "coin", "rotation": [0, 90, 0]})");
    }
    std::string rider(Vec3 at, Vec3 euler = {}) { return carJson("Car", at, kRider, "Player", euler); }
    // The extra text goes inside the component list after the collider, so it must begin with a
    // comma, as the trap's does.
    std::string box(const std::string& name, const std::string& tag, Vec3 at, Vec3 size, bool trigger,
                    const std::string& extra = {}) {
        return R"({"name": ")" + name + R"(", "tag": ")" + tag + R"(", "position": )" + vec(at).dump() +
               R"(, "components": [{"type": "BoxCollider", "fields": {"size": )" + vec(size).dump() +
               R"(, "isTrigger": )" + (trigger ? "true" : "false") + "}}" + extra + "]}";
    }
    SceneObject& car() { return obj("Car"); }
    RigidBody& body() { return get<RigidBody>("Car"); }
};

TEST_F(RiderTest, FinishBoxRaisesGameOverOnceAndFreezesTheCar) {
    // The second wall stands behind the first: a car that got through would meet it and could
    // raise the event again. Neither is a trigger, so this is a solid hit.
    ASSERT_TRUE(load(rider({0, 1, 0}) + "," + box("Wall", "FinishBox", {0, 1, 6}, {6, 3, 1}, false) + "," +
                     box("Wall2", "FinishBox", {0, 1, 9}, {6, 3, 1}, false)));
    body().setVelocity({0, 0, 10});
    h->runFor(2);
    EXPECT_EQ(finishes, 1);
    EXPECT_TRUE(body().isKinematic);
    EXPECT_FALSE(body().detectCollisions);
    EXPECT_LT(car().transform().position().z, 5);
}

TEST_F(RiderTest, ContactBoxesRaiseRestartEachTimeAndTheCarDrivesOn) {
    ASSERT_TRUE(load(rider({0, 1, 0}) + "," + box("A", "ContactBox", {0, 1, 6}, {4, 3, 1}, true) + "," +
                     box("B", "ContactBox", {0, 1, 14}, {4, 3, 1}, true)));
    // At 12 units a second the car covers about 24 in two seconds, enough to cross both triggers
    // and pass z = 20 if nothing slows it.
    body().setVelocity({0, 0, 12});
    h->runFor(2);
    EXPECT_EQ(restarts, 2);
    EXPECT_FALSE(body().isKinematic);
    EXPECT_GT(car().transform().position().z, 20);
}

// Set by the coin test after loading, before the car gets there, so the handler can tell whether
// the coin still exists when the event arrives.
Ref<SceneObject> coinSeen;
// Taken inside the event, since the car moves on afterwards and the effect's z is compared exactly
// with it.
float carZAtCoin = 0;
bool coinAliveAtEvent = false;
void onCoin() {
    ++coins;
    coinAliveAtEvent = coinSeen && !coinSeen->destroyRequested();
    carZAtCoin = findByTag("Player")->transform().position().z;
}

TEST_F(RiderTest, CoinRaisesOnCoinThenLeavesTheEffectAtCoinXCoinYPlusOneTwoAndTheCarsZ) {
    TouchHoldAccelerate::OnCoin.subscribe(&onCoin);
    // The coin is 5 wide around x = 2, so it spans -0.5 to 4.5 and reaches a car on the centre
    // line. Its centre still differs from the car's x, which shows whose x the effect takes.
    ASSERT_TRUE(load(rider({0, 1, 24}) + "," + box("Coin", "Coin", {2, 1, 30}, {5, 1, 1}, true)));
    coinSeen = h->find("Coin");
    body().setVelocity({0, 0, 5});
    h->runFor(1.5);
    EXPECT_EQ(coins, 1);
    EXPECT_TRUE(coinAliveAtEvent) << "the event comes before the coin goes";
    EXPECT_EQ(h->find("Coin"), nullptr);
    // Names are case-sensitive: "Coin" is the scene's object, now gone, and "coin" is the effect
    // made from the template.
    const SceneObject* effect = h->find("coin");
    ASSERT_NE(effect, nullptr);
    // Height 1 + 1.2 = 2.2.
    EXPECT_EQ(effect->transform().position(), (Vec3{2, 2.2f, carZAtCoin}));
    EXPECT_EQ(effect->transform().rotation(), Quat::fromEuler(0, 90, 0)) << "the template's own rotation";
}

TEST_F(RiderTest, DriftIsPutBackOnTheCentreLineWithRollClearedInTheSameFrame) {
    ASSERT_TRUE(load(rider({0, 1, 0})));
    // Drift, heading and roll are all set before one frame. The x offset and roll must go, while z
    // and the 10 degree heading must stay.
    car().transform().setPosition({0.3f, 1, 4});
    car().transform().setEulerAngles({0, 10, 20});
    h->step(1);
    const Vec3 p = car().transform().position();
    const Vec3 e = car().transform().eulerAngles();
    EXPECT_EQ(p.x, 0);
    EXPECT_NEAR(p.z, 4, 1e-3);
    EXPECT_NEAR(e.y, 10, 1e-3);
    EXPECT_NEAR(e.z, 0, 1e-3);
}

// A car facing backwards (more than 160 degrees either way) respawns; a
// slight turn either way (10 right, 350 = 10 left) and 160 either way (160,
// 200) do not.
TEST_F(RiderTest, OnlyABackwardHeadingRespawnsTheCar) {
    // Ground to the side gives the respawn somewhere to land, away from the car's own line.
    const std::string ground = box("Ground", "Untagged", {-20, 0, 0}, {20, 1, 40}, false);
    struct Case {
        float heading;
        bool respawns;
    } cases[] = {{10, false}, {160, false}, {170, true}, {190, true}, {200, false}, {350, false}};
    for (const Case& c : cases) {
        ASSERT_TRUE(load(rider({0, 3, 2}, {0, c.heading, 0}) + "," + ground));
        h->step(1);
        // Height tells the cases apart: the car starts at y = 3, and a respawn lifts it to five
        // above the ground's anchor at y = 0.
        const bool respawned = std::fabs(car().transform().position().y - 5.0f) < 1e-3f;
        EXPECT_EQ(respawned, c.respawns) << "heading " << c.heading;
    }
}

TEST_F(RiderTest, RespawnSkipsTrapsStepsLeftFromTheFallAndLandsAboveTheGroundAtTheStartLine) {
    const std::string trap = R"(, {"type": "Trap"})";
    std::string scene = rider({0, 1, 3});
    // Traps at x = -5, -10 and -15 lie between the start line and the ground at -20, so a search
    // that accepted one would stop too early.
    for (int i = 0; i < 3; ++i)
        scene += "," + box("Trap" + std::to_string(i), "Untagged", {-5.0f - 5 * i, 0, 3}, {2, 1, 2}, false, trap);
    // The ground's anchor is off to the side; its collider reaches the start line.
    scene += R"(, {"name": "Tile", "position": [-20, 2, 10], "components": [
        {"type": "BoxCollider", "fields": {"center": [0, 0, -7], "size": [2, 1, 2]}}]})";
    ASSERT_TRUE(load(scene));
    // Below deadHeight and far ahead at z = 40, where there is no ground. The search has to look
    // at the start line's z = 3, where the ground's collider lies (10 - 7).
    car().transform().setPosition({0, -6, 40});
    body().setVelocity({3, -4, 5});
    h->step(1);
    // The tolerance leaves room for movement within the frame: a speed of about 7.1 over one 0.02
    // s physics step is 0.14.
    EXPECT_NEAR(distance(get<TouchHoldAccelerate>("Car").fallPosition(), Vec3{0, -6, 40}), 0, 0.25f);
    const Vec3 p = car().transform().position();
    // The respawn puts it at (-20, 7, 13); the track keeping of the same frame pulls it onto x = 0.
    EXPECT_EQ(p, (Vec3{0, 7, 13}));
    EXPECT_EQ(car().transform().rotation(), Quat::identity());
    EXPECT_EQ(body().velocity(), Vec3::zero());
}

TEST_F(RiderTest, HoldingPushesForwardAndNothingElseDoes) {
    ASSERT_TRUE(load(rider({0, 1, 0})));
    // With no finger down the velocity has to stay exactly zero, so whatever is measured below
    // comes from the hold.
    h->step(10);
    EXPECT_EQ(body().velocity(), Vec3::zero());
    Input::pushPointerDown({640, 360});
    h->step(6);
    // Each physics step adds 20 x 0.02 x 100 = 40 units a second squared, whatever the mass.
    const float steps = body().velocity().z / 0.8f;
    EXPECT_GE(steps, 3.5f);
    EXPECT_NEAR(steps, std::round(steps), 1e-3f);
}

TEST_F(RiderTest, MissingFlipDetectorAndBodyAreLogged) {
    // A bare object lacks both parts, and each is reported on a log line of its own, matched
    // whole.
    ASSERT_TRUE(load(R"({"name": "Lone", "components": [{"type": "TouchHoldAccelerate"}]})"));
    const auto& lines = Log::lines();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "The object requires a rigid body."), lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), "There is no FlipDetector."), lines.end());
}

}  // namespace
}  // namespace mh::test
