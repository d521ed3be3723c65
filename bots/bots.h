#pragma once
// Bots: players that win levels headless through the public input only
// (presses, drags, releases), to prove every level of the content can be
// played. `minihaul bot GAME [--level N | --all] [--screen WxH]` calls runBot.
#include <string>

#include "engine/core/math.h"

namespace mh {

// Plays `level` of `game` (-1: every level) and prints one line per level
// and a summary. Returns 0 when every level played was won, 1 when one was
// not, 2 when there is no bot of that name. The bot plays on a screen of
// `screen` pixels.
int runBot(const std::string& game, int level /* -1: all */, Vec2 screen);

}  // namespace mh
