// The arena as `minihaul levels` plays it: idle never touches the stick;
// naive pushes it a random way for random spells; the expert is the arena
// bot. The exit wins; the sentries' shots cost lives and the last one
// loses, and so does the clock running out, which is how doing nothing
// loses (the level's time limit is well inside the bound).
#include "bots/level_players.h"
#include "engine/runtime/harness.h"
#include "games/arena/arena_bot.h"
#include "games/registry.h"

namespace mh {

namespace {

constexpr double kBound = 120;

LevelRun playArenaAs(Harness& h, LevelPlayer player, int level, std::uint64_t seed) {
    if (player != LevelPlayer::Expert) {
        const LevelScene scene{.scene = "ArenaShooter", .hand = NaiveHand::Stick, .bound = kBound};
        return playLevelAs(h, scene, player, level, seed);
    }
    const ArenaBotRun r = playArena(h);
    return {.decided = r.won, .won = r.won, .actions = 1, .seconds = r.seconds, .problem = r.problem};
}

}  // namespace

MH_DECLARE_LEVELS(arena) {
    registry.addLevels("arena", {.name = "arena", .canLose = true, .idleLoses = true, .bound = kBound, .play = playArenaAs});
}

}  // namespace mh
