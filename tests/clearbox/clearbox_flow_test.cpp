// Whole runs through the shipped scene, by pointer only: the hub's "Clear
// the Box" button, level 20 cleared by its recorded winning order, the
// next-level button back to level 1 with its advert; and every level's
// recorded orders on file.
#include <gtest/gtest.h>

#include <set>

#include "games/clearbox/clearbox_bot.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/runtime/harness.h"
#include "engine/ui/text_label.h"
#include "engine/ui/ui_rect.h"
#include "games/clearbox/clear_box.h"
#include "games/clearbox/level_controller.h"
#include "games/register.h"
#include "shell/first_play_hint.h"
#include "shell/level_store.h"

namespace mh::test {
namespace {

// Runs on the content the game ships rather than a fixture scene, with the orders read from the
// records file. The assertions in SetUp stop a test before it starts if either is unavailable.
class ClearBoxFlowTest : public ::testing::Test {
protected:
    void SetUp() override {
        registerGameTypes();
        Input::reset();
        h = std::make_unique<Harness>();
        ASSERT_TRUE(h->ok()) << h->error();
        std::string error;
        records = readClearBoxOrders(error);
        ASSERT_TRUE(error.empty()) << error;
    }
    // Refuses to tap a button the player could not see. One frame delivers the tap, then the game
    // runs on for the settle time in seconds. A failed assertion here leaves only this helper, so
    // the calling test carries on.
    void tap(const std::string& path, double settle) {
        SceneObject* o = h->find(path);
        ASSERT_TRUE(o && o->activeInHierarchy()) << path << " is not on screen in " << h->scene().name();
        Input::pushTap(o->getComponent<UiRect>()->rect().center());
        h->step(1);
        h->runFor(settle);
    }
    // Returns the first match in file order, or null if there is none. The pointer leads into
    // records, so it holds as long as that vector is not changed.
    const ClearBoxRecord* record(int level, ClearBoxOutcome outcome) const {
        for (const ClearBoxRecord& r : records)
            if (r.level == level && r.outcome == outcome) return &r;
        return nullptr;
    }
    std::string text(const std::string& path) { return h->find(path)->getComponent<TextLabel>()->text(); }

