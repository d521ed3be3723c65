// The runner end to end on the shipped content: from the hub through the
// car menu to the finish and the next level; and the bot on 50 tracks.
#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>

#include "tests/support/game_state.h"
#include "games/runner/runner_bot.h"
#include "engine/core/random.h"
#include "engine/input/input.h"
#include "engine/runtime/harness.h"
#include "games/register.h"
#include "games/runner/car_controller.h"
#include "games/runner/touch_hold_accelerate.h"

namespace mh::test {
namespace {

int coinEvents = 0;
void countCoin() {
    ++coinEvents;
}

class RunnerFlowTest : public ::testing::Test {
protected:
    void SetUp() override {
        registerGameTypes();
        resetGameState();
        Random::seed(2);  // a track a finger held throughout crosses without a contact box
        h = std::make_unique<Harness>();
        ASSERT_TRUE(h->loadScene("Hub"));
        h->step(1);
    }
    void TearDown() override {
        h.reset();
        resetGameState();
    }
    void tap(const std::string& path, double settle = 0.2) {
        ASSERT_TRUE(h->click(path)) << path;
        h->runFor(settle);
    }
    std::vector<std::string> list(const nlohmann::json& state, const char* what, const char* key) {
        std::vector<std::string> out;
        for (const auto& e : state[what]) out.push_back(e[key]);
        return out;
    }
    std::unique_ptr<Harness> h;
};

TEST_F(RunnerFlowTest, HubToTheThirdCarThroughTheFinishToTheNextLevel) {
    tap("Canvas/Game3Menu");
    ASSERT_EQ(h->scene().name(), "Game3Menu");
    tap("Canvas/Right", 0.05);
    tap("Canvas/Right", 0.05);
    tap("Canvas/Start", 0.05);
    ASSERT_EQ(h->scene().name(), "Game3Level");
    ASSERT_NE(h->find("BuildPoint/Van"), nullptr) << "car 2 of the level's table";

    coinEvents = 0;
    TouchHoldAccelerate::OnCoin.subscribe(&countCoin);
    Input::pushPointerDown({640, 600});
    SceneObject* complete = h->find("Canvas/LevelComplete");
    for (double t = 0; t < 90 && !complete->activeSelf(); t += h->frameTime()) h->step(1);
    ASSERT_TRUE(complete->activeSelf()) << "the finish was not reached";
    Input::pushPointerUp();
    h->step(1);
    EXPECT_EQ(h->prefs().getInt("CoinGame3"), coinEvents) << "every coin stored as it came";

    tap("Canvas/LevelComplete/Button", 2);  // the advert loads 1.5 s after the press
    const nlohmann::json state = h->dump();
    EXPECT_EQ(state["loads"], nlohmann::json({"Hub", "Game3Menu", "Game3Level", "Game3Level"}));
    EXPECT_EQ(state["prefs"]["CurrentTruck"], 2);
    EXPECT_EQ(state["prefs"]["levelTruckGame3"], 2);
    EXPECT_EQ(list(state, "ads", "event"), (std::vector<std::string>{"request", "loaded", "shown"}));
}

TEST_F(RunnerFlowTest, FreeDriveIsReachedFromTheMenuAndBothCarsSing) {
    tap("Canvas/Game3Menu");
    tap("Canvas/FreeDrive", 0.3);
    ASSERT_EQ(h->scene().name(), "Game3FreeDrive");
    Input::pushJoystick({1, 0});
    Input::pushAxis("Vertical", 1);
    h->runFor(3);
    EXPECT_GT(h->find("JoystickCar")->transform().position().z, 1) << "the stick's right side drives forward";
    EXPECT_GT(h->find("KeyboardCar")->transform().position().z, 1);
    int engines = 0;
    const nlohmann::json state = h->dump();
    for (const auto& s : state["sounds"]) engines += s["clip"] == "motor";
    EXPECT_EQ(engines, 2);
}

// Free drive: the stick moves its car from the first frames (the cars stand
// on their wheels), the rigs go to the other car on the button or Tab, and a
// released car rolls to a stop.
TEST_F(RunnerFlowTest, FreeDriveMovesAtOnceSwitchesTheFollowedCarAndLetsACarRollToAStop) {
    ASSERT_TRUE(h->loadScene("Game3FreeDrive"));
    Input::pushJoystick({1, 0});
    h->runFor(0.2);
    SceneObject* joystickCar = h->find("JoystickCar");
    SceneObject* keyboardCar = h->find("KeyboardCar");
    EXPECT_GT(joystickCar->getComponent<RigidBody>()->velocity().z, 0.3f) << "moving within 0.2 s";
    Input::pushJoystick({0, 0});

    SceneObject* camera = h->find("Main Camera");
    const auto offsetTo = [&](SceneObject* car) { return camera->transform().position() - car->transform().position(); };
    h->runFor(0.1);
    const Vec3 offset = offsetTo(joystickCar);
    Input::pushKeyTap("Tab");
    h->runFor(0.1);
    EXPECT_LT(distance(offsetTo(keyboardCar), offset), 0.05f) << "Tab hands the rig to the keyboard car";
    tap("Canvas/SwitchCar", 0.1);
    EXPECT_LT(distance(offsetTo(joystickCar), offset), 0.05f) << "the button hands it back";

    Input::pushAxis("Vertical", 1);
    h->runFor(2.5);
    RigidBody* body = keyboardCar->getComponent<RigidBody>();
    ASSERT_GT(body->velocity().length(), 8);
    Input::pushAxis("Vertical", 0);
    h->runFor(6);
    EXPECT_LT(body->velocity().length(), 0.05f) << "a released car rolls to a stop within 6 s";
}

TEST_F(RunnerFlowTest, EscapeReloadsTheLevelByItsName) {
    ASSERT_TRUE(h->loadScene("Game3Level"));
    h->runFor(0.5);
    h->step(1);  // the car reads keys in its physics step: press in a frame that has one
    Input::pushKeyTap("Escape");
    h->runFor(0.1);
    EXPECT_EQ(h->dump()["loads"], nlohmann::json({"Hub", "Game3Level", "Game3Level"}));
}

TEST(RunnerBot, WinsFiftySeededTracksWithoutTouchingAContactBox) {
    registerGameTypes();
    Harness h;
    ASSERT_TRUE(h.ok()) << h.error();
    for (std::uint64_t seed = 1; seed <= 50; ++seed) {
        const RunnerBotTrack r = playRunnerTrack(h, seed);
        EXPECT_TRUE(r.won) << "track " << seed << ": " << r.problem;
        EXPECT_EQ(r.contactBoxes, 0) << "track " << seed;
    }
}

}  // namespace
}  // namespace mh::test
