// The flight end to end on the shipped content: from the hub to the finish
// and the next level; the bot on every level; the content check.
#include <algorithm>

#include "games/planet/planet_bot.h"
#include "engine/core/random.h"
#include "engine/data/content.h"
#include "games/planet/planet_content_check.h"
#include "tests/planet/planet_fixture.h"

namespace mh::test {
namespace {

// Drives the shipped hub, flight and rocket scenes through a harness by clicking, steering and
// stepping time, then compares the panels, the stored prefs and the harness's dump of loads and
// adverts. The scene tests share the fixture's harness; the bot tests build their own and fly
// whole levels by number. The content tests fly nothing: they load the build list first, then
// collect the validator's errors, from the shipped folder or from broken scenes written on the
// spot.
class PlanetFlowTest : public PlanetTest {};

TEST_F(PlanetFlowTest, HubToTheFinishThenNextLevelStoresCoinsAdvancesAndShowsTheAdvert) {
    // Seeded before the load, so the track and the coins on it repeat from run to run.
    Random::seed(21);
    ASSERT_TRUE(h->loadScene("Hub"));
    h->step(1);
    ASSERT_TRUE(h->click("Canvas/Game6_MovePlanet"));
    h->runFor(0.15);
    ASSERT_EQ(h->scene().name(), "Game6_MovePlanet");
    // Flies the scene the click has already loaded; playPlanetLevel, used by the bot tests, is
    // given a level number instead.
    const PlanetBotLevel r = flyLoadedLevel(*h);
    ASSERT_TRUE(r.won) << r.problem;
    EXPECT_GT(r.coins, 0);
    EXPECT_TRUE(obj("Canvas/LevelComplete").activeSelf());
    EXPECT_FALSE(obj("Canvas/LevelRestart").activeSelf());
    EXPECT_EQ(h->prefs().getInt("CoinGame6"), r.coins) << "every coin stored as it came";
    EXPECT_EQ(get<TextLabel>("Canvas/CoinText").text(), std::to_string(r.coins));

    ASSERT_TRUE(h->click("Canvas/LevelComplete/Button"));
    h->runFor(2);  // the advert loads 1.5 s after the press
    const nlohmann::json state = h->dump();
    // The next level is the same scene loaded again, so its name appears twice; only the stored
    // level, now 2, tells the flights apart.
    EXPECT_EQ(state["loads"], nlohmann::json({"Hub", "Game6_MovePlanet", "Game6_MovePlanet"}));
    EXPECT_EQ(state["prefs"]["Game6MovePlanet"], 2);
    EXPECT_EQ(state["prefs"]["CoinGame6"], r.coins);
    std::vector<std::string> ads;
    for (const auto& e : state["ads"]) ads.push_back(e["event"]);
    EXPECT_EQ(ads, (std::vector<std::string>{"request", "loaded", "shown"}));
    EXPECT_EQ(get<TextLabel>("Canvas/LevelText").text(), "Level 2");
}

TEST_F(PlanetFlowTest, ACrashShowsTheRestartPanelWhoseButtonFliesTheSameLevelAgain) {
    // Stored before the load, and well above 1, so a restart that advanced the level or went back
    // to the first would show in the pref checked at the end.
    h->prefs().setInt("Game6MovePlanet", 9);
    Random::seed(21);
    ASSERT_TRUE(h->loadScene("Game6_MovePlanet"));
    h->step(1);
    Input::pushJoystick({0, -1});  // hugging the ground meets a spire, a rock or a wall soon enough
    // This pointer belongs to the loaded scene, so it is used only before the restart click;
    // afterwards the panel is looked up afresh.
    SceneObject* lost = h->find("Canvas/LevelRestart");
    // Counts game time by the frame and stops at the first one showing the panel, or after 30 s,
    // when the assertion below fails.
    for (double t = 0; t < 30 && !lost->activeSelf(); t += h->frameTime()) h->step(1);
    ASSERT_TRUE(lost->activeSelf());
    EXPECT_FALSE(obj("Canvas/LevelComplete").activeSelf());
    EXPECT_EQ(sounds("game_over"), 1);
    // Centred before the reload, so the downward push is not carried into the new flight.
    Input::pushJoystick({0, 0});
    ASSERT_TRUE(h->click("Canvas/LevelRestart/Button"));
    h->runFor(0.2);
    const nlohmann::json state = h->dump();
    EXPECT_EQ(state["loads"], nlohmann::json({"Game6_MovePlanet", "Game6_MovePlanet"}));
    EXPECT_EQ(state["prefs"]["Game6MovePlanet"], 9);
    EXPECT_TRUE(state["ads"].empty());
    EXPECT_FALSE(obj("Canvas/LevelRestart").activeSelf());
}

TEST_F(PlanetFlowTest, TheRocketBonusIsReachedFromTheFlightAndLeadsBack) {
    ASSERT_TRUE(h->loadScene("Game6_MovePlanet"));
    h->step(1);
    ASSERT_TRUE(h->click("Canvas/RocketButton"));
    h->runFor(0.15);
    ASSERT_EQ(h->scene().name(), "Game6Rocket");
    ASSERT_TRUE(h->click("Canvas/Back"));
    h->runFor(0.15);
    EXPECT_EQ(h->scene().name(), "Game6_MovePlanet");
}

TEST(PlanetBot, WinsEveryLevelsSeededTrack) {
    registerGameTypes();
    Harness h;
    ASSERT_TRUE(h.ok()) << h.error();
    // One harness flies all 100 levels in turn, and a lost level is reported without stopping the
    // rest.
    for (int level = 1; level <= 100; ++level) {
        const PlanetBotLevel r = playPlanetLevel(h, level);
        EXPECT_TRUE(r.won) << "level " << level << ": " << r.problem;
    }
}

TEST(PlanetBot, FindsTheStickOnATallAndAWideScreen) {
    registerGameTypes();
    Harness h;
    // The size is set before each pair of levels is played, giving four flights, two upright and
    // two sideways.
    for (Vec2 screen : {Vec2{360, 780}, Vec2{1280, 720}}) {
        Input::setScreenSize(screen);
        for (int level : {3, 42}) {
            const PlanetBotLevel r = playPlanetLevel(h, level);
            EXPECT_TRUE(r.won) << screen.x << "x" << screen.y << " level " << level << ": " << r.problem;
        }
    }
    // The screen size is global input state and would otherwise outlast this test.
    Input::reset();
}

bool mentions(const std::vector<DataError>& errors, const std::string& words) {
    return std::any_of(errors.begin(), errors.end(),
                       [&](const DataError& e) { return e.text().find(words) != std::string::npos; });
}

TEST(PlanetContent, ShippedScenesPassTheCheck) {
    registerGameTypes();
    ContentLibrary content(MINIHAUL_CONTENT_DIR);
    std::string error;
    ASSERT_TRUE(content.loadBuildList(error)) << error;
    std::vector<DataError> errors;
    validatePlanetContent(content, errors);
    // One failure per error, so a single run lists everything wrong with the content.
    for (const auto& e : errors) ADD_FAILURE() << e.text();
}

TEST_F(PlanetFlowTest, AFlyerWithoutStickOrTagAndATrackWithoutFinishBoxAreNamed) {
    writeFile(dir / "build.json", R"({"scenes": ["Game6_MovePlanet", "Game6Rocket"]})");
    // A bare tile with no collider serves as both start and finish, so the track has nothing to
    // end the flight on.
    writeFile(dir / "templates" / "t" / "tile.json", R"({"format": 1, "root": {"name": "tile", "scale": [1, 1, 10]}})");
    writeFile(dir / "scenes" / "Game6_MovePlanet.json",
              sceneJson(R"({"name": "Flyer", "components": [{"type": "RigidBody"},
                  {"type": "Planeta_PlayerController", "fields": {"yMin": 5, "yMax": 2}}]},
                {"name": "Gen", "components": [{"type": "TileGeneratorGame6Planet", "fields": {
                  "tileStart": {"template": "t/tile"}, "tileFinish": {"template": "t/tile"}}}]})"));
    writeFile(dir / "scenes" / "Game6Rocket.json",
              sceneJson(R"({"name": "Rocket", "components": [{"type": "ForceRocketPlanet"}]})"));
    ContentLibrary content(dir.string());
    std::string error;
    ASSERT_TRUE(content.loadBuildList(error)) << error;
    std::vector<DataError> errors;
    // Both scenes are checked in one call, and each fault must be reported despite the others.
    validatePlanetContent(content, errors);
    EXPECT_TRUE(mentions(errors, "tagged \"Player\""));
    EXPECT_TRUE(mentions(errors, "joystickPlayer"));
    EXPECT_TRUE(mentions(errors, "speedY"));
    EXPECT_TRUE(mentions(errors, "yMin below yMax"));
    EXPECT_TRUE(mentions(errors, "collider tagged \"FinishBox\""));
    EXPECT_TRUE(mentions(errors, "expected one level manager"));
    EXPECT_TRUE(mentions(errors, "the rocket needs a RigidBody"));
    EXPECT_TRUE(mentions(errors, "trigger collider tagged \"Finish\""));
    // Both scene paths share this prefix, so even the finish tile's error must name the scene that
    // uses it and not the template's file.
    for (const auto& e : errors) EXPECT_NE(e.file.find("scenes/Game6"), std::string::npos) << e.text();
}

}  // namespace
}  // namespace mh::test
