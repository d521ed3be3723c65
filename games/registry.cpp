#include "games/registry.h"

#include <utility>

#include "games/register.h"
#include "shell/shell.h"

namespace mh {

namespace {

// The hub and its menus are the shell's, in every build: declared here,
// before the games, so their types register first.
void declareHub(GameRegistry& registry) {
    GameModule& hub = registry.game("hub");
    hub.about = "the hub, the menus and the level flow (shell/)";
    hub.registerTypes = registerShellTypes;
    hub.generators = {"tools/levelgen/hub_scene.py"};
    // Every game's button and the Sound button; every label (prefix "") must show text pixels in its rect.
    // A player some way in: levels done on some buttons, a best score, NEW on the games not opened yet.
    hub.screenshots.push_back(
        {.name = "hub",
         .scene = "Hub",
         .seconds = 1,
         .playOptions = {"--set", "levelTruckGame1=7", "--set", "levelTruckGame3=12", "--set", "Game4Petnashki=5",
                         "--set", "HighScoreGame2=340", "--set", "Game11DrawDrive=3"},
         .checks = {"--min-buttons", "11", "--label", "", "--label", "6/32 done", "--label", "Best 340"}});
}

}  // namespace

GameRegistry& GameRegistry::get() {
    static GameRegistry* registry = [] {
        auto* r = new GameRegistry;  // never destroyed: bots and tests use it until exit
        declareHub(*r);
        declareLinkedGames(*r);
        return r;
    }();
    return *registry;
}

GameModule& GameRegistry::game(const std::string& name) {
    for (GameModule& g : games_)
        if (g.name == name) return g;
    games_.push_back(GameModule{});
    games_.back().name = name;
    return games_.back();
}

void GameRegistry::addBot(const std::string& gameName, BotEntry bot) {
    game(gameName).bots.push_back(std::move(bot));
}

void GameRegistry::addLevels(const std::string& gameName, LevelsEntry levels) {
    game(gameName).levels.push_back(std::move(levels));
}

const BotEntry* GameRegistry::findBot(const std::string& name) const {
    for (const BotEntry* b : bots())
        if (b->name == name) return b;
    return nullptr;
}

std::vector<const BotEntry*> GameRegistry::bots() const {
    std::vector<const BotEntry*> out;
    for (const GameModule& g : games_)
        for (const BotEntry& b : g.bots) out.push_back(&b);
    return out;
}

void GameRegistry::registerTypes() const {
    for (const GameModule& g : games_)
        if (g.registerTypes) g.registerTypes();
}

void GameRegistry::resetForTests() const {
    for (const GameModule& g : games_)
        if (g.resetForTests) g.resetForTests();
}

void registerGameTypes() {
    static bool done = false;
    if (done) return;
    done = true;
    GameRegistry::get().registerTypes();
}

}  // namespace mh
