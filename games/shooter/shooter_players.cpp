// The shooter's waves as `minihaul levels` plays them. A run is one flight
// from the tap to the ship's death; wave N is won when the ship lives to
// its end and lost when it dies before. Idle taps to start and never
// steers or fires; naive keeps a finger on the stick (a held touch fires)
// and pushes it a random way for random spells; the expert is the shooter
// bot. One flight a player and seed answers for every wave, so it is flown
// once and remembered.
#include <algorithm>
#include <map>
#include <tuple>

#include "bots/level_players.h"
#include "engine/core/scene.h"
#include "engine/runtime/harness.h"
#include "games/registry.h"
#include "games/shooter/done_game_controller.h"
#include "games/shooter/shooter_bot.h"

namespace mh {

namespace {

constexpr int kWaves = 3;       // the bot's goal
constexpr double kBound = 180;  // the survival goal: three minutes

struct Flight {
    double died = -1;                      // game seconds from the load to the death; -1: alive at the bound
    double waveStart = 0, waveLength = 0;  // the rhythm of the waves, as the controller keeps it
    int actions = 0;
    std::string problem;
};

void readRhythm(Flight& f) {
    SceneObject* holder = findByTag("GameController");
    if (const auto* c = holder ? holder->getComponent<Done_GameController>() : nullptr) {
        f.waveStart = c->firstWaveDelay();
        f.waveLength = c->waveLength();
    } else if (f.problem.empty()) {
        f.problem = "no Done_GameController";
    }
}

const LevelScene kFlight{
    .scene = "Game2_SpaceShooter", .startTap = "Canvas/TapToStart/Tap", .hand = NaiveHand::Stick, .bound = kBound};

Flight fly(Harness& h, LevelPlayer player, std::uint64_t seed) {
    Flight f;
    if (player == LevelPlayer::Expert) {
        // The bot lives through its waves, then ends the run on purpose:
        // that death is no loss.
        const ShooterBotRun r = playShooterRun(seed, 0, kWaves, Input::screenSize());
        f.problem = r.problem;
        f.died = r.wavesSurvived >= kWaves ? -1 : r.seconds;
        if (h.loadScene(kFlight.scene)) h.step(1);
        readRhythm(f);
        return f;
    }
    const LevelRun run = playLevelAs(h, kFlight, player, 1, seed);
    f.problem = run.problem;
    f.actions = run.actions;
    f.died = run.decided ? run.seconds : -1;
    readRhythm(f);
    return f;
}

const Flight& flightOf(Harness& h, LevelPlayer player, std::uint64_t seed) {
    static std::map<std::tuple<LevelPlayer, std::uint64_t, const Harness*>, Flight> flown;
    const auto key = std::make_tuple(player, seed, &h);
    auto it = flown.find(key);
    if (it == flown.end()) it = flown.emplace(key, fly(h, player, seed)).first;
    return it->second;
}

LevelRun playWave(Harness& h, LevelPlayer player, int wave, std::uint64_t seed) {
    const Flight& f = flightOf(h, player, seed);
    LevelRun r{.actions = f.actions, .problem = f.problem};
    if (!f.problem.empty()) return r;
    const double end = f.waveStart + wave * f.waveLength;
    r.won = f.died < 0 ? end <= kBound : f.died >= end;
    r.decided = r.won || f.died >= 0;
    r.seconds = r.won ? end : f.died >= 0 ? f.died : kBound;
    return r;
}

}  // namespace

MH_DECLARE_LEVELS(shooter) {
    registry.addLevels("shooter", {.name = "shooter",
                                   .first = 1,
                                   .last = kWaves,
                                   .unit = "wave",
                                   .idleLoses = true,
                                   .bound = kBound,
                                   .curve = LevelCurve::ExpertTime,
                                   .play = playWave});
}

}  // namespace mh
