// What tells a new player what to do and what happened: the first-play hint
// shown once per game, the menus' progress and their way on past the pages,
// and the sound switch that is remembered.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/audio/audio.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/data/content.h"
#include "engine/input/input.h"
#include "engine/runtime/harness.h"
#include "engine/ui/image.h"
#include "engine/ui/text_label.h"
#include "engine/ui/ui_rect.h"
#include "games/register.h"
#include "shell/first_play_hint.h"
#include "shell/level_menu.h"
#include "shell/level_store.h"
#include "tests/support/fixture.h"

using ::testing::HasSubstr;

namespace mh {
namespace {

// Plays the game's own content through one Harness per test, and checks what the player is shown
// against what is stored. A test sets the counters first, then opens a scene, which also steps one
// frame so that the components have started before anything is read. Stored values outlive scene
// loads within the test, which is how a second entry, or the next start of a scene, sees what the
// first one left. Two tests use their own files instead: a one-object scene and an altered copy of
// the content.
class PlayerHelp : public ::testing::Test {
protected:
    // The member h already exists when this runs, so the types are registered after the engine is
    // built but before a scene needs them.
    void SetUp() override { registerGameTypes(); }
    // A failed ASSERT leaves only this helper; the test that called it carries on and may report
    // further failures.
    void open(const std::string& scene) {
        ASSERT_TRUE(h.ok()) << h.error();
        ASSERT_TRUE(h.loadScene(scene));
        h.step(1);
    }
    // False for a missing object as well as a hidden one, or one under a hidden parent. A test
    // that expects false should check separately that the object exists if that matters.
    bool shown(const std::string& path) {
        SceneObject* o = h.find(path);
        return o && o->activeInHierarchy();
    }
    // The path must name an object with a TextLabel; there is no null check.
    std::string text(const std::string& path) { return h.find(path)->getComponent<TextLabel>()->text(); }
    // A finger on the middle of a button of the default screen.
    void tap(const std::string& path, double settle = 0.3) {
        SceneObject* o = h.find(path);
        ASSERT_TRUE(o && o->activeInHierarchy()) << path;
        // The tap is only queued here; the next step delivers it. The settle time of 0.3 s then
        // outlasts the 0.1 s that scene buttons wait.
        Input::pushTap(o->getComponent<UiRect>()->rect().center());
        h.step(1);
        h.runFor(settle);
    }
    Harness h;
};

TEST_F(PlayerHelp, EachGamesHintShowsOnItsFirstLevelOnce) {
    struct Game {
        const char* scene;
        const char* counter;
        const char* hintKey;
        const char* text;
    } games[] = {
        {"Game1Level", "levelTruckGame1", "hintGame1", "Drag the parts onto the truck"},
        {"Game2Level", "levelTruckGame2", "hintGame2", "Drag the parts onto the truck"},
        {"Game3Level", "levelTruckGame3", "hintGame3", "Hold to drive, let go to brake"},
    };
    for (const Game& g : games) {
        SCOPED_TRACE(g.scene);
        // The hint belongs to level 1, so the counter is set to that before the first entry.
        h.prefs().setInt(g.counter, 1);
        open(g.scene);
        EXPECT_TRUE(shown("Canvas/Hint"));
        EXPECT_EQ(text("Canvas/Hint"), g.text);
        EXPECT_EQ(h.prefs().getInt(g.hintKey), 1);  // stored at once: leaving now still counts
        // Same engine and same counter, so only the stored hint key can keep the hint away this
        // time.
        open(g.scene);
        EXPECT_FALSE(shown("Canvas/Hint"));
    }
    // One game's hint says nothing about another's.
    EXPECT_EQ(h.prefs().getInt("hintGame1"), 1);
}

// The games opened straight from the hub: a player's very first entry
// (nothing stored yet, not even the level counter) shows the hint, the next
// entry does not.
TEST_F(PlayerHelp, EachHubGamesHintShowsOnItsFirstEntryFromTheHubAndNotOnTheNext) {
    struct Game {
        const char* scene;
        const char* hintKey;
        const char* text;
    } games[] = {
        {"Game2_SpaceShooter", "hintShooter", "Steer with the stick, hold FIRE to shoot"},
        {"Game4_petnashki", "hintRoadTiles", "Tap the tiles to turn them until the road joins the depot to the flag"},
        {"Game5_ClearBox", "hintClearBox", "Tap the crates away and set the loader down on the green pallet"},
        {"Game_5_TrafficRun", "hintTraffic", "Hold to stop the car, let go to drive"},
        {"Game6_MovePlanet", "hintPlanet", "Push the stick up or down to fly"},
        {"Game11_DrawDrive", "hintParking", "Press on a truck and drag to its coloured spot"},
        {"ArenaShooter", "hintArena", "Take a portal, slip past the sentries to the exit"},
        {"ObstacleCourse", "hintCourse", "Steer with the stick; wait out the blade, keep right of the sweeper"},
    };
    for (const Game& g : games) {
        SCOPED_TRACE(g.scene);
        for (int entry = 1; entry <= 2; ++entry) {
            SCOPED_TRACE(entry);
            open("Hub");
            tap(std::string("Canvas/") + g.scene);
            ASSERT_EQ(h.scene().name(), g.scene);
            ASSERT_NE(h.find("Canvas/Hint"), nullptr);
            EXPECT_EQ(shown("Canvas/Hint"), entry == 1);
            if (entry == 1) {
                EXPECT_EQ(text("Canvas/Hint"), g.text);
            }
            EXPECT_EQ(h.prefs().getInt(g.hintKey), 1);
            ASSERT_NE(storedKey(g.hintKey), nullptr) << "a key of the stored-keys table";
            EXPECT_EQ(storedKey(g.hintKey)->kind, KeyKind::Flag);
        }
    }
}

// A hint without a move to show (planet and parking keep their own hand) is
// text for a while: gone at the first press, or after its time.
TEST_F(PlayerHelp, TheHintGoesAtTheFirstPressOrAfterItsTimeAndNotPastLevelOne) {
    h.prefs().setInt("Game6MovePlanet", 1);
    open("Game6_MovePlanet");
    ASSERT_TRUE(shown("Canvas/Hint"));
    Input::pushTap(Input::screenSize() * 0.5f);
    h.step(1);
    EXPECT_FALSE(shown("Canvas/Hint"));

    h.prefs().setInt("Game11DrawDrive", 1);
    open("Game11_DrawDrive");
    h.runFor(3.5);
    EXPECT_TRUE(shown("Canvas/Hint"));
    h.runFor(1);
    EXPECT_FALSE(shown("Canvas/Hint"));

    // A first play that starts past level 1 (picked from the menu) shows nothing, and keeps it for level 1.
    h.prefs().setInt("levelTruckGame3", 7);
    open("Game3Level");
    EXPECT_FALSE(shown("Canvas/Hint"));
    EXPECT_EQ(h.prefs().getInt("hintGame3"), 0);
}

// A hint with a target shows the first move on it, and stays until that
// move is made: a hand on the arena's and the course's stick, past the old
// timer and a press elsewhere, gone at the first touch of the stick (by the
// pointer, or by a second finger).
TEST_F(PlayerHelp, TheHandShowsTheFirstMoveOnItsTargetUntilItIsMade) {
    for (const char* scene : {"ArenaShooter", "ObstacleCourse"}) {
        for (bool secondFinger : {false, true}) {
            SCOPED_TRACE(std::string(scene) + (secondFinger ? ", finger 1" : ", the pointer"));
            h.prefs().deleteAll();
            open(scene);
            ASSERT_TRUE(shown("Canvas/Hint"));
            ASSERT_TRUE(shown("Canvas/Hand"));
            const ScreenRect stick = h.find("Canvas/Joystick")->getComponent<UiRect>()->rect();
            h.runFor(5);
            Input::pushTap({Input::screenSize().x * 0.5f, Input::screenSize().y * 0.4f});  // the field, not the stick
            h.step(1);
            EXPECT_TRUE(shown("Canvas/Hint")) << "past the timer and a press elsewhere";
            EXPECT_TRUE(shown("Canvas/Hand"));
            const SceneObject* help = h.find("Canvas");  // where both scenes keep their hint
            const FirstPlayHint* hint = help->getComponent<FirstPlayHint>();
            ASSERT_NE(hint, nullptr);
            EXPECT_TRUE(stick.contains(hint->handPoint())) << "the fingertip is on the stick";
            if (secondFinger) {
                Input::pushTouch(1, TouchPhase::Began, stick.center());
                h.step(1);
                Input::pushTouch(1, TouchPhase::Ended, stick.center());
            } else {
                Input::pushTap(stick.center());
            }
            h.step(1);
            EXPECT_FALSE(shown("Canvas/Hint"));
            EXPECT_FALSE(shown("Canvas/Hand"));
        }
    }
}

// The games whose first move is made on what their level builds (a part, a
// tile, a box) or on the screen itself (a hold): on level 1 of a fresh store
// the hand shows that move on its target, at every screen shape, stays past
// the old timer and a press elsewhere, and goes at the first press on the
// target; never on level 2, never a second time.
TEST_F(PlayerHelp, EachGamesHandShowsTheFirstMoveOfLevelOneUntilItIsMade) {
    struct Game {
        const char* scene;
        const char* counter;
        const char* hintKey;
        const char* target;    // what the first move is made on
        const char* dragTo;    // where it drags the target, or null for a tap
        const char* startTap;  // the start prompt passed first, or null
        Vec2 elsewhere;        // a press off the target, in fractions of the screen; {} for a hold anywhere
    } games[] = {
        {"Game1Level", "levelTruckGame1", "hintGame1", "BuildPoint/level01/Parts/Crates",
         "BuildPoint/level01/Truck/CratesTarget", nullptr, {0.5f, 0.3f}},
        {"Game2Level", "levelTruckGame2", "hintGame2", "BuildPoint/level01/Parts/RearWheels",
         "BuildPoint/level01/Truck/RearWheelsTarget", nullptr, {0.5f, 0.3f}},
        {"Game3Level", "levelTruckGame3", "hintGame3", "Canvas/HoldHere", nullptr, nullptr, {}},
        {"Game4_petnashki", "Game4Petnashki", "hintRoadTiles", "BuildPoint/level01/Tiles/Tile_0_2", nullptr,
         nullptr, {0.85f, 0.5f}},
        {"Game5_ClearBox", "Game5ClearBox", "hintClearBox", "Box4", nullptr, nullptr, {0.1f, 0.5f}},
        {"Game_5_TrafficRun", "Game9TrafficRun", "hintTraffic", "Canvas/TapToStop", nullptr, "Canvas/TapToPlay/Tap",
         {}},
    };
    const Vec2 screens[] = {Input::defaultScreenSize(), {1080, 2340}, {800, 450}};
    for (const Game& g : games) {
        for (const Vec2 screen : screens) {
            SCOPED_TRACE(std::string(g.scene) + " at " + std::to_string(int(screen.x)) + "x" +
                         std::to_string(int(screen.y)));
            h.prefs().deleteAll();
            h.prefs().setInt(g.counter, 1);
            Input::setScreenSize(screen);
            open(g.scene);
            if (g.startTap) {
                EXPECT_FALSE(shown("Canvas/Hand")) << "no hand before its target shows";
                tap(g.startTap);
            }
            ASSERT_TRUE(shown("Canvas/Hint"));
            ASSERT_TRUE(shown("Canvas/Hand"));
            const FirstPlayHint* hint = h.find("LevelController")->getComponent<FirstPlayHint>();
            SceneObject* target = h.find(g.target);
            ASSERT_NE(target, nullptr);
            const ScreenRect on = hint->targetRect(*target);
            EXPECT_TRUE(on.contains(hint->handPoint())) << "the fingertip is on the target";
            if (g.dragTo) {
                const ScreenRect to = hint->targetRect(*h.find(g.dragTo));
                bool reached = false;
                for (double t = 0; t < 1.6 && !reached; t += h.frameTime()) {
                    h.step(1);
                    reached = to.contains(hint->handPoint());
                }
                EXPECT_TRUE(reached) << "the hand slides to where the part goes";
            }
            if (screen != Input::defaultScreenSize()) continue;

            // Just past the old 4 s timer: traffic's idle car meets its first crossing soon after,
            // and a level that ends takes the hint with it.
            h.runFor(4.05 - Time::timeSinceSceneLoad());
            if (g.elsewhere != Vec2{}) {
                const Vec2 off{g.elsewhere.x * screen.x, g.elsewhere.y * screen.y};
                ASSERT_FALSE(on.contains(off));
                Input::pushTap(off);
                h.step(1);
            }
            EXPECT_TRUE(shown("Canvas/Hint")) << "past the old timer and a press elsewhere";
            EXPECT_TRUE(shown("Canvas/Hand"));
            Input::pushTap(hint->targetRect(*target).center());
            h.step(1);
            EXPECT_FALSE(shown("Canvas/Hint")) << "gone at the first move";
            EXPECT_FALSE(shown("Canvas/Hand"));
        }
        Input::setScreenSize(Input::defaultScreenSize());
        for (int level : {1, 2}) {
            SCOPED_TRACE(std::string(g.scene) + (level == 1 ? ": stored once" : ": level 2"));
            h.prefs().deleteAll();
            h.prefs().setInt(g.counter, level);
            h.prefs().setInt(g.hintKey, level == 1 ? 1 : 0);
            open(g.scene);
            if (g.startTap) tap(g.startTap);
            h.runFor(0.5);
            EXPECT_FALSE(shown("Canvas/Hint"));
            EXPECT_FALSE(shown("Canvas/Hand"));
        }
    }
}

TEST_F(PlayerHelp, TheLevelEndCardPopsInWithAnOvershootOverADimOfTheWholeScreen) {
    h.prefs().setInt("levelTruckGame1", 2);
    open("Game1Level");
    ASSERT_TRUE(h.call("LevelController", "GameManagerGame1", "LevelComplete"));
    h.step(1);
    const UiRect* card = h.find("Canvas/LevelComplete/Card")->getComponent<UiRect>();
    const Vec2 full{900, 540};  // the card's size in the scene: the title, the level line, the button
    float least = full.x, most = 0;
    for (int f = 0; f < 40; ++f) {
        least = std::min(least, card->size.x);
        most = std::max(most, card->size.x);
        h.step(1);
    }
    EXPECT_LT(least, full.x * 0.7f);  // it starts small
    EXPECT_GT(most, full.x * 1.02f);  // and overshoots
    EXPECT_EQ(card->size, full);      // then settles
    const ScreenRect dim = h.find("Canvas/LevelComplete")->getComponent<UiRect>()->rect();
    const Vec2 screen = Input::screenSize();
    EXPECT_EQ(dim.x, 0);
    EXPECT_EQ(dim.y, 0);
    EXPECT_EQ(dim.width, screen.x);
    EXPECT_EQ(dim.height, screen.y);
}

TEST_F(PlayerHelp, AHintWithoutItsKeyOrLabelSaysSo) {
    const auto dir = test::freshDir();
    // Only the text is given, so both the key and the label are missing.
    const std::string scene = test::writeFile(dir / "s.json", test::sceneJson(R"(
        {"name": "Help", "components": [{"type": "FirstPlayHint", "fields": {"text": "Tap"}}]})"));
    ASSERT_TRUE(h.loadSceneFile(scene));
    h.step(1);
    const auto& lines = Log::lines();
    ASSERT_FALSE(lines.empty());
    EXPECT_THAT(lines.back(), HasSubstr("FirstPlayHint on 'Help' needs a storedKey and a label"));
}

TEST_F(PlayerHelp, ATargetPathThatNamesNothingOnceTheLevelStandsSaysSo) {
    const auto dir = test::freshDir();
    const std::string scene = test::writeFile(dir / "s.json", test::sceneJson(R"(
        {"name": "Help", "components": [{"type": "FirstPlayHint", "fields": {"storedKey": "hintGame1",
            "text": "Tap", "label": {"ref": "Canvas/Hint"}, "hand": {"ref": "Canvas/Hand"},
            "targetPath": "BuildPoint/level01/Parts/Crates"}}]},
        {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
            {"name": "Hint", "active": false, "components": [{"type": "UiRect"}, {"type": "TextLabel"}]},
            {"name": "Hand", "active": false, "components": [{"type": "UiRect"}]}]})"));
    ASSERT_TRUE(h.loadSceneFile(scene));
    h.runFor(0.5);
    EXPECT_TRUE(shown("Canvas/Hint")) << "still looking while the level may be building";
    h.runFor(1);
    EXPECT_FALSE(shown("Canvas/Hint"));
    EXPECT_FALSE(shown("Canvas/Hand"));
    const auto& lines = Log::lines();
    ASSERT_FALSE(lines.empty());
    EXPECT_THAT(lines.back(), HasSubstr("FirstPlayHint on 'Help' in scene '"));
    EXPECT_THAT(lines.back(), HasSubstr("field 'targetPath' names no object: 'BuildPoint/level01/Parts/Crates'"));
    const auto saysPath = [](const std::string& l) { return l.find("targetPath") != l.npos; };
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(), saysPath), 1) << "said once";
}

// A truck game opened with its counter at 0 (no menu stored 1 first) builds
// the table's element 0, another truck: the first move of level 1 is not
// shown there, and nothing is said about its missing part.
TEST_F(PlayerHelp, TheTruckGamesShowLevelOnesFirstMoveOnLevelOneOnly) {
    for (const char* scene : {"Game1Level", "Game2Level"}) {
        SCOPED_TRACE(scene);
        h.prefs().deleteAll();
        const std::size_t said = Log::lines().size();
        open(scene);
        h.runFor(1.5);
        EXPECT_FALSE(shown("Canvas/Hint"));
        EXPECT_FALSE(shown("Canvas/Hand"));
        const auto& lines = Log::lines();
        EXPECT_TRUE(std::none_of(lines.begin() + static_cast<std::ptrdiff_t>(said), lines.end(),
                                 [](const std::string& l) { return l.find("targetPath") != l.npos; }));
    }
}

TEST_F(PlayerHelp, TheMenusMarkDoneLevelsAndTheCurrentOne) {
    // With 5 stored, levels 1 to 4 count as done, 5 is the current one and 6 is untouched.
    h.prefs().setInt("levelTruckGame1", 5);
    open("Game1Menu");
    const ButtonManagerMenu* menu = h.find("Menu")->getComponent<ButtonManagerMenu>();
    // Looks on Page1 only, so n must be a level that page holds.
    auto face = [&](int n) { return h.find("Canvas/Page1/Level" + std::to_string(n))->getComponent<Image>()->color; };
    const Color untouched = face(6);
    for (int n = 1; n <= 4; ++n) EXPECT_EQ(face(n), menu->doneFace()) << n;
    EXPECT_EQ(face(5), menu->currentFace());
    // If the faces shared one colour, the checks above would prove nothing.
    EXPECT_NE(untouched, menu->doneFace());
    EXPECT_NE(untouched, menu->currentFace());
    EXPECT_EQ(text("Canvas/Continue/Label"), "Continue: level 5");
}

TEST_F(PlayerHelp, AfterTheSecondTruckGamesLastLevelContinuePlaysLevelTwentyOne) {
    // Level 20's next-level button stores 21, which neither page holds.
    h.prefs().setInt("levelTruckGame2", 21);
    open("Game2Menu");
    // The second menu's pages end at 20, so 21 hides both and Continue is the only way on to a
    // level.
    EXPECT_FALSE(shown("Canvas/Page1"));
    EXPECT_FALSE(shown("Canvas/Page2"));
    EXPECT_EQ(text("Canvas/Continue/Label"), "Continue: level 21");
    tap("Canvas/Continue");
    EXPECT_EQ(h.scene().name(), "Game2Level");
    EXPECT_EQ(text("Canvas/LevelText"), "Level 21");
    EXPECT_NE(h.find("BuildPoint/level21"), nullptr);
    // Continue plays the stored level as it is, without moving the counter.
    EXPECT_EQ(h.prefs().getInt("levelTruckGame2"), 21);
}

TEST_F(PlayerHelp, TheValidatorFindsAMenuThatStrandsAStoredLevel) {
    const auto dir = test::freshDir() / "content";
    // A plain recursive copy fails on files that already exist, so leftovers are cleared first.
    // The edit below then touches only this copy.
    std::filesystem::remove_all(dir);
    std::filesystem::copy(MINIHAUL_CONTENT_DIR, dir, std::filesystem::copy_options::recursive);
    const auto menu = dir / "scenes" / "Game2Menu.json";
    std::stringstream in;
    in << std::ifstream(menu).rdbuf();
    std::string s = in.str();
    const std::string binding = "\"method\": \"ContinueLevel\"";
    const auto at = s.find(binding);
    // Replacing at npos would throw, so a changed binding text stops the test here with a clear
    // failure.
    ASSERT_NE(at, std::string::npos);
    // Continue now turns to page 0 instead of playing the stored level, which leaves 21 with no
    // way on.
    s.replace(at, binding.size(), "\"method\": \"MenuStart\", \"arg\": 0");
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // Harness below reads it.
    std::ofstream(menu, std::ios::binary) << s;
    Harness copy(dir.string());
    std::string all;
    for (const auto& e : copy.content().validateAll()) all += e.text() + "\n";
    EXPECT_THAT(all, HasSubstr("Game2Menu.json: object 'Menu', component 'ButtonManagerMenu2', field '_panelMenu': "
                               "levelTruckGame2 can be 21 but no page shows a level button for it"));
    // Only the edited menu may be reported; Game1Menu still has its Continue binding.
    EXPECT_THAT(all, ::testing::Not(HasSubstr("Game1Menu")));
}

TEST_F(PlayerHelp, MuteIsStoredByTheKeyAndTheHubButtonAndAppliedAtTheNextStart) {
    open("Hub");
    std::string error;
    ASSERT_TRUE(h.setTimeline("0.1 key M\n", "mute", error)) << error;
    h.runFor(0.2);
    EXPECT_EQ(h.prefs().getInt("soundMuted"), 1);
    EXPECT_TRUE(AudioSystem::current()->muted());
    EXPECT_EQ(text("Canvas/Sound/Label"), "Sound off");
    // The key muted the sound and the button now turns it back on, so both work on the same
    // switch.
    tap("Canvas/Sound");
    EXPECT_EQ(h.prefs().getInt("soundMuted"), 0);
    EXPECT_FALSE(AudioSystem::current()->muted());
    EXPECT_EQ(text("Canvas/Sound/Label"), "Sound on");
    tap("Canvas/Sound");
    EXPECT_EQ(h.prefs().getInt("soundMuted"), 1);

    // The stored value is what any scene's start follows, as a new run's would.
    AudioSystem::current()->setMuted(false);
    open("Game3Menu");
    EXPECT_TRUE(AudioSystem::current()->muted());
}

}  // namespace
}  // namespace mh
