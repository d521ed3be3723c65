// The animator as game code drives it: states by name, normalised time,
// parameters, and transitions written in the scene data.
#include "engine/fx/animator.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "tests/fx/fx_fixture.h"

using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace mh {
namespace {

class AnimatorTest : public test::FxSceneTest {
protected:
    // An animator on "Hero" with Idle (1 s, looping), Run (0.8 s, looping),
    // Kick (0.5 s, once), and whatever else `fields` sets.
    Animator* hero(const std::string& fields = "") {
        std::string f = R"("states": [{"name": "Idle", "length": 1, "loop": true},
                                      {"name": "Run", "length": 0.8, "loop": true},
                                      {"name": "Kick", "length": 0.5}])";
        if (!fields.empty()) f += ", " + fields;
        EXPECT_TRUE(load(R"({"name": "Hero", "components": [{"type": "Animator", "fields": {)" + f + "}}]}"));
        return get<Animator>("Hero");
    }
    // Whole frames of 1/60 s covering `seconds`.
    void run(float seconds) { h.step(static_cast<int>(seconds * 60 + 0.5f)); }
};

TEST_F(AnimatorTest, StartsInTheInitialStateOrElseTheFirst) {
    Animator* a = hero();
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->currentState(), "Idle");
    EXPECT_EQ(a->normalizedTime(), 0);
    a = hero(R"("initial": "Run")");
    EXPECT_EQ(a->currentState(), "Run");
}

TEST_F(AnimatorTest, OneAddedByCodeStartsInItsInitialStateOnceItHasStates) {
    ASSERT_TRUE(load(R"({"name": "Empty"})"));
    Animator* a = createObject("Spawned")->addComponent<Animator>();
    a->states = {{"Spin", 2, true}, {"Stop", 1, false}};
    a->initial = "Stop";
    EXPECT_EQ(a->currentState(), "");
    h.step();
    EXPECT_EQ(a->currentState(), "Stop");
    EXPECT_NEAR(a->normalizedTime(), 1 / 60.0f, 1e-5f);
}

TEST_F(AnimatorTest, ClipsKeepTheirOrderAndLengths) {
    Animator* a = hero();
    ASSERT_NE(a, nullptr);
    std::vector<std::string> names;
    for (const AnimatorState& s : a->clips()) names.push_back(s.name);
    EXPECT_THAT(names, ElementsAre("Idle", "Run", "Kick"));
    EXPECT_FLOAT_EQ(a->clipLength("Run"), 0.8f);
    EXPECT_FLOAT_EQ(a->clipLength("Kick"), 0.5f);
    EXPECT_EQ(a->clipLength("Fly"), 0);
}

TEST_F(AnimatorTest, PlayFromANormalisedTimeThenAdvanceWithGameTime) {
    Animator* a = hero();
    ASSERT_NE(a, nullptr);
    a->play("Run", 0.25f);
    EXPECT_EQ(a->currentState(), "Run");
    EXPECT_FLOAT_EQ(a->normalizedTime(), 0.25f);
    run(0.2f);  // a quarter of Run's 0.8 s
    EXPECT_NEAR(a->normalizedTime(), 0.5f, 1e-4f);
    a->speed = 2;
    run(0.2f);
    EXPECT_NEAR(a->normalizedTime(), 0.0f, 1e-4f);  // twice as fast: half a clip, wrapped
    a->play("Idle", 0, 0.5f);                       // the layered form, layer 0
    EXPECT_EQ(a->currentState(), "Idle");
    EXPECT_FLOAT_EQ(a->normalizedTime(), 0.5f);
}

TEST_F(AnimatorTest, LoopingStatesWrapAndOthersStopAtTheEnd) {
    struct Case {
        const char* state;
        float from, seconds, expected;
    };
    const Case cases[] = {
        {"Idle", 0.9f, 0.2f, 0.1f},    // loops
        {"Kick", 0.6f, 0.5f, 1.0f},    // clamps
        {"Kick", 1.5f, 0.0f, 1.0f},    // a start past the end is the end
        {"Idle", 1.25f, 0.0f, 0.25f},  // a looping start wraps
        {"Kick", -1, 0.25f, 0.5f},     // a start before 0 is 0
    };
    Animator* a = hero();
    ASSERT_NE(a, nullptr);
    for (const Case& c : cases) {
        a->play(c.state, c.from);
        run(c.seconds);
        EXPECT_NEAR(a->normalizedTime(), c.expected, 1e-4f) << c.state << " from " << c.from;
        EXPECT_EQ(a->currentState(), c.state);
    }
}

TEST_F(AnimatorTest, AnUnknownStateIsLoggedAndChangesNothing) {
    Animator* a = hero();
    ASSERT_NE(a, nullptr);
    a->play("Run", 0.5f);
    Log::clear();
    a->play("Fly");
    a->play("Run", 3, 0);
    EXPECT_EQ(a->currentState(), "Run");
    EXPECT_FLOAT_EQ(a->normalizedTime(), 0.5f);
    ASSERT_EQ(Log::lines().size(), 2u);
    EXPECT_THAT(Log::lines()[0], HasSubstr("'Hero': no state \"Fly\""));
    EXPECT_THAT(Log::lines()[1], HasSubstr("no layer 3"));
}

