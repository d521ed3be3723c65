// The box clearing: what the rest of the project knows of it (games/registry.h).
#include "games/registry.h"

#include "games/clearbox/camera_control.h"
#include "games/clearbox/clearbox.h"
#include "games/clearbox/level_controller.h"
#include "games/clearbox/loader_player.h"

namespace mh {

// Registers the game with the project: its description, its types, the level generator, a
// screenshot and the reset used between tests.
MH_DECLARE_GAME(clearbox) {
    GameModule& game = registry.game("clearbox");
    game.about = "clear the box: tap the boxes away until the loader sits on its pallet";
    game.registerTypes = registerClearBoxTypes;
    // These statics outlive a scene. Left true, _levelPobeda would make LoaderFall skip its height
    // test, and PlayerMoveX would make its loss() answer Band without a fall or road touch.
    game.resetForTests = [] {
        LoaderPlayer::PlayerPokoi = false;
        CameraControl::PlayerMoveX = false;
        LevelController::_cauntBox = 0;
        LevelController::_levelPobeda = false;
    };
    game.generators = {"tools/levelgen/clearbox_levels.py"};
    game.screenshots.push_back({.name = "clearbox",
                                .scene = "Game5_ClearBox",
                                .seconds = 2.5,
                                .playOptions = {"--set", "Game5ClearBox=9"},
                                .checks = {"--label", "LEVEL"}});
}

}  // namespace mh
