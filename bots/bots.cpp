/*
 * Looks a bot up by name in the game registry and returns its own play result as the exit code; an
 * unknown name prints the known ones to stderr and gives 2.
 */
#include "bots/bots.h"

#include <cstdio>
#include <string>

#include "games/registry.h"

namespace mh {

int runBot(const std::string& name, int level, Vec2 screen) {
    const GameRegistry& registry = GameRegistry::get();
    if (const BotEntry* bot = registry.findBot(name)) return bot->play(level, screen);
    std::string names;
    for (const BotEntry* b : registry.bots()) {
        names += names.empty() ? "" : ", ";
        names += b->name;
    }
    std::fprintf(stderr, "minihaul: there is no bot for \"%s\" (bots: %s)\n", name.c_str(), names.c_str());
    return 2;
}

std::string botList() {
    std::string text;
    for (const BotEntry* b : GameRegistry::get().bots()) {
        char line[256];
        // Names shorter than 16 characters are padded, so the descriptions line up.
        std::snprintf(line, sizeof line, "%-16s %s\n", b->name.c_str(), b->about.c_str());
        text += line;
    }
    return text;
}

}  // namespace mh
