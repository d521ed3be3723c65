// The order of steps a component can rely on, seen through scene files.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/event.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/data/registry.h"
#include "engine/data/scene_data.h"
#include "engine/runtime/harness.h"
#include "tests/support/fixture.h"

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

namespace mh {
namespace {

// The log that the tests read. Scene files are written to disk and loaded through a Harness, the
// Recorder components in them append "object.step" entries here as the engine calls them, and a
// test compares the sequence in order. It sits at namespace scope because the engine creates the
// recorders, so a test has no other handle on them all. Entries pile up until cleared, which is
// why tests clear it just before the part they want to see alone.
std::vector<std::string> steps;

// Records "<object>.<step>" and can be told to act in a step.
class Recorder : public Component {
public:
    // These names are the keys scene files use under "fields", and the names invokeLater and
    // invokeRepeating find methods by. Renaming one here without changing the JSON in the tests
    // breaks the link.
    static void describe(TypeInfo<Recorder>& t) {
        t.field("spawn", &Recorder::spawn);
        t.field("other", &Recorder::other);
        t.field("deactivateInWake", &Recorder::deactivateInWake);
        t.field("logPhysics", &Recorder::logPhysics);
        t.method("Later", &Recorder::Later);
        t.method("Tick", &Recorder::Tick);
    }
    Template spawn;
    // Filled from {"ref": "Q"} in a scene file, even when Q is listed after the object that refers
    // to it.
    Ref<SceneObject> other;
    bool deactivateInWake = false;
    // Off by default, so that tests listing exact steps don't depend on which frames a physics
    // step falls in.
    bool logPhysics = false;

    void rec(const std::string& s) { steps.push_back(name() + "." + s); }
    void onWake() override {
        rec("wake");
        // Runs while the object is still waking, before its enable step is reached.
        if (deactivateInWake) object().setActive(false);
    }
    void onEnable() override { rec("enable"); }
    void onDisable() override { rec("disable"); }
    void onStart() override { rec("start"); }
    void onFrame() override { rec("frame"); }
    void onPhysicsStep() override {
        if (logPhysics) rec("physics");
    }
    void onDestroy() override { rec("destroy"); }
    void Later() { rec("later"); }
    void Tick() { rec("tick"); }
};

class LifecycleTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Must come before any load, because scene files name their components by this string.
        registerType<Recorder>("Recorder");
        steps.clear();
        dir = test::freshDir();
        // The order gives the build index: A is 0 and B is 1. Each test writes only the scene
        // files it loads.
        test::writeFile(dir / "build.json", R"({"scenes": ["A", "B"]})");
    }
    std::string scene(const std::string& name, const std::string& objects) {
        return test::writeFile(dir / "scenes" / (name + ".json"), test::sceneJson(objects));
    }
    // Leaves the object's closing brace off on purpose, so a caller can append "active" or
    // "children" before closing it. The extra text goes inside "fields".
    static std::string rec(const std::string& name, const std::string& extra = "") {
        return R"({"name": ")" + name + R"(", "components": [{"type": "Recorder")" +
               (extra.empty() ? "" : ", \"fields\": {" + extra + "}") + "}]";
    }
    std::filesystem::path dir;
};

TEST_F(LifecycleTest, EveryWakeBeforeAnyEnableBeforeAnyStart) {
    scene("A", rec("P") + R"(, "children": [)" + rec("C") + "}]}, " + rec("Q") + "}");
    Harness h(dir.string());
    ASSERT_TRUE(h.loadScene("A"));
    // Each step covers the whole scene, parents before children and siblings in file order, before
    // the next step begins. Start is missing here because it waits for the first frame.
    EXPECT_THAT(steps, ElementsAre("P.wake", "C.wake", "Q.wake", "P.enable", "C.enable", "Q.enable"));
    steps.clear();
    h.step(1);
    EXPECT_THAT(steps, ElementsAre("P.start", "C.start", "Q.start", "P.frame", "C.frame", "Q.frame"));
}

TEST_F(LifecycleTest, PhysicsStepsFollowTheFixedClock) {
    scene("A", rec("P", R"("logPhysics": true)") + "}");
    Harness h(dir.string());
    ASSERT_TRUE(h.loadScene("A"));
    h.step(3);  // 1/60, 2/60, 3/60: a 0.02 s step falls in frames 2 and 3
    // Physics comes before the frame step within a frame. At 2/60 = 0.033 s the step due at 0.02
    // runs, and at 3/60 = 0.05 s the one due at 0.04; at 1/60 none is due yet.
    EXPECT_THAT(steps, ElementsAre("P.wake", "P.enable", "P.start", "P.frame", "P.physics", "P.frame", "P.physics",
                                   "P.frame"));
}

