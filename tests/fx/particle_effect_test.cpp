// Particle bursts as game code and the dump see them: how many, and for how long.
#include "engine/fx/particle_effect.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>

#include "engine/core/random.h"
#include "tests/fx/fx_fixture.h"

using ::testing::ElementsAre;

namespace mh {
namespace {

class ParticleEffectTest : public test::FxSceneTest {
protected:
    ParticleEffect* effect(const std::string& fields) {
        EXPECT_TRUE(load(R"({"name": "Fx", "components": [{"type": "ParticleEffect", "fields": {)" + fields + "}}]}"));
        return get<ParticleEffect>("Fx");
    }
};

TEST_F(ParticleEffectTest, BurstCountsStayWithinTheRangeAndReachBothEnds) {
    ParticleEffect* fx = effect(R"("burstMin": 3, "burstMax": 6)");
    ASSERT_NE(fx, nullptr);
    Random::seed(7);
    for (int i = 0; i < 200; ++i) fx->play();
    std::set<int> seen(fx->bursts().begin(), fx->bursts().end());
    EXPECT_EQ(seen, (std::set<int>{3, 4, 5, 6}));
    EXPECT_EQ(fx->burstCount(), 200);

    // The same seed replays the same bursts.
    std::vector<int> first(fx->bursts().begin(), fx->bursts().begin() + 20);
    ParticleEffect* again = effect(R"("burstMin": 3, "burstMax": 6)");
    Random::seed(7);
    for (int i = 0; i < 20; ++i) again->play();
    EXPECT_EQ(again->bursts(), first);
}

TEST_F(ParticleEffectTest, AFixedRangeGivesThatCount) {
    struct Case {
        int min, max, expected;
    };
    // Equal ends are how game code asks for an exact burst (or none); a
    // range written backwards gives its minimum.
    for (Case c : {Case{100, 100, 100}, Case{0, 0, 0}, Case{5, 2, 5}}) {
        ParticleEffect* fx = effect("");
        fx->burstMin = c.min;
        fx->burstMax = c.max;
        fx->play();
        EXPECT_THAT(fx->bursts(), ElementsAre(c.expected)) << c.min << ".." << c.max;
    }
}

TEST_F(ParticleEffectTest, PlaysForItsLifetimeOfGameTime) {
    ParticleEffect* fx = effect(R"("lifetime": 0.5)");
    ASSERT_NE(fx, nullptr);
    EXPECT_FALSE(fx->isPlaying());
    fx->play();
    EXPECT_TRUE(fx->isPlaying());
    h.step(29);
    EXPECT_TRUE(fx->isPlaying());
    h.step(2);
    EXPECT_FALSE(fx->isPlaying());

    // Playing again restarts the clock; stopping ends it at once.
    fx->play();
    h.step(20);
    fx->play();
    h.step(20);
    EXPECT_TRUE(fx->isPlaying());
    fx->stop();
    EXPECT_FALSE(fx->isPlaying());
    EXPECT_EQ(fx->burstCount(), 3);
    EXPECT_TRUE(fx->object().activeSelf());  // the object's own flag is not the effect's
}

TEST_F(ParticleEffectTest, PlayOnStartBurstsOnEveryActivation) {
    ParticleEffect* fx = effect(R"("playOnStart": true, "burstMin": 4, "burstMax": 4)");
    ASSERT_NE(fx, nullptr);
    EXPECT_THAT(fx->bursts(), ElementsAre(4));
    EXPECT_TRUE(fx->isPlaying());

    // Switched off, resized, switched on: a new burst of the new size.
    fx->object().setActive(false);
    EXPECT_FALSE(fx->isPlaying());
    fx->burstMin = fx->burstMax = 100;
    fx->object().setActive(true);
    EXPECT_THAT(fx->bursts(), ElementsAre(4, 100));
    EXPECT_TRUE(fx->isPlaying());
}

TEST_F(ParticleEffectTest, WithoutPlayOnStartNothingBurstsByItself) {
    ParticleEffect* fx = effect(R"("burstMin": 4, "burstMax": 4)");
    ASSERT_NE(fx, nullptr);
    h.step(10);
    fx->object().setActive(false);
    fx->object().setActive(true);
    EXPECT_EQ(fx->burstCount(), 0);
    EXPECT_FALSE(fx->isPlaying());
}

TEST_F(ParticleEffectTest, TheDumpCountsBursts) {
    ParticleEffect* fx = effect(R"("burstMin": 2, "burstMax": 2)");
    ASSERT_NE(fx, nullptr);
    EXPECT_TRUE(h.call("Fx", "ParticleEffect", "Play"));
    fx->play();
    nlohmann::json o = h.dump()["objects"][0];
    EXPECT_EQ(o["particles"], 2);
    EXPECT_EQ(o["particleCounts"], nlohmann::json::array({2, 2}));
    EXPECT_EQ(o["particlesPlaying"], true);
}

}  // namespace
}  // namespace mh