    std::unique_ptr<Harness> h;
    std::vector<ClearBoxRecord> records;
};

TEST_F(ClearBoxFlowTest, HubToLevelTwentyWonByItsRecordedOrderThenNextGoesBackToLevelOneWithAnAdvert) {
    const ClearBoxRecord* win = record(20, ClearBoxOutcome::Won);
    ASSERT_NE(win, nullptr);
    // Progress is stored before the hub loads, so the button leads straight to level 20.
    h->prefs().setInt(keys::Game5ClearBox, 20);
    ASSERT_TRUE(h->loadScene("Hub"));
    h->step(1);
    // No settle time is given: the loop that follows steps one frame at a time and stops as soon
    // as the scene changes, so the level has barely begun when its order is tapped. It gives up
    // after one second, and the assertion after it then reports the scene.
    tap("Canvas/Game5_ClearBox", 0);  // the scene changes 0.1 s later, at the end of a frame
    while (h->scene().name() != "Game5_ClearBox" && Time::timeSinceSceneLoad() < 1) h->step(1);
    ASSERT_EQ(h->scene().name(), "Game5_ClearBox");
    EXPECT_EQ(text("Canvas/LevelText"), "LEVEL 20");
    // A problem means the order could not be tapped as recorded, so it is checked before the
    // outcome.
    const ClearBoxRun run = tapClearBoxOrder(*h, win->order);
    ASSERT_TRUE(run.problem.empty()) << run.problem;
    ASSERT_EQ(run.outcome, ClearBoxOutcome::Won);
    EXPECT_EQ(text("Canvas/LevelComplete/Text"), "Level 20 Complete");
    tap("Canvas/LevelComplete/Next", 2);
    EXPECT_EQ(readKey(keys::Game5ClearBox), 1) << "20 is the last level";
    const nlohmann::json state = h->dump();
    // The second Game5_ClearBox entry is the reload made by the next-level button, which stays in
    // the same scene and changes only the stored level.
    EXPECT_EQ(state["loads"], nlohmann::json({"Hub", "Game5_ClearBox", "Game5_ClearBox"}));
    std::vector<std::string> ads;
    for (const auto& e : state["ads"]) ads.push_back(e["event"]);
    // Comparing the whole list shows that exactly one advert was requested, loaded and shown over
    // the full run, with nothing before or after it.
    EXPECT_EQ(ads, (std::vector<std::string>{"request", "loaded", "shown"}));
    EXPECT_EQ(text("Canvas/LevelText"), "LEVEL 1");
    EXPECT_TRUE(h->find("Canvas/TapText")->activeInHierarchy()) << "level 1 shows its hints";
}

TEST_F(ClearBoxFlowTest, EveryLevelHasAWinningAndALosingOrderAndLevelOnePlaysBoth) {
    // The bound is the controller's own constant, so raising it makes this test demand a winning
    // and a losing order for each added level.
    for (int level = 1; level <= LevelController::kLastLevel; ++level) {
        SCOPED_TRACE(level);
        EXPECT_NE(record(level, ClearBoxOutcome::Won), nullptr);
        EXPECT_NE(record(level, ClearBoxOutcome::Lost), nullptr);
    }
    // Both orders run in the same harness, so the second one also shows that the end of the first
    // leaves nothing behind that changes the outcome.
    for (ClearBoxOutcome outcome : {ClearBoxOutcome::Won, ClearBoxOutcome::Lost}) {
        const ClearBoxRun run = playClearBoxOrder(*h, 1, record(1, outcome)->order);
        EXPECT_TRUE(run.problem.empty()) << run.problem;
        EXPECT_EQ(run.outcome, outcome);
        const char* panel = outcome == ClearBoxOutcome::Won ? "Canvas/LevelComplete" : "Canvas/LevelRestart";
        EXPECT_TRUE(h->find(panel)->activeInHierarchy());
    }
}

// The first play's hand taps the box the recorded win taps first.
TEST_F(ClearBoxFlowTest, TheFirstPlaysHandShowsTheFirstBoxOfLevelOnesWinningOrder) {
    ASSERT_TRUE(h->loadScene("Game5_ClearBox"));
    h->step(1);
    const FirstPlayHint* hint = h->find("LevelController")->getComponent<FirstPlayHint>();
    ASSERT_TRUE(hint && hint->showing() && hint->moveTarget());
    EXPECT_EQ(hint->moveTarget()->name(), record(1, ClearBoxOutcome::Won)->order.front());
}

// Losing and restarting must leave the stored level at 5; only the lost panel goes away.
TEST_F(ClearBoxFlowTest, TheRestartButtonRebuildsTheSameLevel) {
    const ClearBoxRun run = playClearBoxOrder(*h, 5, record(5, ClearBoxOutcome::Lost)->order);
    ASSERT_EQ(run.outcome, ClearBoxOutcome::Lost);
    tap("Canvas/LevelRestart/Restart", 0.5);
    EXPECT_EQ(readKey(keys::Game5ClearBox), 5);
    EXPECT_EQ(text("Canvas/LevelText"), "LEVEL 5");
    EXPECT_FALSE(h->find("Canvas/LevelRestart")->activeInHierarchy());
}

// Two taps on the balcony (level 17, once 16) tumbled the loader off the
// front of the road, to fall for ever with the level never decided. The bodies now keep their
// depth, so it lands on the road, beside the pallet, and loses.
TEST_F(ClearBoxFlowTest, TheBalconysRunawayLoaderNowLosesWithinSecondsAndThePanelSaysWhy) {
    h->prefs().setInt(keys::Game5ClearBox, 17);
    std::string error;
    ASSERT_TRUE(h->setTimeline("3.45 tap 209 566\n5.20 tap 160 575\n", "repro", error)) << error;
    ASSERT_TRUE(h->loadScene("Game5_ClearBox"));
    while (!h->find("Canvas/LevelRestart")->activeInHierarchy() && Time::timeSinceSceneLoad() < 30) h->step(1);
    ASSERT_TRUE(h->find("Canvas/LevelRestart")->activeInHierarchy()) << "still open after 30 s";
    EXPECT_LT(Time::timeSinceSceneLoad(), 5.2 + 6) << "a few seconds after the last tap";
    EXPECT_EQ(text("Canvas/LevelRestart/Text"), "The loader touched the road");
    EXPECT_EQ(h->scene().findAllByTag(clearBox::kTag).size(), 10u) << "both taps took a box";
    // The tumble left every body where the camera sees the pile: at depth 0, turned about z only.
    std::vector<SceneObject*> bodies = h->scene().findAllByTag(clearBox::kTag);
    bodies.push_back(h->scene().findByName("LoaderPlayer"));
    for (const SceneObject* body : bodies) {
        SCOPED_TRACE(body->name());
        const Quat turn = body->transform().rotation();
        EXPECT_EQ(body->transform().position().z, 0.0f);
        EXPECT_NEAR(turn.x, 0.0f, 1e-6f);
        EXPECT_NEAR(turn.y, 0.0f, 1e-6f);
    }
}

// The levels where random taps once lost the loader for good, played the
// same way (CI's `minihaul bot clearbox-soak --all` plays all twenty): every
// run ends with a panel within the bound, and every loss says why.
TEST_F(ClearBoxFlowTest, RandomTapsOnTheLevelsThatLostTheLoaderAlwaysEndWithAPanel) {
    const std::set<std::string> reasons = {"The loader touched the road", "The loader left the safe zone",
                                           "The loader fell off the road"};
    for (int level : {14, 15, 17})
        for (unsigned seed = 1; seed <= kClearBoxSoakSeeds; ++seed) {
            SCOPED_TRACE("level " + std::to_string(level) + " seed " + std::to_string(seed));
            const ClearBoxRun run = playClearBoxRandomTaps(*h, level, seed, kClearBoxSoakBound);
            ASSERT_TRUE(run.problem.empty()) << run.problem;
            EXPECT_NE(run.outcome, ClearBoxOutcome::Open) << "still open after " << run.taps.size() << " taps";
            if (run.outcome == ClearBoxOutcome::Lost) {
                EXPECT_EQ(reasons.count(run.reason), 1u) << run.reason;
            }
        }
}

// The recorded orders hold only if a level plays the same whatever ran
// before it in the process: other scenes, other levels, odd frame counts.
TEST_F(ClearBoxFlowTest, ALevelReplaysBitForBitAfterOtherScenes) {
    // A reference into the fixture's records, not into the harness, so it stays valid when the
    // harness is replaced below.
    const std::vector<std::string>& order = record(7, ClearBoxOutcome::Lost)->order;
    auto loaderAfter = [&](Harness& harness) {
        const ClearBoxRun run = playClearBoxOrder(harness, 7, order);
        EXPECT_EQ(run.outcome, ClearBoxOutcome::Lost);
        return harness.scene().findByName("LoaderPlayer")->transform().position();
    };
    const Vec3 fresh = loaderAfter(*h);
    // Destroyed first on purpose: assigning a new harness directly would build the second while
    // the first was still alive.
    h.reset();
    h = std::make_unique<Harness>();
    ASSERT_TRUE(h->loadScene("Hub"));
    // The second run of level 7 comes after 7 hub frames, a won level 3 and 5 more frames, whereas
    // the first began in a new harness.
    h->step(7);
    playClearBoxOrder(*h, 3, record(3, ClearBoxOutcome::Won)->order);
    h->step(5);
    const Vec3 later = loaderAfter(*h);
    // Exact comparison with no tolerance: the smallest drift in the physics could in time turn a
    // recorded win into a loss.
    EXPECT_EQ(later.x, fresh.x);
    EXPECT_EQ(later.y, fresh.y);
    EXPECT_EQ(later.z, fresh.z);
}

}  // namespace
}  // namespace mh::test
