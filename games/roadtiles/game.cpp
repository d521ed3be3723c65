// The road tiles: what the rest of the project knows of it (games/registry.h).
#include "games/registry.h"

#include "games/roadtiles/controller_game4.h"
#include "games/roadtiles/move_truck_petnashki.h"
#include "games/roadtiles/roadtiles.h"

namespace mh {

MH_DECLARE_GAME(roadtiles) {
    // The reference points into the registry's vector, so a later game() call that adds a new name
    // can leave it dangling; use it only within this declaration.
    GameModule& game = registry.game("roadtiles");
    game.about = "road tiles: turn the tiles until the road joins depot and flag";
    game.registerTypes = registerRoadTilesTypes;
    // Both values are static members that outlive a scene, so a test ending mid-drive would
    // otherwise leave the next one with the flag set and a speed of 20.
    game.resetForTests = [] {
        ControllerGame4::moveTruckPlayer = false;
        MoveTruckPetnashki::SpeedTankTrack = 0;
    };
    game.generators = {"tools/levelgen/roadtiles_levels.py"};
    // This appends, so running the declaration twice would list the picture twice;
    // GameRegistry::get() runs it once.
    game.screenshots.push_back({.name = "roadtiles",
                                .scene = "Game4_petnashki",
                                .seconds = 1.5,
                                .playOptions = {"--set", "Game4Petnashki=12"},
                                .checks = {"--label", "LEVEL"}});
}

}  // namespace mh
