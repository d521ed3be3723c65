// The planet level manager: the counter's first start, the tutorial on
// level 1 only, the captions, coins stored as they come, one panel a level.
#include "engine/core/random.h"
#include "shell/tutorial_hand.h"
#include "tests/planet/planet_fixture.h"

namespace mh::test {
namespace {

// Checks the level manager in two settings: the shipped flight, loaded at a chosen counter by
// loadFlight, and a small hand-built flight from managedFlight whose walls and coins stand on the
// flyer's line. Tests and game share the prefs: "Game6MovePlanet" holds the level counter and
// "CoinGame6" the coin total. A test that needs a starting value stores it before the load, then
// reads prefs, captions and panels once frames have run.
class PlanetManagerTest : public PlanetTest {
protected:
    // The shipped flight at a stored counter.
    void loadFlight(int stored) {
        // Stored before the load, because the start steps read the counter, correct it and write
        // it back. Seeding at this point too makes the random draws of the load repeat from run to
        // run.
        h->prefs().setInt("Game6MovePlanet", stored);
        Random::seed(4);
        ASSERT_TRUE(h->loadScene("Game6_MovePlanet"));
        h->step(2);
    }
    // A hand that is missing from the scene and one that is switched off both read as false.
    bool handShown() {
        SceneObject* hand = h->find("Canvas/Hand");
        return hand && hand->activeSelf();
    }
    std::string text(const std::string& path) { return get<TextLabel>(path).text(); }

    // A small flight with the manager, its panels and texts.
    std::vector<std::string> managedFlight(const std::vector<std::string>& track) {
        // flyerJson points its joystickPlayer at "Canvas/Stick", so this canvas has to keep a
        // child of that name. Each entry must be one whole JSON object, since load joins them with
        // commas.
        std::vector<std::string> out = {planetSoundManagerJson(), flyerJson({0, 3, 0}), R"({"name": "Canvas",
            "components": [{"type": "Canvas"}], "children": [
              {"name": "Stick", "tag": "Joystick", "components": [{"type": "UiRect"}, {"type": "Joystick"}]},
              {"name": "Coins", "components": [{"type": "UiRect"}, {"type": "TextLabel"}]},
              {"name": "Level", "components": [{"type": "UiRect"}, {"type": "TextLabel"}]},
              {"name": "Won", "components": [{"type": "UiRect"}]},
              {"name": "Lost", "components": [{"type": "UiRect"}]}]})",
                                        R"({"name": "Manager", "components": [{"type": "GameManagerGame6Planet",
            "fields": {"_levelComplete": {"ref": "Canvas/Won"}, "_levelRestart": {"ref": "Canvas/Lost"},
                       "coinText": {"ref": "Canvas/Coins"}, "levelText": {"ref": "Canvas/Level"}}}]})"};
        out.insert(out.end(), track.begin(), track.end());
        return out;
    }
};

TEST_F(PlanetManagerTest, TheTutorialShowsOnLevelOneOnlyAndTheCaptionReadsTheLevel) {
    struct Case {
        int stored;
        int level;
        bool tutorial;
    } cases[] = {{0, 1, true}, {-3, 1, true}, {1, 1, true}, {2, 2, false}, {7, 7, false}, {100, 100, false}};
    // Each round overwrites the counter the last one left. Stored 0 and -3 both come back as 1,
    // while 100 is kept as it is: the wrap to 1 belongs to the press after a win, not to the load.
    for (const Case& c : cases) {
        loadFlight(c.stored);
        EXPECT_EQ(h->prefs().getInt("Game6MovePlanet"), c.level) << c.stored;
        EXPECT_EQ(text("Canvas/LevelText"), "Level " + std::to_string(c.level)) << c.stored;
        EXPECT_EQ(text("Canvas/Progress/StartText"), std::to_string(c.level)) << c.stored;
        EXPECT_EQ(get<EducationGame6MovePlanet>("LevelController").enabled(), c.tutorial) << c.stored;
        EXPECT_EQ(handShown(), c.tutorial) << c.stored;
        EXPECT_FALSE(obj("Canvas/LevelComplete").activeSelf());
        EXPECT_FALSE(obj("Canvas/LevelRestart").activeSelf());
    }
}

