#pragma once
// `minihaul bot`: the players of the game registry (games/registry.h) that
// win levels headless through the public input only (presses, drags,
// releases), to prove every level of the content can be played. Each game's
// bots live in its own folder.
#include <string>

#include "engine/math/math.h"

namespace mh {

// Plays `level` of the bot `name` (-1: every level) and prints one line per
// level and a summary. Returns 0 when every level played was won, 1 when one
// was not, 2 when there is no bot of that name. The bot plays on a screen of
// `screen` pixels.
int runBot(const std::string& name, int level /* -1: all */, Vec2 screen);

// `minihaul bot --list`: every bot of the registry, one a line, its name
// first and then what it plays.
std::string botList();

}  // namespace mh
