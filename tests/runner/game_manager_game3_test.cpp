// The runner's level manager and the small track components, through the
// rider's events and the bound buttons.
#include "games/runner/game_manager_game3.h"

#include "engine/physics/physics.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_rect.h"
#include "games/runner/trek_obstr_contakt.h"
#include "shell/level_store.h"
#include "tests/runner/runner_fixture.h"

namespace mh::test {
namespace {

// Runs the level manager and the small track components in scenes written as JSON text. The level
// tests raise the static events of TouchHoldAccelerate and CarController by hand, with no car in
// the scene, then read panels, labels, sounds and stored keys. The track tests mostly send a
// floating car into one object and look at the outcome after a second. kLevelScene is the shared
// base; some tests append objects to it or edit its text, so its spelling and closing brackets
// matter to them.
const std::string kLevelScene = soundManager().text() + R"(,
    {"name": "LevelController", "components": [{"type": "GameManagerGame3", "fields": {
        "_levelComplete": {"ref": "Canvas/LevelComplete"}, "_levelRestart": {"ref": "Canvas/LevelRestart"},
        "coinText": {"ref": "Canvas/Coins"}, "speedCaunt": {"ref": "Canvas/Speed"}}}]},
    {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "Coins", "components": [{"type": "UiRect"}, {"type": "TextLabel"}]},
        {"name": "Speed", "components": [{"type": "UiRect"}, {"type": "TextLabel"}]},
        {"name": "LevelComplete", "components": [{"type": "UiRect"}, {"type": "NextLevelGame3"}]},
        {"name": "LevelRestart", "components": [{"type": "UiRect"}, {"type": "RestartLevelGame3"},
            {"type": "Button", "fields": {"onClick": [{"target": {"ref": "Canvas/LevelRestart"},
                "component": "RestartLevelGame3", "method": "RestartLevels"}]}}]}]})";

class RunnerLevelTest : public RunnerTest {
protected:
    bool active(const std::string& path) { return obj(path).activeInHierarchy(); }
};

TEST_F(RunnerLevelTest, CoinsAreStoredOneByOneAndSurviveTheRestartAfterAContactBox) {
    h->prefs().setInt(std::string(keys::CoinGame3), 10);
    ASSERT_TRUE(load(kLevelScene));
    EXPECT_EQ(text("Canvas/Coins"), "10");
    for (int i = 1; i <= 3; ++i) {
        TouchHoldAccelerate::OnCoin.raise();
        EXPECT_EQ(readKey(keys::CoinGame3), 10 + i) << "stored at once";
    }
    EXPECT_EQ(text("Canvas/Coins"), "13");
    EXPECT_EQ(count(sounds(), "coin"), 3);
    // The click runs RestartLevels through the button's onClick binding. The label is then filled
    // from the stored key, so 13 shows that the coins outlived the first manager; a total stored
    // only at the finish would be back at 10.
    TouchHoldAccelerate::OnGameRestart.raise();
    h->step(1);
    EXPECT_TRUE(active("Canvas/LevelRestart"));
    EXPECT_FALSE(active("Canvas/LevelComplete"));
    ASSERT_TRUE(h->click("Canvas/LevelRestart"));
    h->step(3);
    EXPECT_EQ(text("Canvas/Coins"), "13");
    EXPECT_FALSE(active("Canvas/LevelRestart"));
}

// The first outcome stands: a car still held after a contact box may reach
// the finish, and the event still comes, but no second panel shows.
TEST_F(RunnerLevelTest, TwoContactBoxesShowTheRestartPanelOnceAndALaterFinishShowsNoSecondPanel) {
    ASSERT_TRUE(load(kLevelScene));
    // The plus sign turns the lambda into a plain function pointer, which allows no captures, so
    // the counter has to be static. It keeps its value if the test is repeated in one process,
    // hence the separate reset.
    static int finishes;
    finishes = 0;
    TouchHoldAccelerate::OnGameOver.subscribe(+[] { ++finishes; });
    TouchHoldAccelerate::OnGameRestart.raise();
    h->step(1);
    TouchHoldAccelerate::OnGameRestart.raise();
    h->step(1);
    EXPECT_TRUE(active("Canvas/LevelRestart"));
    EXPECT_EQ(count(sounds(), "game_over"), 1) << "the panel shows once";
    TouchHoldAccelerate::OnGameOver.raise();
    h->step(1);
    EXPECT_EQ(finishes, 1) << "the finish is still raised";
    EXPECT_FALSE(active("Canvas/LevelComplete"));
    EXPECT_TRUE(active("Canvas/LevelRestart"));
    EXPECT_EQ(count(sounds(), "game_win"), 0);
}

