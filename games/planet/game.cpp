// The planet flight: what the rest of the project knows of it (games/registry.h).
#include "games/registry.h"

#include "games/planet/planet.h"
#include "games/planet/planeta_player_controller.h"

namespace mh {

// Fills in the planet entry of the game registry: how its types get registered, which generator
// scripts belong to it, and one screenshot run with a fixed seed and level 3.
MH_DECLARE_GAME(planet) {
    GameModule& game = registry.game("planet");
    game.about = "planet flight: the stick steers the rocket through the rocks";
    game.registerTypes = registerPlanetTypes;
    // The flyer's events are static and outlive a scene, so handlers left by one test would still
    // be called in the next unless all three are emptied here.
    game.resetForTests = [] {
        Planeta_PlayerController::OnGameOver.clear();
        Planeta_PlayerController::OnGameRestart.clear();
        Planeta_PlayerController::OnCoin.clear();
    };
    game.generators = {"tools/levelgen/planet_tiles.py", "tools/levelgen/end_cards.py"};
    game.screenshots.push_back({.name = "planet",
                                .scene = "Game6_MovePlanet",
                                .seconds = 1.6,
                                .playOptions = {"--set", "Game6MovePlanet=3", "--seed", "5"},
                                .timelineFile = "examples/planet/flight.txt",
                                .checks = {"--min-buttons", "2", "--label", "Level"}});
}

}  // namespace mh
