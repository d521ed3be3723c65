// The truck-assembly bots over every level of both variants: what
// `minihaul bot assembly1 --all` and `assembly2 --all` cost in CI together
// (53 levels; the budget is 10 s headless).
#include <benchmark/benchmark.h>

#include "games/assembly/assembly_bot.h"
#include "engine/runtime/harness.h"
#include "games/register.h"

namespace mh {
namespace {

void BM_AssemblyBotsAllLevels(benchmark::State& state) {
    registerGameTypes();
    for (auto _ : state) {
        int won = 0;
        for (int variant : {1, 2}) {
            Harness h;
            for (const AssemblyBotLevel& r : playAllAssemblyLevels(h, variant)) won += r.won ? 1 : 0;
        }
        if (won != 53) state.SkipWithError("a level was not won");
        benchmark::DoNotOptimize(won);
    }
}
BENCHMARK(BM_AssemblyBotsAllLevels)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace mh