TEST_F(RunnerLevelTest, AFinishFirstShowsOnlyTheLevelCompletePanel) {
    ASSERT_TRUE(load(kLevelScene));
    TouchHoldAccelerate::OnGameOver.raise();
    h->step(1);
    // A contact box after the finish must bring neither its panel nor its sound.
    TouchHoldAccelerate::OnGameRestart.raise();
    h->step(1);
    EXPECT_TRUE(active("Canvas/LevelComplete"));
    EXPECT_FALSE(active("Canvas/LevelRestart"));
    EXPECT_EQ(count(sounds(), "game_over"), 0);
}

TEST_F(RunnerLevelTest, ARespawnFlashesTheScreenWithASoundAndACoinPopsItsLabel) {
    // Drops the last two characters, the brackets that close the canvas's children and the canvas,
    // adds Fade as one more child and closes both again. Anything added to kLevelScene after those
    // brackets, even a newline, breaks the JSON here.
    const std::string scene = kLevelScene.substr(0, kLevelScene.size() - 2) + R"(,
        {"name": "Fade", "components": [{"type": "UiRect"}, {"type": "Image", "fields": {"color": [1, 1, 1, 0]}}]}]})";
    std::string withFade = scene;
    const std::string field = R"("speedCaunt": {"ref": "Canvas/Speed"})";
    // Both edits search for an exact piece of kLevelScene. If its wording or spacing changes, find
    // returns npos and replace throws std::out_of_range.
    withFade.replace(withFade.find(field), field.size(), field + R"(, "respawnFade": {"ref": "Canvas/Fade"})");
    const std::string coins = R"({"name": "Coins", "components": [{"type": "UiRect"}, {"type": "TextLabel"}]})";
    withFade.replace(withFade.find(coins), coins.size(),
                     R"({"name": "Coins", "components": [{"type": "UiRect", "fields": {"size": [200, 80]}},
                         {"type": "TextLabel"}, {"type": "PopIn", "fields": {"startScale": 1.5}}]})");
    ASSERT_TRUE(load(withFade));
    const Image* fade = obj("Canvas/Fade").getComponent<Image>();
    TouchHoldAccelerate::OnRespawn.raise();
    EXPECT_EQ(count(sounds(), "car_break"), 1);
    h->step(2);
    EXPECT_GT(fade->color.a, 0.5f);
    h->runFor(0.7);
    EXPECT_EQ(fade->color.a, 0);

    UiRect* label = obj("Canvas/Coins").getComponent<UiRect>();
    h->runFor(0.5);  // the pop of its first showing is over
    // The label must be back at its resting size before the coin is raised, or a width above 200
    // could be left over from the first pop. The last check is exact too, so a pop may not leave
    // the label slightly larger.
    ASSERT_EQ(label->size, (Vec2{200, 80}));
    TouchHoldAccelerate::OnCoin.raise();
    h->step(2);
    EXPECT_GT(label->size.x, 200);
    h->runFor(0.5);
    EXPECT_EQ(label->size, (Vec2{200, 80}));
}

TEST_F(RunnerLevelTest, SpeedLabelShowsTheRawCapAtStartThenRoundsHalvesToEven) {
    // Set before the load because the label takes the cap as it stands when the level starts.
    CarController::m_Topspeed = 37.2f;
    ASSERT_TRUE(load(kLevelScene));
    EXPECT_EQ(text("Canvas/Speed"), "37.2");
    // Halves go to the even neighbour: 36.5 drops to 36 but 37.5 rises to 38. A cap of -0.05 must
    // read 0 and not -0, while -0.6 is nearer to -1.
    struct Case {
        float cap;
        const char* shown;
    } cases[] = {{36.5f, "36"}, {37.5f, "38"}, {37.2f, "37"}, {2.5f, "2"}, {3.5f, "4"}, {-0.05f, "0"}, {-0.6f, "-1"}};
    for (const Case& c : cases) {
        CarController::m_Topspeed = c.cap;
        CarController::OnSpeed.raise();
        EXPECT_EQ(text("Canvas/Speed"), c.shown) << "cap " << c.cap;
    }
}

TEST_F(RunnerLevelTest, HandlersAreRegisteredUnderTheirCyrillicNamesAndUnsubscribedWithTheScene) {
    const TypeDesc* type = TypeRegistry::instance().find("GameManagerGame3");
    ASSERT_NE(type, nullptr);
    // U+0421 is the Cyrillic letter that looks like a Latin C. The escape keeps the difference
    // visible; a binding by name has to use the same letter.
    EXPECT_NE(type->method("Speed\u0421ount"), nullptr);
    EXPECT_NE(type->method("Coin\u0421ount"), nullptr);
    EXPECT_EQ(type->method("CoinCount"), nullptr) << "the Latin spelling is another name";
    ASSERT_TRUE(load(kLevelScene));
    // The events are static and outlive the scene, so loading another one must take the manager's
    // handlers off.
    EXPECT_EQ(CarController::OnSpeed.subscriberCount(), 1u);
    ASSERT_TRUE(load(R"({"name": "Empty"})"));
    EXPECT_EQ(CarController::OnSpeed.subscriberCount(), 0u);
    EXPECT_EQ(TouchHoldAccelerate::OnCoin.subscriberCount(), 0u);
}