TEST_F(LifecycleTest, InactiveObjectsWakeWhenFirstActivated) {
    scene("A", rec("Panel") + R"(, "active": false, "children": [)" + rec("Button") + "}]}");
    Harness h(dir.string());
    ASSERT_TRUE(h.loadScene("A"));
    h.step(1);
    // Button isn't marked inactive itself, but its inactive parent holds back its wake as well.
    EXPECT_TRUE(steps.empty());
    h.find("Panel")->setActive(true);
    EXPECT_THAT(steps, ElementsAre("Panel.wake", "Button.wake", "Panel.enable", "Button.enable"));
    steps.clear();
    h.step(1);
    EXPECT_THAT(steps, ElementsAre("Panel.start", "Button.start", "Panel.frame", "Button.frame"));
    steps.clear();
    h.find("Panel")->setActive(false);
    EXPECT_THAT(steps, ElementsAre("Panel.disable", "Button.disable"));
    steps.clear();
    h.find("Panel")->setActive(true);  // woken and started once only
    h.step(1);
    EXPECT_THAT(steps, ElementsAre("Panel.enable", "Button.enable", "Panel.frame", "Button.frame"));
}

TEST_F(LifecycleTest, RuntimeInstantiationWakesAndEnablesInsideTheCall) {
    test::writeFile(dir / "templates" / "kit" / "crate.json",
                    R"({"format": 1, "root": {"name": "ignored", "position": [9, 9, 9], "components": [{"type": "Recorder"}],
                        "children": [)" + rec("Lid") + "}]}}");
    // Anchor sits at (1, 2, 3), so a crate placed there under it must end up with a local position
    // of zero, whatever the 9, 9, 9 in the template says.
    scene("A", rec("Spawner", R"("spawn": {"template": "kit/crate"})") + "}, {\"name\": \"Anchor\", \"position\": [1, 2, 3]}");
    Harness h(dir.string());
    ASSERT_TRUE(h.loadScene("A"));
    // Gets Spawner's own start out of the way, so that only the new objects start later on.
    h.step(1);
    steps.clear();
    auto* spawner = h.find("Spawner")->getComponent<Recorder>();
    SceneObject* anchor = h.find("Anchor");
    SceneObject* crate = instantiate(spawner->spawn, anchor->transform().position(), Quat::identity(), anchor);
    ASSERT_NE(crate, nullptr);
    EXPECT_EQ(crate->name(), "crate");  // the template's own name
    EXPECT_EQ(crate->transform().parent(), anchor);
    EXPECT_EQ(crate->transform().position(), (Vec3{1, 2, 3}));
    EXPECT_EQ(crate->transform().localPosition(), Vec3::zero());
    EXPECT_EQ(h.find("Anchor/crate/Lid")->transform().child(0), nullptr);
    EXPECT_THAT(steps, ElementsAre("crate.wake", "Lid.wake", "crate.enable", "Lid.enable"));
    steps.clear();
    h.step(1);
    // The new objects start before anyone's frame step, including that of Spawner, which was there
    // first.
    EXPECT_THAT(steps, ElementsAre("crate.start", "Lid.start", "Spawner.frame", "crate.frame", "Lid.frame"));
}

TEST_F(LifecycleTest, DestroyWaitsForTheEndOfTheFrameAndRefsReadEmpty) {
    scene("A", rec("P", R"("other": {"ref": "Q"})") + "}, " + rec("Q") + "}");
    Harness h(dir.string());
    ASSERT_TRUE(h.loadScene("A"));
    h.step(1);
    auto* p = h.find("P")->getComponent<Recorder>();
    Ref<Recorder> q = h.find("Q")->getComponent<Recorder>();
    ASSERT_TRUE(p->other);
    steps.clear();
    destroy(p->other.get());
    EXPECT_TRUE(p->other) << "still there until the frame ends";
    // Q still gets its frame step in the frame it is destroyed in; disable and destroy follow once
    // the frame's work is done.
    h.step(1);
    EXPECT_THAT(steps, ElementsAre("P.frame", "Q.frame", "Q.disable", "Q.destroy"));
    EXPECT_FALSE(p->other);
    EXPECT_FALSE(q);
    EXPECT_EQ(h.find("Q"), nullptr);
}

