#pragma once
// What every bot shares: the harness it plays on, the level range that
// --level is checked against, and the summary line after one line per level.
#include <functional>
#include <memory>
#include <string>

#include "engine/math/math.h"

namespace mh {

class Harness;

// The content folder the bots play (`minihaul bot --content DIR`; empty:
// the shipped content).
void setBotContent(std::string dir);
const std::string& botContent();

// The game types registered, the bots' content loaded, the screen set.
// Null, with the reason printed, when the content does not load.
std::unique_ptr<Harness> botHarness(Vec2 screen);

struct BotLevels {
    std::string game;            // names the summary line: "planet: 100 of 100 levels won"
    int first = 1, last = 1;     // what --all plays
    std::string outOfRange;      // printed when --level N lies outside first..last; empty: any N is played
    const char* unit = "levels";
};

// Plays first..last (level -1) or the one level asked for. `play` plays level
// n, prints its own line and says whether it was won. Returns 0 when every
// level played was won, 1 otherwise.
int playBotLevels(const BotLevels& levels, int level, Vec2 screen, const std::function<bool(Harness&, int)>& play);

}  // namespace mh
