// How much faster than real time a space-shooter run plays headless.
#include <benchmark/benchmark.h>

#include "games/shooter/shooter_bot.h"

namespace mh {
namespace {

// The bot's run of seed 1: the tap, three waves and the start of a fourth,
// the death, the restart panel, the press and the reload with its advert.
void BM_ShooterRunBot(benchmark::State& state) {
    double played = 0;
    for (auto _ : state) {
        const ShooterBotRun r = playShooterRun(1, 0, 3);
        if (!r.problem.empty() || !r.restarted) state.SkipWithError("the bot's run did not end through Restart");
        played += r.seconds;
    }
    // Game seconds of the run itself (tap to death) per second of wall time.
    state.counters["times_real_time"] = benchmark::Counter(played, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ShooterRunBot)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace mh
