#pragma once
// The arena bot. It plays "ArenaShooter" with one finger on the on-screen
// stick: from the start it walks into the nearest portal on its side of the
// divide, which puts it beyond the wall, and from there walks past the
// sentries (whose shots knock it about and cost it lives) to the exit. It
// fires once with the fire button on the way, as a player would.
#include <string>

#include "engine/math/math.h"

namespace mh {

class Harness;

struct ArenaBotRun {
    bool won = false;
    bool carried = false;  // a portal put the character at its partner
    int gems = 0;
    int mobShots = 0;  // shots the sentries fired at it
    int hits = 0;      // lives those shots took
    double seconds = 0;
    std::string problem;
};

ArenaBotRun playArena(Harness& h);

// `minihaul bot arena` (one level: --all and --level 1 are the same).
int runArenaBot(int level, Vec2 screen);

}  // namespace mh
