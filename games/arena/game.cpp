// The arena: what the rest of the project knows of it (games/registry.h).
#include "games/registry.h"

#include "games/arena/arena.h"

namespace mh {

MH_DECLARE_GAME(arena) {
    GameModule& game = registry.game("arena");
    game.about = "the arena: through a portal, past the sentries, to the exit";
    game.registerTypes = registerArenaTypes;
    game.generators = {"tools/levelgen/arena_scenes.py"};
    // Its first frames: stick, buttons and title drawn.
    game.screenshots.push_back({.name = "arena",
                                .scene = "ArenaShooter",
                                .seconds = 1.2,
                                .checks = {"--min-buttons", "4", "--label", "Arena"}});
}

}  // namespace mh
