// The planet-flight levels as `minihaul levels` plays them: idle never
// touches the stick; naive pushes it a random way for random spells; the
// expert is the planet bot. An obstacle loses the level. Every level is a
// track drawn from the same tile table, so the levels are alike by design.
#include <string>

#include "bots/level_players.h"
#include "engine/runtime/harness.h"
#include "games/planet/planet_bot.h"
#include "games/registry.h"
#include "shell/level_store.h"

namespace mh {

namespace {

constexpr double kBound = 60;  // the bot's own bound on a flight
constexpr int kLastLevel = 100;

LevelRun playPlanet(Harness& h, LevelPlayer player, int level, std::uint64_t seed) {
    if (player != LevelPlayer::Expert) {
        const LevelScene scene{.scene = "Game6_MovePlanet",
                               .levelKey = std::string(keys::Game6MovePlanet),
                               .seedWithLevel = true,
                               .hand = NaiveHand::Stick,
                               .bound = kBound};
        return playLevelAs(h, scene, player, level, seed);
    }
    const PlanetBotLevel r = playPlanetLevel(h, level);
    return {.decided = r.finished || r.crashed, .won = r.won, .actions = 1, .seconds = r.seconds, .problem = r.problem};
}

}  // namespace

MH_DECLARE_LEVELS(planet) {
    registry.addLevels("planet", {.name = "planet",
                                  .first = 1,
                                  .last = kLastLevel,
                                  .bound = kBound,
                                  .curve = LevelCurve::Flat,
                                  .play = playPlanet});
}

}  // namespace mh
