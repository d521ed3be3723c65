// The parking game end to end on the shipped content: from the hub into the
// first level, its path drawn by the pointer, parked, and on to level 2
// with an advert; a level whose trucks must go in order, by the bot; and
// the content check.
#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>

#include "engine/core/camera.h"
#include "engine/input/input.h"
#include "engine/physics/physics.h"
#include "engine/runtime/harness.h"
#include "engine/ui/text_label.h"
#include "engine/ui/ui_rect.h"
#include "games/parking/camera_orbit.h"
#include "games/parking/parking.h"
#include "games/parking/parking_bot.h"
#include "games/register.h"

namespace mh::test {
namespace {

// Plays the shipped parking content through a Harness, with the pointer pushed in as a player
// would move it, and checks the panels, saved values, sounds, scene loads and adverts that follow.
// A test picks its level by setting the saved level number before the scene loads, or enters from
// the hub. Ground points become pixels through the current camera, so a scene must be loaded, and
// most tests let the camera ease in before they press. Input is shared by the whole process, so it
// is reset before and after each test.
class ParkingFlowTest : public ::testing::Test {
protected:
    void SetUp() override {
        registerGameTypes();
        Input::reset();
        h = std::make_unique<Harness>();
        Input::setScreenSize({450, 800});
    }
    void TearDown() override { Input::reset(); }
    int sounds(const nlohmann::json& state, const std::string& clip) {
        int n = 0;
        for (const auto& s : state["sounds"]) n += s["clip"] == clip;
        return n;
    }
    Vec2 screen(float x, float z) { return Camera::main()->worldToScreenPoint({x, 0, z}).xy(); }
    bool shown(const std::string& path) { return h->find(path)->activeInHierarchy(); }
    std::unique_ptr<Harness> h;
};

// Level 1 is saved as 1 but built from level00, while the saved 2 builds level02. Both levels are
// played in the same scene, so moving on shows as a second load of it.
TEST_F(ParkingFlowTest, HubToTheFirstLevelDrawnParkedAndOnToLevel2WithAnAdvert) {
    ASSERT_TRUE(h->loadScene("Hub"));
    h->step(1);
    ASSERT_TRUE(h->click("Canvas/Game11_DrawDrive"));
    h->runFor(0.2);
    ASSERT_EQ(h->scene().name(), std::string(kParkingScene));
    EXPECT_NE(h->find("BuildPoint/level00"), nullptr) << "the very first entry builds element 0";
    EXPECT_EQ(h->prefs().getInt("Game11DrawDrive"), 1);
    EXPECT_EQ(h->find("Canvas/LevelText")->getComponent<TextLabel>()->text(), "LEVEL 1");
    EXPECT_TRUE(shown("Canvas/Hand")) << "the tutorial hand on level 1";

    h->runFor(1.5);  // the camera eases in
    Input::pushPointerDown(screen(0, -9));
    // Two frames: one takes the press, the next holds still over the truck so that its first point
    // is laid before the pointer moves.
    h->step(2);
    // 34 moves, from z = -8.5 to z = 8; the bound of 8.01 lets the last one in.
    for (float z = -8.5f; z <= 8.01f; z += 0.5f) {
        Input::pushPointerMove(screen(0, z));
        h->step(1);
    }
    Input::pushPointerUp();
    // Read before another frame runs, so the view has had no time to swing back and hide a turn.
    EXPECT_EQ(h->scene().findComponent<CameraOrbit>()->yaw(), 0) << "the drag drew; it did not turn the view";
    h->runFor(3.5);
    ASSERT_TRUE(shown("Canvas/LevelComplete"));
    EXPECT_FALSE(shown("Canvas/LevelRestart"));
    EXPECT_EQ(h->prefs().getInt("CoinGame11"), 1) << "the coin on the way";
    EXPECT_EQ(h->find("Canvas/CoinText")->getComponent<TextLabel>()->text(), "1");

    ASSERT_TRUE(h->click("Canvas/LevelComplete/Press"));
    // The level number goes up with the press itself, well before the next scene loads.
    EXPECT_EQ(h->prefs().getInt("Game11DrawDrive"), 2);
    h->runFor(2);  // the advert loads 1.5 s after the press
    const nlohmann::json state = h->dump();
    EXPECT_EQ(state["loads"], nlohmann::json({"Hub", "Game11_DrawDrive", "Game11_DrawDrive"}));
    // Gathered into a list so that the order of the advert's events is checked as well as their
    // number.
    std::vector<std::string> ads;
    for (const auto& e : state["ads"]) ads.push_back(e["event"]);
    EXPECT_EQ(ads, (std::vector<std::string>{"request", "loaded", "shown"}));
    EXPECT_EQ(sounds(state, "coin"), 1);
    EXPECT_EQ(sounds(state, "game_win"), 1);
    EXPECT_NE(h->find("BuildPoint/level02"), nullptr);
    EXPECT_EQ(h->prefs().getInt("CoinGame11"), 1) << "the total outlives the scene";
    EXPECT_FALSE(shown("Canvas/Hand")) << "no hand past level 1";
}

TEST_F(ParkingFlowTest, ATruckLeftShortOfItsSpotShowsTheRestartPanelWhoseButtonPlaysTheLevelAgain) {
    h->prefs().setInt("Game11DrawDrive", 3);  // a barrier across the middle of the lot
    ASSERT_TRUE(h->loadScene(std::string(kParkingScene)));
    h->runFor(1.5);
    Input::pushPointerDown(screen(0, -9));
    h->step(2);
    // Twelve moves, the last at z = -3, so the path ends there and the truck with it.
    for (float z = -8.5f; z <= -3.01f; z += 0.5f) {  // short of the barrier across the lot, and of the spot
        Input::pushPointerMove(screen(0, z));
        h->step(1);
    }
    Input::pushPointerUp();
    h->runFor(2.5);
    ASSERT_FALSE(shown("Canvas/LevelComplete"));
    ASSERT_TRUE(shown("Canvas/LevelRestart")) << "the truck stopped short of its spot";
    EXPECT_EQ(h->find("Canvas/LevelRestart/Reason")->getComponent<TextLabel>()->text(), "A truck is not in its spot");
    ASSERT_TRUE(h->click("Canvas/LevelRestart/Press"));
    h->step(1);
    const nlohmann::json state = h->dump();
    // The button loads the scene again with the saved number still 3, so the same level is built
    // and no advert is asked for.
    EXPECT_EQ(state["loads"], nlohmann::json({"Game11_DrawDrive", "Game11_DrawDrive"}));
    EXPECT_EQ(sounds(state, "game_over"), 1);
    EXPECT_EQ(h->prefs().getInt("Game11DrawDrive"), 3);
    EXPECT_NE(h->find("BuildPoint/level03"), nullptr);
    EXPECT_TRUE(state["ads"].empty());
}

TEST_F(ParkingFlowTest, TheShippedCameraSwingsBackAfterATurnAndRests) {
    ASSERT_TRUE(h->loadScene(std::string(kParkingScene)));
    h->runFor(1.5);
    const CameraOrbit& orbit = *h->scene().findComponent<CameraOrbit>();
    Input::pushPointerDown(screen(-6, 0));  // open ground: the drag turns the view
    h->step(1);
    for (int i = 1; i <= 3; ++i) {
        // The ground point is projected afresh on each pass, through the camera as it then stands,
        // and 20, 40 and 60 pixels are added to it.
        Input::pushPointerMove(screen(-6, 0) + Vec2{20.0f * static_cast<float>(i), 0});
        h->step(1);
    }
    Input::pushPointerUp();
    h->step(1);
    // The view must really have turned first, or the zero yaw below would prove nothing.
    ASSERT_GT(orbit.yaw(), 5);
    h->runFor(3);
    EXPECT_TRUE(orbit.resting());
    EXPECT_EQ(orbit.yaw(), 0) << "back on the view from the near end";
    const Vec3 view = orbit.transform().position();
    EXPECT_NEAR(view.x, 0, 0.05f);
    // One more second shows that the view stays at rest and does not drift off again.
    h->runFor(1);
    EXPECT_EQ(orbit.yaw(), 0);
}

// The hand shows the press that picks a truck up: it starts on the truck,
// since a drag from open ground draws nothing.
TEST_F(ParkingFlowTest, TheTutorialHandStartsOnTheTruck) {
    for (const char* screenSize : {"450x800", "450x975", "1280x720"}) {
        SCOPED_TRACE(screenSize);
        // Assigning a new Harness alone would build it while the old one still lived, since the
        // old one is destroyed only in the assignment.
        h.reset();  // one game at a time
        h = std::make_unique<Harness>();
        // The text is told apart by single characters: a leading 1 means 1280x720, and the
        // character at index 4 is 9 in "450x975" but 8 in "450x800".
        const Vec2 size = screenSize[0] == '1' ? Vec2{1280, 720} : Vec2{450, screenSize[4] == '9' ? 975.0f : 800.0f};
        Input::setScreenSize(size);
        ASSERT_TRUE(h->loadScene(std::string(kParkingScene)));
        h->step(1);
        ASSERT_TRUE(shown("Canvas/Hand"));
        const Vec2 tip = h->find("Canvas/Hand")->getComponent<UiRect>()->rect().center();
        RaycastHit hit;
        // The ray goes from the camera through the middle of the hand's rectangle. The assert
        // stops the test on a miss, before the hit's object is read.
        ASSERT_TRUE(Physics::raycast(Camera::main()->screenPointToRay(tip), hit));
        EXPECT_EQ(hit.object->name(), "TruckRed");
    }
}

TEST_F(ParkingFlowTest, RetryPlaysTheSameLevelAgainWhileATruckIsOnItsWay) {
    h->prefs().setInt("Game11DrawDrive", 6);
    ASSERT_TRUE(h->loadScene(std::string(kParkingScene)));
    h->runFor(1.5);
    Input::pushPointerDown(screen(-4.4f, -10));
    h->step(2);
    for (float x = -4; x <= 0.01f; x += 0.5f) {
        Input::pushPointerMove(screen(x, -8));
        h->step(1);
    }
    Input::pushPointerUp();
    // One frame after the release the truck has only just been let go, so Retry is clicked before
    // the level can end.
    h->step(1);
    ASSERT_TRUE(h->click("Canvas/Retry"));
    h->runFor(0.2);
    const nlohmann::json state = h->dump();
    EXPECT_EQ(state["loads"], nlohmann::json({"Game11_DrawDrive", "Game11_DrawDrive"}));
    EXPECT_EQ(sounds(state, "button"), 1);
    EXPECT_EQ(h->prefs().getInt("Game11DrawDrive"), 6) << "the same level";
    EXPECT_NE(h->find("BuildPoint/level06"), nullptr);
    EXPECT_TRUE(state["ads"].empty());
}

TEST_F(ParkingFlowTest, TheBotFindsTheOrderOfTrucksThatMustGoInTurn) {
    // No scene is loaded here; the bot gets the harness and the level number and reports the order
    // it used.
    const ParkingBotLevel r = playParkingLevel(*h, 8);  // one corridor: the front truck first
    EXPECT_TRUE(r.won) << r.problem;
    EXPECT_EQ(r.order, "Blue,Red");
}

TEST_F(ParkingFlowTest, TheShippedLevelsPassTheContentCheck) {
    std::vector<DataError> errors;
    validateParkingContent(h->content(), errors);
    // Each error is a failure of its own, so one run lists them all.
    for (const DataError& e : errors) ADD_FAILURE() << e.text();
}

}  // namespace
}  // namespace mh::test
