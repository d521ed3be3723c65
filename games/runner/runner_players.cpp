// The runner's tracks as `minihaul levels` plays them: idle never holds;
// naive holds and lets go at random; the expert is the runner bot. A
// contact box loses the track. Every track is drawn from its number, from
// the same tiles, so the tracks are alike by design.
#include "bots/level_players.h"
#include "engine/runtime/harness.h"
#include "games/registry.h"
#include "games/runner/runner_bot.h"

namespace mh {

namespace {

constexpr double kBound = 90;  // the bot's own bound on a track
constexpr int kTracks = 50;    // the bot's tracks

LevelRun playRunner(Harness& h, LevelPlayer player, int track, std::uint64_t seed) {
    if (player != LevelPlayer::Expert) {
        const LevelScene scene{.scene = "Game3Level", .seedWithLevel = true, .hand = NaiveHand::Holds, .bound = kBound};
        return playLevelAs(h, scene, player, track, seed);
    }
    const RunnerBotTrack r = playRunnerTrack(h, static_cast<std::uint64_t>(track));
    return {.decided = r.finished || r.contactBoxes > 0,
            .won = r.won,
            .actions = r.releases + 1,  // the first hold, then each hold after a release
            .seconds = r.seconds,
            .problem = r.problem};
}

}  // namespace

MH_DECLARE_LEVELS(runner) {
    registry.addLevels("runner", {.name = "runner",
                                  .first = 1,
                                  .last = kTracks,
                                  .unit = "track",
                                  .bound = kBound,
                                  .curve = LevelCurve::Flat,
                                  .play = playRunner});
}

}  // namespace mh