class TrackObjectsTest : public RunnerTest {};

TEST_F(TrackObjectsTest, CoinContactOnlyLogsWhenTheCarEnters) {
    h->prefs().setInt(std::string(keys::CoinGame3), 4);
    ASSERT_TRUE(load(kLevelScene + "," + carJson("Car", {0, 1, 0}) + R"(,
        {"name": "Coin", "position": [0, 1, 4], "components": [
            {"type": "BoxCollider", "fields": {"size": [3, 3, 1], "isTrigger": true}}, {"type": "CoinContact"}]})"));
    // The car's front starts at z 2 and the trigger spans 3.5 to 4.5, so at 10 units a second the
    // car is in and out again within the second. One log line shows that neither staying nor
    // leaving adds another.
    get<RigidBody>("Car").setVelocity({0, 0, 10});
    h->runFor(1);
    const auto& lines = Log::lines();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "999999"), 1);
    EXPECT_EQ(readKey(keys::CoinGame3), 4);
    EXPECT_EQ(text("Canvas/Coins"), "4");
}

TEST_F(TrackObjectsTest, DeleteObstaclesGoesOnlyWhenTheCarHitsIt) {
    writeTemplate("fx/puff", R"({"name": "puff"})");
    const std::string obstacle = R"({"name": "NAME", "position": [0, 1, 5], "components": [
        {"type": "BoxCollider"}, {"type": "DeleteObstacles", "fields": {"_victoriEffect": {"template": "fx/puff"}}}]})";
    // The two lanes lie 20 units apart, and the bodies differ in name and tag but not in shape or
    // speed, so the tag decides which obstacle goes. The search is case-sensitive: it finds the
    // value NAME, not the key before it.
    std::string forCar = obstacle, forCrate = obstacle;
    forCar.replace(forCar.find("NAME"), 4, "HitByCar");
    forCrate.replace(forCrate.find("NAME"), 4, "HitByCrate");
    forCrate.replace(forCrate.find("[0, 1, 5]"), 9, "[20, 1, 5]");
    ASSERT_TRUE(load(carJson("Car", {0, 1, 0}) + "," + carJson("Crate", {20, 1, 0}, {}, "Untagged") + "," + forCar +
                     "," + forCrate));
    get<RigidBody>("Car").setVelocity({0, 0, 8});
    get<RigidBody>("Crate").setVelocity({0, 0, 8});
    h->runFor(1);
    EXPECT_EQ(h->find("HitByCar"), nullptr);
    ASSERT_NE(h->find("puff"), nullptr);
    EXPECT_EQ(h->find("puff")->transform().position(), (Vec3{0, 1, 5}));
    EXPECT_NE(h->find("HitByCrate"), nullptr);
}

TEST_F(TrackObjectsTest, KnockAwayObstacleBlocksUntilTheCarEntersItsTrigger) {
    ASSERT_TRUE(load(carJson("Car", {0, 1, 0}) + R"(,
        {"name": "Barrel", "position": [0, 1, 8], "components": [
            {"type": "RigidBody", "fields": {"isKinematic": false, "detectCollisions": false}},
            {"type": "BoxCollider"}, {"type": "BoxCollider", "fields": {"size": [3, 3, 4], "isTrigger": true}},
            {"type": "TrekObstrContakt"}]})"));
    auto& barrel = get<TrekObstrContakt>("Barrel");
    ASSERT_TRUE(barrel._rigidbodyTrek);
    EXPECT_TRUE(barrel._rigidbodyTrek->isKinematic) << "taken at start whatever the editor set";
    EXPECT_TRUE(barrel._rigidbodyTrek->detectCollisions);
    get<RigidBody>("Car").setVelocity({0, 0, 8});
    h->runFor(1);
    EXPECT_FALSE(barrel._rigidbodyTrek->isKinematic);
    EXPECT_FALSE(barrel._rigidbodyTrek->detectCollisions);
    // The front is 2 units ahead of the centre, so a centre past 7 puts the front past 9, beyond
    // the barrel's middle at 8.
    EXPECT_GT(obj("Car").transform().position().z, 7) << "the car was not stopped";
}

TEST_F(TrackObjectsTest, RotatorTurnsAHundredDegreesASecondPerUnit) {
    ASSERT_TRUE(load(R"({"name": "Spinner", "components": [{"type": "RotatorObject",
        "fields": {"speedRotation": [0, 1, 0]}}]})"));
    const float y0 = obj("Spinner").transform().eulerAngles().y;
    // One unit of speed at 100 degrees a second for 0.5 seconds gives the 50 expected below.
    h->step(30);  // half a second
    EXPECT_NEAR(obj("Spinner").transform().eulerAngles().y - y0, 50, 0.05);
    EXPECT_NEAR(obj("Spinner").transform().eulerAngles().x, 0, 1e-3) << "about its own y axis only";
}

}  // namespace
}  // namespace mh::test