TEST_F(LifecycleTest, DestroyNowAndAfterADelay) {
    scene("A", rec("P") + "}, " + rec("Q") + "}");
    Harness h(dir.string());
    ASSERT_TRUE(h.loadScene("A"));
    Ref<SceneObject> p = h.find("P");
    Ref<SceneObject> q = h.find("Q");
    destroyImmediate(p.get());
    EXPECT_FALSE(p);
    // The two runs below stop at about 0.45 s and 0.55 s, on either side of the delay.
    destroy(q.get(), 0.5f);
    h.runFor(0.45);
    EXPECT_TRUE(q);
    h.runFor(0.1);
    EXPECT_FALSE(q);
}

TEST_F(LifecycleTest, FindByNameAndTagSeeActiveObjectsOnly) {
    // Three near misses: the first Player is inactive, the second differs only in case, and the
    // third is the one to find.
    scene("A", R"({"name": "Player", "tag": "Player", "active": false}, {"name": "player", "tag": "player"},
                  {"name": "Root", "children": [{"name": "Player", "tag": "Player"}]})");
    Harness h(dir.string());
    ASSERT_TRUE(h.loadScene("A"));
    EXPECT_EQ(findByName("Player"), h.find("Root/Player"));
    EXPECT_EQ(findByTag("Player"), h.find("Root/Player"));
    EXPECT_EQ(findByTag("PLAYER"), nullptr);
    EXPECT_EQ(findAllByTag("player").size(), 1u);
    // The remaining match is a child of Root, so it drops out of the search through its parent.
    h.find("Root")->setActive(false);
    EXPECT_EQ(findByName("Player"), nullptr);
}

TEST_F(LifecycleTest, ScheduledCallsRunByNameAndGoWithTheirObject) {
    scene("A", rec("P") + "}");
    scene("B", rec("Other") + "}");
    Harness h(dir.string());
    ASSERT_TRUE(h.loadScene("A"));
    h.step(1);
    auto* p = h.find("P")->getComponent<Recorder>();
    steps.clear();
    ASSERT_TRUE(invokeLater(p, "Later", 0.1f));
    ASSERT_TRUE(invokeRepeating(p, "Tick", 0.0f, 0.05f));
    EXPECT_FALSE(invokeLater(p, "NoSuchMethod", 0.1f));
    h.runFor(0.12);
    // Reads the log afresh on each call, so it can be used again after the log is cleared.
    auto count = [](const std::string& s) { return std::count(steps.begin(), steps.end(), s); };
    EXPECT_EQ(count("P.later"), 1);
    EXPECT_EQ(count("P.tick"), 3);  // 0.0, 0.05, 0.10
    cancelInvoke(p, "Tick");
    EXPECT_FALSE(isInvoking(p, "Tick"));
    ASSERT_TRUE(invokeLater(p, "Later", 0.1f));
    // The load waits for the end of the next frame, 1/60 s on, well before the 0.1 s call is due.
    // The pending call has to go with P.
    SceneManager::loadScene("B");  // the load destroys P first
    steps.clear();
    h.runFor(0.5);
    EXPECT_EQ(count("P.later"), 0);
    EXPECT_EQ(h.engine().pendingInvokes(), 0u);
}

Routine waitAndLog(Recorder* r, double seconds) {
    r->rec("routine begins");
    co_await waitSeconds(seconds);
    // to_string writes six decimals and the cut truncates: 0.516667 becomes "0.51", not "0.52".
    r->rec("routine after " + std::to_string(Time::time()).substr(0, 4));
    co_await nextFrame();
    r->rec("routine next frame");
}

TEST_F(LifecycleTest, RoutinesWaitGameSecondsAndStopWithTheirObject) {
    scene("A", rec("P") + "}, " + rec("Q") + "}");
    Harness h(dir.string());
    ASSERT_TRUE(h.loadScene("A"));
    auto* p = h.find("P")->getComponent<Recorder>();
    auto* q = h.find("Q")->getComponent<Recorder>();
    h.step(1);  // t = 1/60
    steps.clear();
    startRoutine(p, waitAndLog(p, 0.5));
    startRoutine(q, waitAndLog(q, 0.5));
    // Both routines have already run up to their first wait, with no frame in between.
    EXPECT_THAT(steps, ElementsAre("P.routine begins", "Q.routine begins"));
    // Switching the object off drops its routine for good, so the count of running routines can
    // reach zero at the end.
    h.find("Q")->setActive(false);
    steps.clear();
    h.runFor(0.5);  // t = 31/60 > 0.5 + 1/60
    std::vector<std::string> routineSteps;
    for (auto& s : steps)
        if (s.find("routine") != std::string::npos) routineSteps.push_back(s);
    EXPECT_THAT(routineSteps, ElementsAre("P.routine after 0.51"));
    h.step(1);
    // Being last in the log shows that routines resume after the frame step.
    EXPECT_EQ(steps.back(), "P.routine next frame");
    EXPECT_EQ(h.engine().runningRoutines(), 0u);
}

