// The crash every driving game shows: debris from the point of impact and a
// short camera shake that leaves the camera where its own step wants it.
#include "shell/crash_effect.h"

#include <gtest/gtest.h>

#include "engine/core/random.h"
#include "tests/shell/shell_fixture.h"

namespace mh {
namespace {

class CrashEffectTest : public test::ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        buildList({"Road"});
        scene("Road", R"({"name": "Cam", "tag": "MainCamera", "position": [0, 5, -10], "rotation": [20, 0, 0]},
            {"name": "Car", "tag": "Player", "position": [3, 0, 40]},
            {"name": "CrashEffect", "components": [{"type": "ParticleEffect", "fields": {"burstMin": 1, "burstMax": 90}},
                {"type": "CrashEffect", "fields": {"pieces": 28, "shakeTime": 0.3, "shakeAmount": 0.5}}]})");
    }
    CrashEffect& crash(Harness& h) { return *h.find("CrashEffect")->getComponent<CrashEffect>(); }
    Vec3 camera(Harness& h) { return h.find("Cam")->transform().position(); }
};

TEST_F(CrashEffectTest, DebrisBurstsAtTheCarWithTheCountOfTheDataAndNoRandomDraw) {
    Harness h(dir.string());
    ASSERT_TRUE(h.loadScene("Road"));
    h.step(1);
    Random::seed(7);
    const std::uint32_t untouched = Random::next();
    Random::seed(7);
    crash(h).playOn("Player");
    EXPECT_EQ(Random::next(), untouched) << "a crash must not move the game's random sequence";
    const ParticleEffect& debris = *h.find("CrashEffect")->getComponent<ParticleEffect>();
    EXPECT_EQ(debris.bursts(), std::vector<int>{28});
    EXPECT_TRUE(debris.isPlaying());
    EXPECT_EQ(h.find("CrashEffect")->transform().position(), (Vec3{3, 0, 40}));
}

TEST_F(CrashEffectTest, TheShakeDiesAwayAndLeavesAStillCameraExactlyWhereItWas) {
    Harness h(dir.string());
    ASSERT_TRUE(h.loadScene("Road"));
    h.step(1);
    const Vec3 rest = camera(h);
    crash(h).Play();
    float furthest = 0;
    for (int i = 0; i < 12; ++i) {
        h.step(1);
        furthest = std::max(furthest, (camera(h) - rest).length());
        EXPECT_LE((camera(h) - rest).length(), 0.5f * 1.5f);
    }
    EXPECT_GT(furthest, 0.1f) << "the shake is seen";
    h.step(10);  // 0.37 s in all
    EXPECT_FALSE(crash(h).shaking());
    EXPECT_EQ(camera(h), rest);
}

// A follow camera puts itself behind the car every step: the shake is laid
// over where it went, and the camera ends where the follow left it.
TEST_F(CrashEffectTest, AFollowCameraShakesAboutWhereItsStepPutsIt) {
    Harness h(dir.string());
    ASSERT_TRUE(h.loadScene("Road"));
    h.step(1);
    crash(h).Play();
    Vec3 followed;
    for (int i = 0; i < 30; ++i) {
        followed = Vec3{0, 5, -10.0f + 0.2f * static_cast<float>(i)};
        h.find("Cam")->transform().setPosition(followed);
        h.step(1);
        if (i < 10) {
            EXPECT_LE((camera(h) - followed).length(), 0.75f);
        }
    }
    EXPECT_EQ(camera(h), followed);
}

}  // namespace
}  // namespace mh
