#include "bots/bots.h"

#include <cstdio>

#include "bots/assembly_bot.h"
#include "bots/parking_bot.h"
#include "bots/roadtiles_bot.h"
#include "bots/runner_bot.h"
#include "engine/runtime/harness.h"
#include "games/register.h"

namespace mh {

namespace {

int runAssembly(int variant, int level) {
    registerGameTypes();
    Harness h;
    if (!h.ok()) {
        std::fprintf(stderr, "minihaul: %s\n", h.error().c_str());
        return 1;
    }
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

}  // namespace

int runBot(const std::string& game, int level) {
    if (game == "assembly1") return runAssembly(1, level);
    if (game == "assembly2") return runAssembly(2, level);
    if (game == "runner") return runRunnerBot(level);
    if (game == "roadtiles") return runRoadTilesBot(level);
    if (game == "parking") return runParkingBot(level);
    std::fprintf(stderr, "minihaul: there is no bot for \"%s\" (bots: assembly1, assembly2, runner, roadtiles, parking)\n", game.c_str());
    return 2;
}

}  // namespace mh
