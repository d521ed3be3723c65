#pragma once
// The games of a build, each declared once in its own folder. A game folder
// says what the rest of the project needs to know about it: its component
// types and content checks, the process-wide events a test must clear, its
// level generators, its screenshot check and its bots. The command, the test
// reset, CI and the screenshot check read this registry; none of them names
// a game. docs/adding-a-game.md has the steps.
//
// A folder declares itself with MH_DECLARE_GAME(name) { ... } in its
// game.cpp and, where it has bots, MH_DECLARE_BOTS(name) { ... } in its bot
// source and MH_DECLARE_LEVELS(name) { ... } in its NAME_players.cpp (the
// levels `minihaul levels` plays); CMake's mh_game() builds it and
// mh_link_games() writes, for each executable, the list of the games linked
// into it (games.cmake).
#include <cstdint>
#include <string>
#include <vector>

#include "engine/math/math.h"

namespace mh {

class Harness;

// Every member of these entries has an initialiser, so that a declaration
// can name only the fields it sets ({.name = ..., .checks = ...}) without
// GCC's missing-initialiser warning.

// A player that wins a game's levels through input alone: `minihaul bot NAME`.
struct BotEntry {
    std::string name{};
    std::string about{};  // one line for `minihaul bot --list`
    // Plays `level` (-1: every level) on a screen of `screen` pixels; 0 when
    // every level played was won, 1 when one was not.
    int (*play)(int level, Vec2 screen) = nullptr;
    // The runs CI makes, each the options after `minihaul bot NAME`; empty
    // for a tool rather than a check (a solver that records orders, say).
    std::vector<std::vector<std::string>> ciRuns = {{"--all"}};
};

// The three players `minihaul levels` sets on every level: one that starts
// the level and then does nothing, one that plays at random within the
// game's controls, and the game's bot.
enum class LevelPlayer { Idle, Naive, Expert };

// How one run of one level ended.
struct LevelRun {
    bool decided = false;  // a win or a loss showed
    bool won = false;
    int actions = 0;     // presses, taps and drags made
    double seconds = 0;  // game time from the load to the end (or to the bound)
    // A state seen from which no input can decide the level any more (the
    // loader below the road, say); empty when none was.
    std::string deadEnd{};
    std::string problem{};  // why the run could not be played at all
};

// What the level's cost curve is measured by: the expert's game time or
// actions, or the naive players' win share; Flat: the levels are alike by
// design (a random track each) and the expert's time stays within the margin.
enum class LevelCurve { ExpertTime, ExpertActions, NaiveShare, Flat };

// A game's levels as `minihaul levels` plays them (bots/level_players.h
// has the idle and naive players' common code).
struct LevelsEntry {
    std::string name{};  // the table's title: "assembly1"
    int first = 1, last = 1;
    std::string unit = "level";  // "wave" for the shooter
    bool canLose = true;  // false: only a win decides a level (the truck games, road tiles)
    // The level runs by itself (the car drives, the hazards fall): doing
    // nothing loses it within the bound, and a run still undecided at the
    // bound is a dead end. Elsewhere an undecided run waits for the player.
    bool idleLoses = false;
    double bound = 60;  // game seconds a run may take before it counts as undecided
    LevelCurve curve = LevelCurve::ExpertTime;
    // Plays `level` with `player` (`seed` drives the naive player's hand).
    LevelRun (*play)(Harness& h, LevelPlayer player, int level, std::uint64_t seed) = nullptr;
};

// One picture of the screenshot check (.ci/screenshots.sh), taken with
// `minihaul play --scene SCENE --seconds SECONDS --screenshot NAME.png`.
struct ScreenshotEntry {
    std::string name{};  // the picture's file name without .png; README shows these
    std::string scene{};
    double seconds = 1;
    std::vector<std::string> playOptions{};  // --set KEY=V, --seed N, ...
    // The input timeline, if any: a file (from the repository root), or a
    // Python tool and its arguments that prints one.
    std::string timelineFile{};
    std::vector<std::string> timelineTool{};
    std::vector<std::string> checks{};  // the picture checker's options (--min-buttons N, --label TEXT)
};

struct GameModule {
    std::string name{};
    std::string about{};  // one line: what the game is
    // Registers the component types, enumerations and content checks (once).
    void (*registerTypes)() = nullptr;
    // Clears what outlives a scene and a harness and would let one test hear
    // another: process-wide events, flags. For tests only; what the game
    // keeps across scene loads it still keeps when it runs.
    void (*resetForTests)() = nullptr;
    std::vector<std::string> generators{};  // level generators CI runs with --check (repository paths)
    std::vector<ScreenshotEntry> screenshots{};
    std::vector<BotEntry> bots{};  // filled where the bots are linked (not in the browser build)
    std::vector<LevelsEntry> levels{};  // filled by the game's NAME_players.cpp, beside its bots
};

class GameRegistry {
public:
    // The games linked into this executable, declared on first use.
    static GameRegistry& get();

    // For a game's declaration: its entry, made on the first call.
    GameModule& game(const std::string& name);
    // For a game's bot source: adds a bot to the game `game`.
    void addBot(const std::string& game, BotEntry bot);
    // For a game's players source: adds a level set to the game `game`.
    void addLevels(const std::string& game, LevelsEntry levels);

    const std::vector<GameModule>& games() const { return games_; }
    const BotEntry* findBot(const std::string& name) const;
    std::vector<const BotEntry*> bots() const;

    // The hub's types, then every game's.
    void registerTypes() const;
    void resetForTests() const;

private:
    std::vector<GameModule> games_;
};

// Written by mh_link_games() for each executable: calls every linked game's
// declaration, then every linked game's bot and players declarations.
void declareLinkedGames(GameRegistry& registry);

}  // namespace mh

// Used inside namespace mh.
#define MH_DECLARE_GAME(name) void mhDeclareGame_##name(GameRegistry& registry)
#define MH_DECLARE_BOTS(name) void mhDeclareBots_##name(GameRegistry& registry)
// In games/NAME/NAME_players.cpp, a source of the game's BOT_SOURCES.
#define MH_DECLARE_LEVELS(name) void mhDeclareLevels_##name(GameRegistry& registry)