struct Counter : Component {
    static void describe(TypeInfo<Counter>&) {}
    int hits = 0;
    void Hit() { ++hits; }
};
// Outlives the engine of the test that uses it, so that test has to clear it before it ends.
Event testEvent;

TEST_F(LifecycleTest, AnEventSubscribedTwiceRunsTwiceAndSkipsGoneOwners) {
    registerType<Counter>("Counter");
    scene("A", R"({"name": "C", "components": [{"type": "Counter"}]})");
    Harness h(dir.string());
    ASSERT_TRUE(h.loadScene("A"));
    Counter* c = h.find("C")->getComponent<Counter>();
    testEvent.raise();  // nobody listens: nothing happens
    testEvent.subscribe(c, &Counter::Hit);
    testEvent.subscribe(c, &Counter::Hit);
    testEvent.raise();
    EXPECT_EQ(c->hits, 2);
    // Takes away one of the two equal subscriptions, so the next raise adds 1 to the 2 hits.
    testEvent.unsubscribe(c, &Counter::Hit);
    testEvent.raise();
    EXPECT_EQ(c->hits, 3);
    destroyImmediate(h.find("C"));
    testEvent.raise();  // the forgotten subscription of a destroyed owner is skipped
    testEvent.clear();
}

TEST_F(LifecycleTest, LoadsByNameReplaceTheSceneAndUnknownNamesAreRefused) {
    scene("A", rec("P") + "}");
    scene("B", rec("Other") + "}");
    Harness h(dir.string());
    ASSERT_TRUE(h.loadScene("A"));
    h.step(1);
    // Scene names are case-sensitive. A refused load leaves scene A running and isn't listed in
    // loads().
    EXPECT_FALSE(SceneManager::loadScene("b"));
    EXPECT_THAT(Log::lines().back(), ::testing::HasSubstr("'b' couldn't be loaded"));
    h.step(1);
    EXPECT_EQ(h.scene().name(), "A");
    steps.clear();
    EXPECT_TRUE(SceneManager::loadScene(1));
    EXPECT_EQ(h.scene().name(), "A") << "a load takes effect at the end of the frame";
    h.step(1);
    EXPECT_EQ(h.scene().name(), "B");
    EXPECT_EQ(SceneManager::activeSceneIndex(), 1);
    // The old scene is torn down before the new one wakes, all within one frame. Other's start is
    // left for the frame after.
    EXPECT_THAT(steps, ElementsAre("P.frame", "P.disable", "P.destroy", "Other.wake", "Other.enable"));
    EXPECT_TRUE(SceneManager::loadScene(SceneManager::activeSceneName()));
    h.step(1);
    EXPECT_THAT(h.engine().loads(), ElementsAre("A", "B", "B"));
}

TEST_F(LifecycleTest, DeactivatingInWakeSkipsTheEnableStep) {
    scene("A", rec("P", R"("deactivateInWake": true)") + "}");
    Harness h(dir.string());
    ASSERT_TRUE(h.loadScene("A"));
    h.step(1);
    // No disable entry either, since the component was never enabled.
    EXPECT_THAT(steps, ElementsAre("P.wake"));
}

TEST_F(LifecycleTest, DisabledComponentsWakeButDoNotRun) {
    scene("A", R"({"name": "P", "components": [{"type": "Recorder", "enabled": false}]})");
    Harness h(dir.string());
    ASSERT_TRUE(h.loadScene("A"));
    h.step(2);
    EXPECT_THAT(steps, ElementsAre("P.wake"));
    steps.clear();
    // The enable step runs inside this call; the late start comes with the next frame.
    h.find("P")->getComponent<Recorder>()->setEnabled(true);
    h.step(1);
    EXPECT_THAT(steps, ElementsAre("P.enable", "P.start", "P.frame"));
}

}  // namespace
}  // namespace mh
