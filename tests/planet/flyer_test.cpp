// The flyer: what the stick does and does not do, and the contacts that end
// the flight once.
#include <cmath>

#include "tests/planet/planet_fixture.h"

namespace mh::test {
namespace {

int finishes = 0, crashes = 0;
void onFinish() {
    ++finishes;
}
void onCrash() {
    ++crashes;
}

class FlyerTest : public PlanetTest {
protected:
    void SetUp() override {
        PlanetTest::SetUp();
        finishes = crashes = 0;
        Planeta_PlayerController::OnGameOver.subscribe(&onFinish);
        Planeta_PlayerController::OnGameRestart.subscribe(&onCrash);
    }
    Planeta_PlayerController& flyer() { return get<Planeta_PlayerController>("Flyer"); }
    void stick(float v, float horizontal = 0) { Input::pushJoystick({horizontal, v}); }
};

TEST_F(FlyerTest, CentredStickLeavesHeightXAndVelocityToThePhysics) {
    // Above the band and off the line: nothing pulls it back while centred.
    ASSERT_TRUE(load({flyerJson({0.7f, 12, 0}), stickCanvasJson()}));
    body().setVelocity({0.5f, 2, 3});
    h->runFor(0.5);
    EXPECT_NEAR(distance(body().velocity(), Vec3{0.5f, 2, 3}), 0, 1e-4f);
    EXPECT_NEAR(at().x, 0.7f + 0.25f, 0.03f);
    EXPECT_NEAR(at().y, 12 + 1.0f, 0.05f);
}

TEST_F(FlyerTest, AFlyerReleasedWhileClimbingGoesOnFromItsLastVelocity) {
    ASSERT_TRUE(load({flyerJson({0, 3, 0}), stickCanvasJson()}));
    stick(1);
    h->runFor(0.2);
    stick(0);
    h->runFor(1.5);
    EXPECT_NEAR(distance(body().velocity(), Vec3{0, 6, 15}), 0, 1e-3f);
    EXPECT_GT(at().y, 9.5f) << "past yMax: the limits hold only while the stick is pushed";
}

// Any deflection gives the full forward speed; only the climb scales with it.
TEST_F(FlyerTest, AnyDeflectionSetsTheFullForwardSpeedAndScalesOnlyTheClimb) {
    for (float v : {1e-4f, -1e-4f, 0.5f, -1.0f, 1.0f}) {
        ASSERT_TRUE(load({flyerJson({0.6f, 5, 0}), stickCanvasJson()}));
        stick(v, 0.8f);
        h->runFor(0.1);
        const Vec3 vel = body().velocity();
        EXPECT_NEAR(vel.x, 0, 1e-5f) << v;
        EXPECT_NEAR(vel.y, v * 6, 1e-4f) << v;
        EXPECT_NEAR(vel.z, 15, 1e-4f) << v;
        EXPECT_NEAR(at().x, 0, 1e-5f) << "pinned to the line while deflected, " << v;
        // The pitch follows the forward speed, not the stick: 15 x 0.8 degrees.
        EXPECT_NEAR(obj("Flyer").transform().eulerAngles().x, 12, 1e-3f) << v;
        stick(0);
        h->step(1);
    }
}

TEST_F(FlyerTest, WhileDeflectedTheHeightStaysWithinTheBand) {
    struct Case {
        float startY, v;
    } cases[] = {{12, 1}, {0.2f, -1}, {8.9f, 1}, {1.6f, -1}};
    for (const Case& c : cases) {
        ASSERT_TRUE(load({flyerJson({0, c.startY, 0}), stickCanvasJson()}));
        stick(c.v);
        h->runFor(0.5);
        // One step's climb past the limit at most: the clamp comes before the physics moves it.
        EXPECT_LE(at().y, 9 + 6 * 0.02f + 1e-3f) << c.startY;
        EXPECT_GE(at().y, 1.5f - 6 * 0.02f - 1e-3f) << c.startY;
        stick(0);
        h->step(1);
    }
}

TEST_F(FlyerTest, AtSpeedYZeroTheFlyerNeverMoves) {
    FlyerData unset;
    unset.setSpeedY = false;
    ASSERT_TRUE(load({flyerJson({0, 4, 2}, unset), stickCanvasJson()}));
    for (float v : {1.0f, 0.0f, -1.0f, 0.3f}) {
        stick(v);
        h->runFor(0.3);
        EXPECT_EQ(at(), (Vec3{0, 4, 2})) << v;
        EXPECT_EQ(body().velocity(), Vec3::zero()) << v;
    }
}

// Whichever the flyer touches first ends the level; the other is ignored.
TEST_F(FlyerTest, OnlyTheFirstOfObstacleAndFinishEndsTheFlight) {
    struct Case {
        const char* first;
        const char* second;
    } cases[] = {{"Obstacles", "FinishBox"}, {"FinishBox", "Obstacles"}};
    for (const Case& c : cases) {
        finishes = crashes = 0;
        ASSERT_TRUE(load({flyerJson({0, 3, 0}), stickCanvasJson(), wallJson("First", c.first, {0, 3, 4}, {6, 6, 0.5f}),
                          wallJson("Second", c.second, {0, 3, 9}, {6, 6, 0.5f})}));
        stick(1e-3f);
        h->runFor(0.6);
        EXPECT_TRUE(flyer().ended()) << c.first;
        EXPECT_LT(at().z, 4) << "stopped at the first wall";
        // At rest but for the wall's push out of the overlap.
        EXPECT_LT(body().velocity().z, 0.01f) << c.first;
        EXPECT_LT(body().velocity().length(), 0.5f) << c.first;
        EXPECT_EQ(flyer().climbSpeed(), 0) << c.first;
        EXPECT_EQ(flyer().forwardSpeed(), 0) << c.first;
        // Pushed on by hand into the second wall, with the stick still deflected.
        body().setPosition({0, 3, 6});
        body().setVelocity({0, 0, 10});
        h->runFor(0.6);
        EXPECT_GT(at().z, 7.5f - 0.3f) << "it reached the second wall, " << c.first;
        const bool obstacleFirst = std::string(c.first) == "Obstacles";
        EXPECT_EQ(crashes, obstacleFirst ? 1 : 0) << c.first;
        EXPECT_EQ(finishes, obstacleFirst ? 0 : 1) << c.first;
        stick(0);
        h->step(1);
    }
}

TEST_F(FlyerTest, CoinsRaiseOnCoinAndGoAlsoAfterTheEnd) {
    int coins = 0;
    static int* counter = nullptr;
    counter = &coins;
    Planeta_PlayerController::OnCoin.subscribe(+[] { ++*counter; });
    ASSERT_TRUE(load({flyerJson({0, 3, 0}), stickCanvasJson(), wallJson("CoinA", "Coin", {0, 3, 2}, {1, 1, 1}, true),
                      wallJson("Finish", "FinishBox", {0, 3, 5}, {6, 6, 0.5f}),
                      wallJson("CoinB", "Coin", {0, 3, 8}, {1, 1, 1}, true)}));
    stick(1e-3f);
    h->runFor(0.6);
    EXPECT_EQ(finishes, 1);
    EXPECT_EQ(coins, 1);
    EXPECT_EQ(h->find("CoinA"), nullptr);
    body().setPosition({0, 3, 6.5f});
    body().setVelocity({0, 0, 8});
    h->runFor(0.5);
    EXPECT_EQ(coins, 2) << "a coin after the end still counts";
    EXPECT_EQ(h->find("CoinB"), nullptr);
}

TEST_F(FlyerTest, AMissingStickReadsCentredAndSaysSoOnce) {
    ASSERT_TRUE(load({R"({"name": "Flyer", "components": [{"type": "RigidBody", "fields": {"useGravity": false}},
        {"type": "SphereCollider"}, {"type": "Planeta_PlayerController", "fields": {"speedY": 6, "yMax": 9}}]})"}));
    Input::pushJoystick({0, 1});
    h->runFor(0.5);
    EXPECT_EQ(at(), Vec3::zero());
    int said = 0;
    for (const std::string& line : Log::lines()) said += line.find("no joystickPlayer") != std::string::npos;
    EXPECT_EQ(said, 1);
}

}  // namespace
}  // namespace mh::test
