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
// source; CMake's mh_game() builds it and mh_link_games() writes, for each
// executable, the list of the games linked into it (games.cmake).
#include <string>
#include <vector>

#include "engine/math/math.h"

namespace mh {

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
};

class GameRegistry {
public:
    // The games linked into this executable, declared on first use.
    static GameRegistry& get();

    // For a game's declaration: its entry, made on the first call.
    GameModule& game(const std::string& name);
    // For a game's bot source: adds a bot to the game `game`.
    void addBot(const std::string& game, BotEntry bot);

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
// declaration, then every linked game's bot declaration.
void declareLinkedGames(GameRegistry& registry);

}  // namespace mh

// Used inside namespace mh.
#define MH_DECLARE_GAME(name) void mhDeclareGame_##name(GameRegistry& registry)
#define MH_DECLARE_BOTS(name) void mhDeclareBots_##name(GameRegistry& registry)
