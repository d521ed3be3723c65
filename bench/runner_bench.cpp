// How much faster than real time a car-runner level plays headless.
#include <benchmark/benchmark.h>

#include "games/runner/runner_bot.h"
#include "engine/core/random.h"
#include "engine/input/input.h"
#include "engine/runtime/harness.h"
#include "games/register.h"

namespace mh {
namespace {

bool levelWon(Harness& h) {
    bool won = false;
    h.scene().forEachObject([&](SceneObject& o) { won |= o.name() == "LevelComplete" && o.activeInHierarchy(); });
    return won;
}

// A finger held down from the start: load, drive the track, reach the panel.
void BM_RunnerLevelHeld(benchmark::State& state) {
    registerGameTypes();
    Harness h;
    double played = 0;
    for (auto _ : state) {
        Random::seed(7);
        h.loadScene("Game3Level");
        Input::pushPointerDown({640, 500});
        int frames = 0;
        while (!levelWon(h) && frames < 60 * 60) {
            h.step(1);
            ++frames;
        }
        Input::pushPointerUp();
        h.step(1);
        if (frames >= 60 * 60) state.SkipWithError("the car never reached the finish");
        played += (frames + 1) * h.frameTime();
    }
    // Game seconds played per second of wall time.
    state.counters["times_real_time"] = benchmark::Counter(played, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_RunnerLevelHeld)->Unit(benchmark::kMillisecond);

// The bot playing a track: its look-ahead included.
void BM_RunnerLevelBot(benchmark::State& state) {
    registerGameTypes();
    Harness h;
    double played = 0;
    for (auto _ : state) {
        RunnerBotTrack r = playRunnerTrack(h, 7);
        if (!r.finished) state.SkipWithError("the bot did not reach the finish");
        played += r.seconds;
    }
    state.counters["times_real_time"] = benchmark::Counter(played, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_RunnerLevelBot)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace mh