TEST_F(PlanetManagerTest, AfterTheWrapFromOneHundredTheTutorialShowsAgain) {
    loadFlight(100);
    ASSERT_FALSE(handShown());
    // Opening the panel by hand spares the test a flight to the finish.
    obj("Canvas/LevelComplete").setActive(true);
    h->step(1);
    ASSERT_TRUE(h->click("Canvas/LevelComplete/Button"));
    h->runFor(0.3);
    EXPECT_EQ(h->prefs().getInt("Game6MovePlanet"), 1);
    // One load is loadFlight's own, the other comes from the press.
    EXPECT_EQ(h->dump()["loads"].size(), 2u) << "the press reloads the flight";
    EXPECT_EQ(text("Canvas/LevelText"), "Level 1");
    EXPECT_TRUE(handShown());
}

TEST_F(PlanetManagerTest, CoinsAreStoredAsTheyComeAlsoAfterTheEndAndOnlyTheFirstPanelShows) {
    // Starting from 4 shows that coins add to the stored total: the coin at z 2 makes it 5, the
    // one at z 8 makes it 6.
    h->prefs().setInt("CoinGame6", 4);
    ASSERT_TRUE(load(managedFlight({wallJson("CoinA", "Coin", {0, 3, 2}, {1, 1, 1}, true),
                                    wallJson("FinishWall", "FinishBox", {0, 3, 5}, {6, 6, 0.5f}),
                                    wallJson("CoinB", "Coin", {0, 3, 8}, {1, 1, 1}, true),
                                    wallJson("Rock", "Obstacles", {0, 3, 11}, {6, 6, 0.5f})})));
    EXPECT_EQ(get<TextLabel>("Canvas/Coins").text(), "4");
    EXPECT_EQ(get<TextLabel>("Canvas/Level").text(), "Level 1");
    // The smallest push gives full forward speed, 6 x 2.5 = 15, but a climb of only 0.006 a
    // second, so the flyer stays on the line of the boxes at height 3.
    Input::pushJoystick({0, 1e-3f});
    h->runFor(0.6);
    EXPECT_TRUE(obj("Canvas/Won").activeSelf()) << "shown at once";
    EXPECT_EQ(h->prefs().getInt("CoinGame6"), 5);
    // Past the finish by hand, through a coin and into a rock.
    body().setPosition({0, 3, 6.5f});
    // The end of the flight stopped the flyer, so it needs a new push. At 8 for 0.8 s it could
    // cover 6.4 from z 6.5, enough to pass the coin at 8 and reach the rock's near face at 10.75.
    body().setVelocity({0, 0, 8});
    h->runFor(0.8);
    EXPECT_EQ(h->prefs().getInt("CoinGame6"), 6) << "a coin after the end is still stored";
    EXPECT_EQ(get<TextLabel>("Canvas/Coins").text(), "6");
    EXPECT_EQ(sounds("coin"), 2);
    EXPECT_FALSE(obj("Canvas/Lost").activeSelf()) << "the rock after the finish shows nothing";
}

TEST_F(PlanetManagerTest, ALostLevelShowsTheRestartPanelAndKeepsItsCoins) {
    // No total is stored beforehand, so the 1 read at the end is exactly the coin at z 2, taken
    // before the rock at z 5.
    ASSERT_TRUE(load(managedFlight({wallJson("Coin", "Coin", {0, 3, 2}, {1, 1, 1}, true),
                                    wallJson("Rock", "Obstacles", {0, 3, 5}, {6, 6, 0.5f})})));
    Input::pushJoystick({0, 1e-3f});
    h->runFor(0.6);
    EXPECT_TRUE(obj("Canvas/Lost").activeSelf());
    EXPECT_FALSE(obj("Canvas/Won").activeSelf());
    EXPECT_EQ(h->prefs().getInt("CoinGame6"), 1);
}

// Calls the coin handler by name with no coin in the scene, so the stored 1 can come only from
// that call. The look-up goes by the exact bytes of the name.
TEST_F(PlanetManagerTest, TheHandlersAreRegisteredUnderTheirOwnNames) {
    ASSERT_TRUE(load(managedFlight({})));
    // "CoinСount" with the Cyrillic capital Es, U+0421.
    EXPECT_TRUE(h->call("Manager", "GameManagerGame6Planet", "Coin\xD0\xA1ount"));
    EXPECT_EQ(h->prefs().getInt("CoinGame6"), 1);
    EXPECT_FALSE(h->call("Manager", "GameManagerGame6Planet", "CoinCount")) << "the Latin spelling is another name";
}

}  // namespace
}  // namespace mh::test
