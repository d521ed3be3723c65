// The shipped traffic levels ask for holds: a player who taps to play and
// never holds loses every level, whenever it taps and whatever the random
// draws (the ships' kinds). The bot's side is in traffic_flow_test.cpp.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/random.h"
#include "engine/input/input.h"
#include "engine/runtime/harness.h"
#include "engine/ui/ui_rect.h"
#include "games/register.h"
#include "games/traffic/level_generator_game5_traffic.h"

namespace mh::test {
namespace {

constexpr double kBound = 40;  // game seconds: the longest level takes a never-held car about 20

enum class Outcome { Won, Lost, Undecided };

const char* name(Outcome o) {
    return o == Outcome::Won ? "won" : o == Outcome::Lost ? "lost" : "undecided";
}

// The start control is used either way a player or a script can: a tap on
// the band (as the bot taps), or a click on its button (as a timeline's
// `button Canvas/TapToPlay/Tap` does).
Outcome playIdle(Harness& h, int level, double startAt, bool tap, std::uint64_t seed) {
    Input::reset();
    Random::seed(seed);
    h.prefs().setInt("Game9TrafficRun", level);
    if (!h.loadScene("Game_5_TrafficRun")) return Outcome::Undecided;
    h.runFor(startAt);
    const char* band = "Canvas/TapToPlay/Tap";
    if (tap) {
        const UiRect* rect = h.find(band) ? h.find(band)->getComponent<UiRect>() : nullptr;
        if (!rect) return Outcome::Undecided;
        Input::pushTap(rect->rect().center());
    } else if (!h.click(band)) {
        return Outcome::Undecided;
    }
    const SceneObject* complete = h.find("Canvas/LevelComplete");
    const SceneObject* restart = h.find("Canvas/LevelRestart");
    for (double t = 0; t < kBound; t += h.frameTime()) {
        h.step(1);
        if (restart && restart->activeSelf()) return Outcome::Lost;
        if (complete && complete->activeSelf()) return Outcome::Won;
    }
    return Outcome::Undecided;
}

// 19 start times 0.4 s apart span the roundabouts' full turn (7.2 s), which
// is all that moves before the tap; the seeds vary the ships.
TEST(TrafficLevels, ATapToPlayAndNoHoldLosesEveryLevelAtEveryStartTimeAndSeed) {
    registerGameTypes();
    Harness h;
    ASSERT_TRUE(h.ok()) << h.error();
    for (int level = 0; level <= LevelGeneratorGame5Traffic::kLastLevel; ++level) {
        int runs = 0;
        std::vector<std::string> notLost;
        for (int k = 0; k < 19; ++k)
            for (std::uint64_t seed : {1u, 2u, 3u}) {
                const int tenths = 3 + 4 * k;
                const Outcome o = playIdle(h, level, tenths / 10.0, (k + seed) % 2 == 0, seed);
                ++runs;
                if (o != Outcome::Lost)
                    notLost.push_back(std::string(name(o)) + " (tap at " + std::to_string(tenths / 10) + "." +
                                      std::to_string(tenths % 10) + " s, seed " + std::to_string(seed) + ")");
            }
        EXPECT_TRUE(notLost.empty()) << "level " << level << ": " << notLost.size() << " of " << runs
                                     << " runs not lost, the first " << notLost.front();
    }
}

}  // namespace
}  // namespace mh::test
