// The space shooter: what the rest of the project knows of it (games/registry.h).
#include "games/registry.h"

#include "games/shooter/shooter.h"

namespace mh {

MH_DECLARE_GAME(shooter) {
    GameModule& game = registry.game("shooter");
    game.about = "the space shooter: the stick steers, FIRE shoots, waves come";
    game.registerTypes = registerShooterTypes;
    game.generators = {"tools/levelgen/shooter_scene.py"};
    // Mid-wave: a tap on the prompt, then the fire button held.
    game.screenshots.push_back({.name = "shooter",
                                .scene = "Game2_SpaceShooter",
                                .seconds = 5,
                                .timelineFile = "games/shooter/screenshot.timeline",
                                .checks = {"--min-buttons", "2", "--label", "Score"}});
}

}  // namespace mh
