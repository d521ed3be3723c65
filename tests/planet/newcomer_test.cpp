// The flight as a newcomer meets it on the shipped track tiles: a straight
// opening to learn the stick on, and a table of tiles that a random thumb
// gets through about half the time.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

#include "engine/core/random.h"
#include "engine/physics/physics.h"
#include "engine/runtime/harness.h"
#include "games/planet/planet_naive.h"
#include "games/planet/planeta_player_controller.h"
#include "games/register.h"
#include "tests/support/game_state.h"

namespace mh::test {
namespace {

// Holds the stick still, as a thumb that never corrects would.
class SteadyThumb : public PlanetPilot {
public:
    explicit SteadyThumb(float v) : v_(v) {}
    std::string prepare(const SceneObject&, const Planeta_PlayerController&) override { return {}; }
    Vec2 steer(Vec3, double) override { return {0, v_}; }

private:
    float v_;
};

class PlanetNewcomer : public ::testing::Test {
protected:
    void SetUp() override {
        registerGameTypes();
        resetGameState();
    }
    void TearDown() override { resetGameState(); }
    Harness h;
};

TEST_F(PlanetNewcomer, TheOpeningGivesFourSecondsBeforeAnythingCanBeHit) {
    for (int level : {1, 2, 3}) {
        Random::seed(static_cast<std::uint64_t>(level));
        ASSERT_TRUE(h.loadScene("Game6_MovePlanet"));
        h.step(1);
        const SceneObject* flyerObject = findByTag("Player");
        ASSERT_NE(flyerObject, nullptr);
        const auto* flyer = flyerObject->getComponent<Planeta_PlayerController>();
        const Vec3 p = flyerObject->transform().position();
        float nearest = std::numeric_limits<float>::infinity();
        for (SceneObject* o : findAllByTag("Obstacles"))
            for (Collider* c : o->getComponents<Collider>()) {
                const Bounds b = c->bounds();
                // What the flyer (radius 0.5 on x = 0, in its band) can touch.
                if (b.min().x > 0.5f || b.max().x < -0.5f) continue;
                if (b.max().y < flyer->lowest() - 0.5f || b.min().y > flyer->highest() + 0.5f) continue;
                nearest = std::min(nearest, b.min().z - p.z);
            }
        EXPECT_GE(nearest / flyer->forwardSpeed(), 4.0f) << "level " << level;
    }
}

TEST_F(PlanetNewcomer, ARandomThumbWinsHalfOfLevelOneAndLosesSome) {
    const NaiveShare s = flyNaive(h, 1, 20);
    EXPECT_EQ(s.flights, 20);
    EXPECT_GE(2 * s.won, s.flights);
    EXPECT_LT(s.won, s.flights);
}

constexpr int kSteadyLevels = 40;

TEST_F(PlanetNewcomer, ASteadyStickWithoutCorrectionLosesMostLevels) {
    // Held up it flies along the top of the band, held down along the bottom.
    for (float v : {1.0f, -1.0f}) {
        int won = 0;
        for (int level = 1; level <= kSteadyLevels; ++level) {
            SteadyThumb thumb(v);
            won += playPlanetLevel(h, level, thumb).won ? 1 : 0;
        }
        EXPECT_LT(2 * won, kSteadyLevels) << "stick held at " << v;
    }
}

}  // namespace
}  // namespace mh::test
