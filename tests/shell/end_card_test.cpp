// The end card every game shows when a level ends, on the shipped scenes:
// a loss played to its end names its cause in the game's words, the card
// says which level it was and the coins it won, a win throws confetti over
// the card, and no tutorial hand keeps moving behind it.
#include "shell/end_card.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/camera.h"
#include "engine/core/random.h"
#include "engine/core/scene.h"
#include "engine/fx/particle_effect.h"
#include "engine/input/input.h"
#include "engine/physics/rigid_body.h"
#include "engine/runtime/harness.h"
#include "engine/ui/layout_check.h"
#include "engine/ui/text_label.h"
#include "engine/ui/ui_rect.h"
#include "games/register.h"
#include "tests/shell/shell_fixture.h"
#include "tests/support/fixture.h"
#include "tests/support/game_scene_test.h"

namespace mh {
namespace {

class EndCardTest : public test::GameSceneTest {
public:  // the table's ways to lose play through these
    void open(const std::string& scene) {
        ASSERT_TRUE(h->loadScene(scene));
        h->step(1);
    }
    // Frames until `path` shows, for at most `seconds`.
    bool stepUntilShown(const std::string& path, double seconds) {
        for (double t = 0; t < seconds && !active(path); t += h->frameTime()) h->step(1);
        return active(path);
    }
    void tap(const std::string& path) {
        Input::pushTap(get<UiRect>(path).rect().center());
        h->step(1);
    }
    void putTheCarOnAContactBox() {
        SceneObject* box = h->scene().findByTag("ContactBox");
        ASSERT_NE(box, nullptr);
        h->scene().findByTag("Player")->getComponent<RigidBody>()->setPosition(box->transform().position());
    }
};

// Each game that can be lost, played to a loss by what a player (or the
// game's world) does: the restart card says why, which level, and the coins.
TEST_F(EndCardTest, EachLossNamesItsCauseOnTheCardWithTheLevelAndTheCoinsWon) {
    struct Loss {
        const char* scene;
        const char* counter;  // empty: the game has no level
        int level;
        const char* coinKey;  // empty: no coins on its card
        std::function<void(EndCardTest&)> lose;
        const char* reasonPath;
        const char* reason;
    } losses[] = {
        // The car put where a spinning contact box is: the runner's only loss.
        {"Game3Level", "levelTruckGame3", 4, "CoinGame3", [](EndCardTest& t) { t.putTheCarOnAContactBox(); },
         "Canvas/LevelRestart/Reason", "Your car hit an obstacle"},
        // Tap to play and never hold: the crossing traffic meets the car.
        {"Game_5_TrafficRun", "Game9TrafficRun", 3, "CoinGame5", [](EndCardTest& t) { t.tap("Canvas/TapToPlay/Tap"); },
         "Canvas/LevelRestart/Reason", "Your car hit the crossing traffic"},
        // Hugging the ground meets a spire, a rock or a wall.
        {"Game6_MovePlanet", "Game6MovePlanet", 9, "CoinGame6",
         [](EndCardTest&) {
             Input::pushJoystick({0, -1});
         },
         "Canvas/LevelRestart/Reason", "Your flyer crashed into an obstacle"},
        // Start and sit still: the waves come down on the ship.
        {"Game2_SpaceShooter", "", 0, "", [](EndCardTest& t) { t.tap("Canvas/TapToStart/Tap"); },
         "Canvas/LevelRestart/Reason", "Your ship was destroyed"},
    };
    for (const Loss& l : losses) {
        SCOPED_TRACE(l.scene);
        Random::seed(21);
        Input::reset();
        if (*l.counter) h->prefs().setInt(l.counter, l.level);
        const int coinsBefore = *l.coinKey ? h->prefs().getInt(l.coinKey) : 0;
        open(l.scene);
        l.lose(*this);
        ASSERT_TRUE(stepUntilShown("Canvas/LevelRestart", 90));
        const SceneObject* won = h->find("Canvas/LevelComplete");  // the shooter has none
        EXPECT_TRUE(!won || !won->activeInHierarchy());
        EXPECT_EQ(text(l.reasonPath), l.reason);
        if (*l.counter) {
            EXPECT_EQ(text("Canvas/LevelRestart/Level"), EndCard::levelLine(l.level));
        }
        if (*l.coinKey) {
            EXPECT_EQ(text("Canvas/LevelRestart/Coins"),
                      EndCard::coinsLine(h->prefs().getInt(l.coinKey) - coinsBefore));
        }
        EXPECT_EQ(h->find("Canvas/LevelRestart")->transform().find("Confetti"), nullptr) << "no confetti on a loss";
        if (l.scene == std::string("Game2_SpaceShooter")) {
            EXPECT_EQ(text("Canvas/LevelRestart/ScoreText"), text("Canvas/ScoreText")) << "the run's score";
            EXPECT_EQ(text("Canvas/LevelRestart/HighScoreText"),
                      "High Score: " + std::to_string(h->prefs().getInt("HighScoreGame2")));
        }
    }
}

// The card's lines as the player reads them.
TEST(EndCardLines, SayTheLevelAndTheCoinsInWords) {
    EXPECT_EQ(EndCard::levelLine(7), "Level 7");
    EXPECT_EQ(EndCard::coinsLine(0), "+0 coins");
    EXPECT_EQ(EndCard::coinsLine(1), "+1 coin");
    EXPECT_EQ(EndCard::coinsLine(12), "+12 coins");
}

// Each game's win card, shown as its manager shows it: one burst of confetti,
// thrown where the camera shows it over the card, and the level just played.
TEST_F(EndCardTest, EachWinThrowsConfettiOverTheCardAndSaysTheLevel) {
    struct Win {
        const char* scene;
        const char* panel;
        const char* counter;  // empty: no level line on this card
        int level;
    } wins[] = {
        {"Game3Level", "Canvas/LevelComplete", "levelTruckGame3", 12},
        {"Game_5_TrafficRun", "Canvas/LevelComplete", "Game9TrafficRun", 5},
        {"Game6_MovePlanet", "Canvas/LevelComplete", "Game6MovePlanet", 30},
        {"Game11_DrawDrive", "Canvas/LevelComplete", "Game11DrawDrive", 6},
        {"Game4_petnashki", "Canvas/LevelComplete", "", 3},
        {"Game5_ClearBox", "Canvas/LevelComplete", "", 2},
        {"ArenaShooter", "Canvas/EndPanel", "", 0},
        {"ObstacleCourse", "Canvas/EndPanel", "", 0},
    };
    for (const Win& w : wins) {
        SCOPED_TRACE(w.scene);
        if (*w.counter) h->prefs().setInt(w.counter, w.level);
        open(w.scene);
        SceneObject* panel = h->find(w.panel);
        ASSERT_NE(panel, nullptr);
        ASSERT_FALSE(panel->activeSelf());
        panel->setActive(true);
        h->step(1);
        SceneObject* confetti = panel->transform().find("Confetti");
        ASSERT_NE(confetti, nullptr);
        const ParticleEffect* fx = confetti->getComponent<ParticleEffect>();
        ASSERT_NE(fx, nullptr);
        EXPECT_EQ(fx->burstCount(), 1);
        EXPECT_TRUE(fx->isPlaying());
        const Vec3 seen = Camera::main()->worldToScreenPoint(confetti->transform().position());
        const Vec2 screen = Input::screenSize();
        EXPECT_GT(seen.z, 0) << "in front of the camera";
        EXPECT_NEAR(seen.x, screen.x / 2, 1);
        EXPECT_GT(seen.y, 0);
        EXPECT_LT(seen.y, screen.y / 2) << "over the card's upper half";
        if (*w.counter) {
            EXPECT_EQ(text(std::string(w.panel) + "/Level"), EndCard::levelLine(w.level));
        }
    }
}

// Parking's first level shows the tutorial hand; once the level ends, the
// hand is gone rather than moving on behind the card.
TEST_F(EndCardTest, TheTutorialHandGoesWhenTheLevelEnds) {
    h->prefs().setInt("Game11DrawDrive", 1);
    open("Game11_DrawDrive");
    h->runFor(0.5);
    ASSERT_TRUE(active("Canvas/Hand")) << "level 1 shows the hand";
    h->find("Canvas/LevelComplete")->setActive(true);
    h->step(1);
    EXPECT_EQ(h->find("Canvas/Hand"), nullptr);
}

// Traffic's first level shows the first move until the player holds; a
// newcomer who never holds crashes, and the hint and its hand go with the
// level rather than waiting on under the card.
TEST_F(EndCardTest, TheFirstMoveHintGoesWhenTheLevelEnds) {
    h->prefs().setInt("Game9TrafficRun", 1);
    open("Game_5_TrafficRun");
    tap("Canvas/TapToPlay/Tap");
    h->runFor(1);
    ASSERT_TRUE(active("Canvas/Hint")) << "level 1 shows the hint";
    ASSERT_TRUE(active("Canvas/Hand")) << "and the hand on the hold bar";
    ASSERT_TRUE(stepUntilShown("Canvas/LevelRestart", 90));
    h->step(1);
    EXPECT_FALSE(active("Canvas/Hint"));
    EXPECT_FALSE(active("Canvas/Hand"));
}

// Every card of the build, shown as its level ends, holds on each phone shape
// we ship for: on the screen, buttons big enough and apart, text readable.
TEST_F(EndCardTest, EveryCardHoldsOnEveryScreenShape) {
    const Vec2 shapes[] = {{450, 975}, {450, 800}, {800, 450}};
    int cards = 0;
    for (const std::string& scene : h->content().buildScenes()) {
        ASSERT_TRUE(h->loadScene(scene));
        std::vector<std::string> panels;
        int named = 0;
        h->scene().forEachObject([&](SceneObject& o) {
            if (o.getComponent<EndCard>()) panels.push_back(o.path());
            named += o.name() == "LevelComplete" || o.name() == "LevelRestart" || o.name() == "EndPanel";
        });
        EXPECT_EQ(int(panels.size()), named) << scene << ": every level-end panel is a card";
        for (const std::string& panel : panels)
            for (const Vec2 screen : shapes) {
                SCOPED_TRACE(panel + " in " + scene + " at " + std::to_string(int(screen.x)) + "x" +
                             std::to_string(int(screen.y)));
                Input::setScreenSize(screen);
                ASSERT_TRUE(h->loadScene(scene));
                h->step(1);
                h->find(panel)->setActive(true);
                h->runFor(0.5);  // the card has popped in
                std::vector<UiWidget> card;
                for (const UiWidget& w : collectUiWidgets(h->scene()))
                    if (w.path.starts_with(panel + "/")) card.push_back(w);
                EXPECT_GE(card.size(), 3u) << "a card, its title and a button";
                EXPECT_EQ(checkUiLayout(card, screen), std::vector<std::string>{});
                ++cards;
            }
    }
    Input::setScreenSize(Input::defaultScreenSize());
    EXPECT_GE(cards, 3 * 11) << "at least one card a game";
}

class EndCardData : public test::ShellTest {};

// A card that would show a wrong line, or lie under the game's prompts, is
// named by `minihaul validate` with its object, component and field.
TEST_F(EndCardData, AWrongKeyAMissingLabelOrAPromptDrawnOverTheCardIsNamed) {
    buildList({"Level"});
    const auto card = [](const char* name, test::json fields) {
        return test::Obj(name).with("EndCard", fields).child(test::Obj("Line").with("TextLabel"));
    };
    const std::string line = "Canvas/Good/Line";
    const test::Obj canvas =
        test::Obj("Canvas")
            .child(card("CoinsAsLevel", {{"levelKey", "CoinGame3"}, {"levelText", test::objectRef(line)}}))
            .child(card("LevelAsCoins", {{"coinKey", "Game5ClearBox"}, {"coinsText", test::objectRef(line)}}))
            .child(card("Unlabelled", {{"levelKey", "Game5ClearBox"}}))
            .child(test::Obj("Prompt").with("TextLabel"))
            .child(card("Good", {{"levelKey", "Game9TrafficRun"},
                                 {"levelText", test::objectRef(line)},
                                 {"coinKey", "CoinGame5"},
                                 {"coinsText", test::objectRef(line)}}));
    scene("Level", test::soundManager().text() + "," + canvas.text());
    Harness h(dir.string());
    ASSERT_TRUE(h.ok()) << h.error();
    std::string all;
    for (const auto& e : h.content().validateAll()) all += e.text() + "\n";
    using ::testing::HasSubstr;
    EXPECT_THAT(all, HasSubstr("object 'Canvas/CoinsAsLevel', component 'EndCard', field 'levelKey': expected a "
                               "level counter of the stored keys, got \"CoinGame3\""));
    EXPECT_THAT(all, HasSubstr("object 'Canvas/LevelAsCoins', component 'EndCard', field 'coinKey': expected a "
                               "coin total of the stored keys, got \"Game5ClearBox\""));
    EXPECT_THAT(all, HasSubstr("object 'Canvas/Unlabelled', component 'EndCard', field 'levelText'"));
    // The three cards before the prompt lie under it; the last is drawn over everything.
    EXPECT_THAT(all, HasSubstr("object 'Canvas/Unlabelled', component 'EndCard': expected the end card to be drawn "
                               "over the rest of the UI, but \"Canvas/Prompt\" comes after it"));
    EXPECT_THAT(all, ::testing::Not(HasSubstr("'Canvas/Good'")));
}

}  // namespace
}  // namespace mh