TEST_F(AnimatorTest, ParametersByName) {
    Animator* a = hero();
    ASSERT_NE(a, nullptr);
    EXPECT_FALSE(a->getBool("Run"));
    EXPECT_EQ(a->getFloat("Speed"), 0);
    EXPECT_EQ(a->getInteger("Lives"), 0);
    a->setBool("Run", true);
    a->setFloat("Speed", 2.5f);
    a->setInteger("Lives", 3);
    EXPECT_TRUE(a->getBool("Run"));
    EXPECT_FALSE(a->getBool("run"));  // names are exact
    EXPECT_EQ(a->getFloat("Speed"), 2.5f);
    EXPECT_EQ(a->getInteger("Lives"), 3);
    // Kinds are separate: a bool named like a float is another parameter.
    EXPECT_EQ(a->getFloat("Run"), 0);
}

TEST_F(AnimatorTest, ATriggerStaysSetUntilConsumed) {
    Animator* a = hero();
    ASSERT_NE(a, nullptr);
    a->setTrigger("Kick");
    run(1);  // no transition uses it
    EXPECT_TRUE(a->getTrigger("Kick"));
    EXPECT_TRUE(a->getTrigger("Kick"));  // reading does not use it up
    EXPECT_TRUE(a->consumeTrigger("Kick"));
    EXPECT_FALSE(a->consumeTrigger("Kick"));
    EXPECT_FALSE(a->getTrigger("Kick"));
    a->setTrigger("Kick");
    a->resetTrigger("Kick");
    EXPECT_FALSE(a->consumeTrigger("Kick"));
}

TEST_F(AnimatorTest, TransitionsFromTheData) {
    Animator* a = hero(R"("transitions": [
        {"to": "Kick", "trigger": "Kick"},
        {"from": "Kick", "to": "Idle"},
        {"from": "Idle", "to": "Run", "bool": "Run", "value": true},
        {"from": "Run", "to": "Idle", "bool": "Run", "value": false}])");
    ASSERT_NE(a, nullptr);
    h.step();
    EXPECT_EQ(a->currentState(), "Idle");  // Run is false, and false is not "Run": true

    a->setBool("Run", true);
    h.step();
    EXPECT_EQ(a->currentState(), "Run");
    EXPECT_EQ(a->normalizedTime(), 0);

    // From any state, the trigger is used up by the transition it fires.
    a->setTrigger("Kick");
    h.step();
    EXPECT_EQ(a->currentState(), "Kick");
    EXPECT_FALSE(a->getTrigger("Kick"));

    // Kick plays out (0.5 s), then goes to Idle; bool transitions wait for
    // the states they leave from.
    a->setBool("Run", false);
    run(0.4f);
    EXPECT_EQ(a->currentState(), "Kick");
    run(0.2f);
    EXPECT_EQ(a->currentState(), "Idle");
    a->setBool("Run", true);
    h.step();
    EXPECT_EQ(a->currentState(), "Run");
    a->setBool("Run", false);
    h.step();
    EXPECT_EQ(a->currentState(), "Idle");
}

TEST_F(AnimatorTest, ATriggerWaitsForAStateThatUsesIt) {
    Animator* a = hero(R"("transitions": [{"from": "Run", "to": "Kick", "trigger": "Kick"}])");
    ASSERT_NE(a, nullptr);
    a->setTrigger("Kick");
    run(0.5f);
    EXPECT_EQ(a->currentState(), "Idle");
    EXPECT_TRUE(a->getTrigger("Kick"));
    a->play("Run");
    h.step();
    EXPECT_EQ(a->currentState(), "Kick");
    EXPECT_FALSE(a->getTrigger("Kick"));
}

TEST_F(AnimatorTest, NamesThatPointNowhereAreLoggedAtLoad) {
    Animator* a = hero(R"("initial": "Jump", "transitions": [{"from": "Idle", "to": "Fly", "trigger": "Go"}])");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->currentState(), "");
    ASSERT_EQ(Log::lines().size(), 2u);
    EXPECT_THAT(Log::lines()[0], HasSubstr("Animator on 'Hero': field 'initial': no state \"Jump\""));
    EXPECT_THAT(Log::lines()[1], HasSubstr("field 'transitions[0]': no state \"Fly\""));
}

TEST_F(AnimatorTest, TheDumpShowsStateAndTime) {
    Animator* a = hero();
    ASSERT_NE(a, nullptr);
    a->play("Kick", 0.5f);
    nlohmann::json d = h.dump();
    ASSERT_EQ(d["objects"].size(), 1u);
    EXPECT_EQ(d["objects"][0]["animState"], "Kick");
    EXPECT_FLOAT_EQ(d["objects"][0]["animTime"].get<float>(), 0.5f);
}

TEST_F(AnimatorTest, TimelineCallsPlayAndSetTriggerByName) {
    Animator* a = hero(R"("transitions": [{"to": "Kick", "trigger": "Kick"}])");
    ASSERT_NE(a, nullptr);
    EXPECT_TRUE(h.call("Hero", "Animator", "Play", std::string("Run")));
    EXPECT_EQ(a->currentState(), "Run");
    EXPECT_TRUE(h.call("Hero", "Animator", "SetTrigger", std::string("Kick")));
    h.step();
    EXPECT_EQ(a->currentState(), "Kick");
}

}  // namespace
}  // namespace mh
