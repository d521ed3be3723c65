// What the preferences store costs the game: a durable write (a coin stored
// at once), the per-frame read of a level counter, and opening at start-up.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <system_error>

#include "engine/prefs/preferences.h"

namespace {

namespace fs = std::filesystem;

// Every key the game stores, so lookups search a store of the real size.
const char* const kGameKeys[] = {
    "levelTruckGame1", "levelTruckGame2", "levelTruckGame3", "CoinGame3",      "CurrentTruck",
    "HighScoreGame2",  "Game4Petnashki",  "Game5ClearBox",   "Game9TrafficRun", "CoinGame5",
    "Game6MovePlanet", "CoinGame6",       "Game11DrawDrive", "CoinGame11",     "levelGame4",
};

// A store file of this process's own, gone again with its journal files afterwards.
class BenchFile {
public:
    BenchFile()
        : path_((fs::temp_directory_path() /
                 ("minihaul-prefs-bench-" + std::to_string(::getpid()) + ".sqlite3"))
                    .string()) {
        remove();
    }
    ~BenchFile() { remove(); }
    const std::string& path() const { return path_; }

private:
    void remove() const {
        std::error_code ignored;
        for (const char* suffix : {"", "-wal", "-shm"}) {
            fs::remove(path_ + suffix, ignored);
        }
    }
    std::string path_;
};

void fill(mh::PreferencesStore& store) {
    int value = 1;
    for (const char* key : kGameKeys) {
        store.setInt(key, value++);
    }
}

void BM_FileSetInt(benchmark::State& state) {
    const BenchFile file;
    mh::PrefsOpenResult opened = mh::openPreferencesFile(file.path());
    if (!opened.store) {
        state.SkipWithError(opened.error.c_str());
        return;
    }
    fill(*opened.store);
    int coins = 0;
    for (auto _ : state) {
        opened.store->setInt("CoinGame3", ++coins);
    }
}
BENCHMARK(BM_FileSetInt);

void BM_FileGetInt(benchmark::State& state) {
    const BenchFile file;
    mh::PrefsOpenResult opened = mh::openPreferencesFile(file.path());
    if (!opened.store) {
        state.SkipWithError(opened.error.c_str());
        return;
    }
    fill(*opened.store);
    for (auto _ : state) {
        benchmark::DoNotOptimize(opened.store->getInt("Game9TrafficRun"));
    }
}
BENCHMARK(BM_FileGetInt);

void BM_MemoryGetInt(benchmark::State& state) {
    mh::MemoryPreferences store;
    fill(store);
    for (auto _ : state) {
        benchmark::DoNotOptimize(store.getInt("Game9TrafficRun"));
    }
}
BENCHMARK(BM_MemoryGetInt);

// Start-up and shutdown: open (integrity check, every key loaded), then close.
void BM_FileOpen(benchmark::State& state) {
    const BenchFile file;
    {
        mh::PrefsOpenResult opened = mh::openPreferencesFile(file.path());
        if (!opened.store) {
            state.SkipWithError(opened.error.c_str());
            return;
        }
        fill(*opened.store);
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(mh::openPreferencesFile(file.path()));
    }
}
BENCHMARK(BM_FileOpen);

}  // namespace

BENCHMARK_MAIN();
