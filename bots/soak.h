#pragma once
// The soak: `minihaul soak`, run by CI under the sanitizers. A seeded random
// player (SoakPlayer) plays every scene of the build list for a stretch of
// game time, with forced loads of random scenes besides the ones the games
// make themselves; then every scene of the list is reloaded in turn, a few
// frames each, while the heap in use is watched. It fails on the first error
// line the game logs, on a load that is refused, on a game that quits, and
// when the heap's peak over all reloads is more than 10 % above its peak over
// the first tenth of them. docs/engine.md, "The soak".
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/math/math.h"

namespace mh {

struct SoakOptions {
    double seconds = 3600;  // game seconds of random play
    int reloads = 1000;
    std::uint64_t seed = 0;
    std::vector<std::string> scenes;  // empty: the whole build list
    std::string content;              // empty: the built-in content/
    Vec2 screen{450, 800};
};

struct SoakReport {
    std::string failure;  // empty when the soak passed
    double playedSeconds = 0;
    long sceneLoads = 0;  // during play: forced and the games' own
    long forcedLoads = 0;
    struct Scene {
        double seconds = 0;  // of play with this scene loaded
        long loads = 0;
    };
    std::map<std::string, Scene> scenes;  // those loaded during play
    long gestures = 0;
    int scenesVisited = 0, sceneCount = 0;
    int reloads = 0, baselineReloads = 0;
    std::size_t playPeak = 0;      // heap in use, sampled once a game second
    std::size_t baselinePeak = 0;  // over the first baselineReloads reloads
    std::size_t reloadPeak = 0;    // over all of them
    double wallSeconds = 0;
    bool ok() const { return failure.empty(); }
};

// The reloads whose peak the rest is held to: the first tenth, and never
// less than one round of the scene list (or all of them, if fewer).
int soakBaselineReloads(int reloads, int sceneCount);

SoakReport runSoak(const SoakOptions& options);
// The one line printed at the end, passed or not (and the failure).
std::string soakSummary(const SoakReport& report);
// A line per scene played: its seconds of play and its loads.
std::string soakScenes(const SoakReport& report);

}  // namespace mh
