/*
 * Turns a bot's name into a call of the function that plays it. runBot walks a table in order,
 * hands level and screen unchanged to the first row whose name matches, and returns that
 * function's result as its own. The two assembly rows share one runner, which leaves range check,
 * loop and summary to playBotLevels; the other rows point straight at runners from the included
 * headers.
 */
#include "bots/bots.h"

#include <cstdio>
#include <string>

#include "bots/arena_bot.h"
#include "bots/assembly_bot.h"
#include "bots/clearbox_bot.h"
#include "bots/course_bot.h"
#include "bots/level_loop.h"
#include "bots/parking_bot.h"
#include "bots/planet_bot.h"
#include "bots/roadtiles_bot.h"
#include "bots/runner_bot.h"
#include "bots/shooter_bot.h"
#include "bots/traffic_bot.h"

namespace mh {

namespace {

int runAssembly(int variant, int level, Vec2 screen) {
    const int last = assemblyLastLevel(variant);
    const std::string game = "assembly" + std::to_string(variant);
    const BotLevels levels{game, 1, last, game + " has levels 1-" + std::to_string(last)};
    // The lambda holds references to locals of this function, which is sound because playBotLevels
    // calls it only before it returns.
    return playBotLevels(levels, level, screen, [&](Harness& h, int n) {
        const AssemblyBotLevel r = playAssemblyLevel(h, variant, n);
        std::printf("%s level %2d: %s  taps %2d  time %5.2f s  panel %s%s%s\n", game.c_str(), n,
                    r.won ? "won " : "LOST", r.taps, r.seconds, r.panel.empty() ? "none" : r.panel.c_str(),
                    r.problem.empty() ? "" : "  - ", r.problem.c_str());
        return r.won;
    });
}

}  // namespace

int runBot(const std::string& game, int level, Vec2 screen) {
    // One row per bot; the error lists the names from the same table.
    struct Entry {
        const char* name;
        int (*run)(int level, Vec2 screen);
    };
    // Rows hold plain function pointers, so a lambda in this table cannot capture; each one has
    // its variant number written into its body.
    static const Entry kBots[] = {
        {"assembly1", [](int n, Vec2 s) { return runAssembly(1, n, s); }},
        {"assembly2", [](int n, Vec2 s) { return runAssembly(2, n, s); }},
        {"runner", runRunnerBot},
        {"roadtiles", runRoadTilesBot},
        {"clearbox", runClearBoxBot},
        {"clearbox-solve", runClearBoxSolver},
        {"shooter", runShooterBot},
        {"planet", runPlanetBot},
        {"traffic", runTrafficBot},
        {"parking", runParkingBot},
        {"arena", runArenaBot},
        {"course", runCourseBot},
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
