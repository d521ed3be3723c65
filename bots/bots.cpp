#include "bots/bots.h"

#include <cstdio>

#include "bots/assembly_bot.h"
#include "bots/clearbox_bot.h"
#include "bots/parking_bot.h"
#include "bots/planet_bot.h"
#include "bots/roadtiles_bot.h"
#include "bots/runner_bot.h"
#include "bots/shooter_bot.h"
#include "bots/traffic_bot.h"
#include "engine/input/input.h"
#include "engine/runtime/harness.h"
#include "games/register.h"

namespace mh {

namespace {

int runAssembly(int variant, int level, Vec2 screen) {
    registerGameTypes();
    Harness h;
    if (!h.ok()) {
        std::fprintf(stderr, "minihaul: %s\n", h.error().c_str());
        return 1;
    }
    Input::setScreenSize(screen);
    const int last = assemblyLastLevel(variant);
    if (level != -1 && (level < 1 || level > last)) {
        std::fprintf(stderr, "minihaul: assembly%d has levels 1-%d\n", variant, last);
        return 1;
    }
    int played = 0, won = 0;
    for (int n = level == -1 ? 1 : level; n <= (level == -1 ? last : level); ++n) {
        const AssemblyBotLevel r = playAssemblyLevel(h, variant, n);
        ++played;
        if (r.won) ++won;
        std::printf("assembly%d level %2d: %s  taps %2d  time %5.2f s  panel %s%s%s\n", variant, n,
                    r.won ? "won " : "LOST", r.taps, r.seconds, r.panel.empty() ? "none" : r.panel.c_str(),
                    r.problem.empty() ? "" : "  - ", r.problem.c_str());
    }
    std::printf("assembly%d: %d of %d levels won\n", variant, won, played);
    return won == played ? 0 : 1;
}

// Bots that take no screen play on the one set here; the input reset keeps it.
template <int (*Run)(int)>
int onScreen(int level, Vec2 screen) {
    Input::setScreenSize(screen);
    return Run(level);
}

}  // namespace

int runBot(const std::string& game, int level, Vec2 screen) {
    // One row per bot; the error lists the names from the same table.
    struct Entry {
        const char* name;
        int (*run)(int level, Vec2 screen);
    };
    static const Entry kBots[] = {
        {"assembly1", [](int n, Vec2 s) { return runAssembly(1, n, s); }},
        {"assembly2", [](int n, Vec2 s) { return runAssembly(2, n, s); }},
        {"runner", runRunnerBot},
        {"roadtiles", onScreen<runRoadTilesBot>},
        {"clearbox", onScreen<runClearBoxBot>},
        {"clearbox-solve", onScreen<runClearBoxSolver>},
        {"shooter", onScreen<runShooterBot>},
        {"planet", onScreen<runPlanetBot>},
        {"traffic", onScreen<runTrafficBot>},
        {"parking", onScreen<runParkingBot>},
    };
    std::string names;
    for (const Entry& e : kBots) {
        if (game == e.name) return e.run(level, screen);
        names += names.empty() ? "" : ", ";
        names += e.name;
    }
    std::fprintf(stderr, "minihaul: there is no bot for \"%s\" (bots: %s)\n", game.c_str(), names.c_str());
    return 2;
}

}  // namespace mh
