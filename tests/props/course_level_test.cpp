// The level around a course or an arena: each Harm costs the runner a life
// and the last one loses, saying why; the clock loses too; the finish wins
// only while the level is open; once decided, the hazards stop.
#include "engine/ui/text_label.h"
#include "props/course_character.h"
#include "props/course_level.h"
#include "tests/props/props_fixture.h"

namespace mh::test {
namespace {

// Builds a small scene in JSON around one CourseLevel and moves the runner into triggers by hand.
// Tests pick the lives, time limit and grace time, then read the outcome from the labels, the
// panels and the runner.
class CourseLevelTest : public PropsTest {
protected:
    // Gravity is off so that the runner stays wherever a test puts it while the simulation steps.
    json runner(int lives, float grace = 0) {
        json o = object("Runner", {},
                        {component("RigidBody", {{"useGravity", false}}), component("SphereCollider", {{"radius", 0.5}}),
                         component("CourseCharacter", {{"lives", lives}, {"graceTime", grace}})});
        o["tag"] = "Player";
        return o;
    }
    // A small trigger box around `at`. The runner's sphere of radius 0.5 at the origin is well
    // clear of the boxes at x 5, 10 and -5, so a test touches one just by calling enter().
    static json trigger(const std::string& name, Vec3 at, json behaviour) {
        return object(name, at,
                      {component("BoxCollider", {{"size", {1, 1, 1}}, {"isTrigger", true}}), std::move(behaviour)});
    }
    static json label(const std::string& name) { return object(name, {}, {component("TextLabel")}); }
    // Spikes at x 5 and 10, the finish at x -5, a spinner, the two panels.
    bool loadLevel(int lives, float timeLimit, float grace = 0) {
        // A timeLimit of 0 means no clock, which the tests about lives and winning rely on. The
        // panelDelay of 0.2 s is why they run on for 0.3 s or more before expecting a panel.
        const json level = component("CourseLevel", {{"character", {{"ref", "Runner"}}},
                                                     {"levelRestart", {{"ref", "Restart"}}},
                                                     {"panelDelay", 0.2},
                                                     {"timeLimit", timeLimit},
                                                     {"livesText", {{"ref", "Lives"}}},
                                                     {"timeText", {{"ref", "Clock"}}},
                                                     {"livesPrefix", "Lives "},
                                                     {"outOfLives", "No lives left"},
                                                     {"outOfTime", "No time left"},
                                                     {"stopAtEnd", {"Rotator", "Harm"}}});
        const json finish = component("CourseFinish", {{"endPanel", {{"ref", "Won"}}},
                                                       {"panelDelay", 0.2},
                                                       {"level", {{"ref", "Level"}}}});
        // The spinner stands at z 20, out of the runner's way; its rotation shows whether Rotator
        // has been stopped. Reason is a child of Restart, hence the path "Restart/Reason".
        return load({runner(lives, grace), trigger("Spike", {5, 0, 0}, component("Harm")),
                     trigger("Spike2", {10, 0, 0}, component("Harm")), trigger("Finish", {-5, 0, 0}, finish),
                     object("Spinner", {0, 0, 20}, {component("Rotator", {{"speed", 3}})}),
                     object("Level", {}, {level}), label("Lives"), label("Clock"),
                     object("Restart", {}, json::array(), {label("Reason")}), object("Won", {}, json::array())});
    }
    // Jumps into a spot and back to the origin, with three steps at each place so that the physics
    // notices both the contact and its end. Being a jump, the move to x 10 does not touch the
    // spike at x 5.
    void enter(const std::string& spot) {
        place("Runner", pos(spot));
        h->step(3);
        place("Runner", {0, 0, 0});
        h->step(3);
    }
    CourseCharacter& theRunner() { return get<CourseCharacter>("Runner"); }
    bool shown(const std::string& path) { return obj(path).activeSelf(); }
};

TEST_F(CourseLevelTest, EachHarmCostsALifeAndTheLastOneLosesSayingWhy) {
    // Grace time stays at its default of 0 here, so the second spike counts although it follows
    // the first after a few steps.
    ASSERT_TRUE(loadLevel(2, 0));
    EXPECT_EQ(text("Lives"), "Lives 2");
    EXPECT_FALSE(shown("Restart")) << "hidden at the start";
    enter("Spike");
    EXPECT_EQ(theRunner().livesLeft(), 1);
    EXPECT_EQ(text("Lives"), "Lives 1");
    EXPECT_FALSE(theRunner().stopped());
    enter("Spike2");
    EXPECT_EQ(text("Lives"), "Lives 0");
    EXPECT_TRUE(theRunner().stopped()) << "the last life stops the runner";
    // The six steps of enter() last about 0.1 s, less than the panel's 0.2 s delay; the 0.3 s run
    // that follows takes it past that.
    EXPECT_FALSE(shown("Restart")) << "shown after its pause";
    h->runFor(0.3);
    EXPECT_TRUE(shown("Restart"));
    EXPECT_EQ(text("Restart/Reason"), "No lives left");
    // Lost stays lost: the finish reached now wins nothing.
    enter("Finish");
    // Longer than the finish's own delay of 0.2 s, so a winning panel that was merely late would
    // be caught.
    h->runFor(0.5);
    EXPECT_FALSE(shown("Won"));
    EXPECT_EQ(sounds("game_win"), 0);
}

TEST_F(CourseLevelTest, TwoHarmsWithinTheGraceTimeCostOneLife) {
    struct Case {
        float grace;
        int left;
    };
    // From 3 lives, a grace time of 1 s swallows the second hit and leaves 2; with no grace both
    // hits count and leave 1.
    for (const Case c : {Case{1.0f, 2}, Case{0, 1}}) {
        ASSERT_TRUE(loadLevel(3, 0, c.grace));
        enter("Spike");
        enter("Spike2");  // 0.1 s later
        EXPECT_EQ(theRunner().livesLeft(), c.left) << "grace " << c.grace;
    }
}

TEST_F(CourseLevelTest, TheClockCountsDownAndLosesWhenItRunsOut) {
    ASSERT_TRUE(loadLevel(3, 2));
    EXPECT_EQ(text("Clock"), "2");
    // 1.2 s of the 2 s are used, and the remaining 0.8 s show as 1. The second run brings the
    // total to 2.4 s, past the limit.
    h->runFor(1.2);
    EXPECT_EQ(text("Clock"), "1") << "whole seconds, rounded up";
    EXPECT_FALSE(get<CourseLevel>("Level").decided());
    h->runFor(1.2);
    EXPECT_TRUE(get<CourseLevel>("Level").decided());
    EXPECT_TRUE(theRunner().stopped());
    h->runFor(0.3);
    EXPECT_TRUE(shown("Restart"));
    EXPECT_EQ(text("Restart/Reason"), "No time left");
    // Running out of time ends the level without taking a life.
    EXPECT_EQ(theRunner().livesLeft(), 3);
}

TEST_F(CourseLevelTest, OnceDecidedTheHazardsNamedToStopStop) {
    struct Case {
        const char* how;
        float timeLimit;
        bool finish;
    };
    // The first case has no clock and ends at the finish; the second never touches the finish and
    // runs out of its 0.5 s within the 1 s run.
    for (const Case c : {Case{"won", 0, true}, Case{"lost by the clock", 0.5f, false}}) {
        ASSERT_TRUE(loadLevel(3, c.timeLimit));
        if (c.finish) enter("Finish");
        h->runFor(1.0);
        ASSERT_TRUE(get<CourseLevel>("Level").decided()) << c.how;
        // `finish` also serves as the expected result, since reaching it is the one way to win
        // here.
        EXPECT_EQ(get<CourseLevel>("Level").won(), c.finish) << c.how;
        // Taken after the level is decided, so any turn during the next 0.5 s means the Rotator is
        // still running.
        const Quat still = obj("Spinner").transform().rotation();
        h->runFor(0.5);
        EXPECT_LT(angle(obj("Spinner").transform().rotation(), still), 1e-4f) << c.how;
        // Harm is in stopAtEnd too, so touching a spike now must leave all 3 lives.
        enter("Spike");
        EXPECT_EQ(theRunner().livesLeft(), 3) << "no life lost after the end, " << c.how;
    }
}

TEST(CourseContent, ValidateNamesAMisspeltHazardAMissingRunnerAndPlatformsWithNoTemplate) {
    // Three mistakes in one scene: a misspelt type name, a level without its character and a
    // platform object with no child. Rotator is spelt correctly and must draw no message, which
    // the exact count of 3 confirms.
    const std::vector<std::string> messages = validateScene(
        "Course", {object("Level", {}, {component("CourseLevel", {{"stopAtEnd", {"Rotator", "Rotatr"}}})}),
                   object("Plat", {}, json::array()),
                   object("Check", {}, {component("CourseCheckpoint", {{"platforms", {{{"ref", "Plat"}}}}})})});
    EXPECT_TRUE(mentions(messages, "names of component types, got \"Rotatr\"")) << testing::PrintToString(messages);
    EXPECT_TRUE(mentions(messages, "expected the runner")) << testing::PrintToString(messages);
    EXPECT_TRUE(mentions(messages, "template its fallen platforms")) << testing::PrintToString(messages);
    EXPECT_EQ(messages.size(), 3u) << testing::PrintToString(messages);
}

}  // namespace
}  // namespace mh::test
