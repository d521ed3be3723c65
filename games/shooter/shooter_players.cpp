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
#include <vector>

#include "bots/level_players.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/runtime/harness.h"
#include "games/registry.h"
#include "games/shooter/done_game_controller.h"
#include "games/shooter/shooter_bot.h"

namespace mh {

namespace {

constexpr int kWaves = 3;       // the bot's goal
constexpr double kBound = 180;  // the survival goal: three minutes

struct Flight {
    double died = -1;                // game seconds to the death; -1: alive at the bound
    std::vector<double> waveStarts;  // game seconds at which each wave began
    int actions = 0;
    std::string problem;
};

// The waves begun so far, noted while a flight runs: the outcome hook is
// asked every frame the panels have not decided, so it sees each wave
// begin (waves change length as they harden: only the controller knows
// when the next one starts).
std::vector<double>& notedStarts() {
    static std::vector<double> starts;
    return starts;
}

int noteWaves(Harness&) {
    SceneObject* holder = findByTag("GameController");
    if (const auto* c = holder ? holder->getComponent<Done_GameController>() : nullptr)
        while (static_cast<int>(notedStarts().size()) < c->wavesBegun())
            notedStarts().push_back(Time::timeSinceSceneLoad());
    return 0;
}

const LevelScene kFlight{.scene = "Game2_SpaceShooter",
                         .startTap = "Canvas/TapToStart/Tap",
                         .hand = NaiveHand::Stick,
                         .bound = kBound,
                         .outcome = noteWaves};

Flight fly(Harness& h, LevelPlayer player, std::uint64_t seed) {
    Flight f;
    if (player == LevelPlayer::Expert) {
        // The bot lives through its waves, then ends the run on purpose:
        // that death is no loss.
        const ShooterBotRun r = playShooterRun(seed, 0, kWaves, Input::screenSize());
        f.problem = r.problem;
        f.died = r.wavesSurvived >= kWaves ? -1 : r.seconds;
        f.waveStarts = r.waveStarts;
        return f;
    }
    notedStarts().clear();
    const LevelRun run = playLevelAs(h, kFlight, player, 1, seed);
    f.problem = run.problem;
    f.actions = run.actions;
    f.died = run.decided ? run.seconds : -1;
    f.waveStarts = notedStarts();
    if (f.waveStarts.empty() && f.problem.empty()) f.problem = "no wave began (no Done_GameController?)";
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
    // Wave N is lived through when wave N + 1 began before the death.
    const auto n = static_cast<std::size_t>(wave);
    r.won = f.waveStarts.size() > n;
    r.decided = r.won || f.died >= 0;
    r.seconds = r.won ? f.waveStarts[n] : f.died >= 0 ? f.died : kBound;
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
