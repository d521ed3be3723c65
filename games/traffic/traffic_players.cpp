// The traffic-run levels as `minihaul levels` plays them: idle taps to play
// and never holds; naive holds and lets go at random; the expert is the
// traffic bot. A crash loses the level.
#include <string>

#include "bots/level_players.h"
#include "engine/runtime/harness.h"
#include "games/registry.h"
#include "games/traffic/level_generator_game5_traffic.h"
#include "games/traffic/traffic_bot.h"
#include "shell/level_store.h"

namespace mh {

namespace {

constexpr double kBound = 150;  // the bot's own bound on a drive

LevelRun playTraffic(Harness& h, LevelPlayer player, int level, std::uint64_t seed) {
    if (player != LevelPlayer::Expert) {
        const LevelScene scene{.scene = "Game_5_TrafficRun",
                               .levelKey = std::string(keys::Game9TrafficRun),
                               .startTap = "Canvas/TapToPlay/Tap",
                               .hand = NaiveHand::Holds,
                               .bound = kBound};
        return playLevelAs(h, scene, player, level, seed);
    }
    const TrafficBotLevel r = playTrafficLevel(h, level);
    return {.decided = r.won || r.crashed,
            .won = r.won,
            .actions = 1 + r.holds,  // the tap to play, then each hold
            .seconds = r.seconds,
            .problem = r.problem};
}

}  // namespace

MH_DECLARE_LEVELS(traffic) {
    registry.addLevels("traffic", {.name = "traffic",
                                   .first = 1,
                                   .last = LevelGeneratorGame5Traffic::kLastLevel,
                                   .idleLoses = true,
                                   .bound = kBound,
                                   .curve = LevelCurve::ExpertTime,
                                   .play = playTraffic});
}

}  // namespace mh
