// The car runner: what the rest of the project knows of it (games/registry.h).
#include "games/registry.h"

#include "games/runner/car_controller.h"
#include "games/runner/runner.h"
#include "games/runner/touch_hold_accelerate.h"

namespace mh {

// Fills the runner's entry in the registry. Type registration and the test reset are stored as
// functions to be called later, and three scenes are listed for screenshots, each with its own
// checks.
MH_DECLARE_GAME(runner) {
    GameModule& game = registry.game("runner");
    game.about = "the car runner: hold to drive the track; the showroom and free drive";
    game.registerTypes = registerRunnerTypes;
    game.generators = {"tools/levelgen/end_cards.py"};
    // The events and the speed cap are static, so they outlive a scene and would carry over from
    // one test to the next. Clearing an event drops its listeners: an object that is still enabled
    // hears nothing until it subscribes again.
    game.resetForTests = [] {
        TouchHoldAccelerate::OnGameOver.clear();
        TouchHoldAccelerate::OnGameRestart.clear();
        TouchHoldAccelerate::OnCoin.clear();
        TouchHoldAccelerate::OnRespawn.clear();
        CarController::OnSpeed.clear();
        // These two repeat the initialisers in car_controller.h; change both places together.
        CarController::m_Topspeed = 0;
        CarController::NoOfGears = 5;
    };
    // Its showroom.
    game.screenshots.push_back({.name = "car_menu",
                                .scene = "Game3Menu",
                                .seconds = 1,
                                .playOptions = {"--set", "levelTruckGame3=4", "--set", "CoinGame3=35"},
                                .checks = {"--min-buttons", "5", "--label", "Level", "--label", "Start"}});
    // A level with the finger held (mid-drive).
    game.screenshots.push_back({.name = "runner",
                                .scene = "Game3Level",
                                .seconds = 6,
                                .timelineFile = "bench/scripts/runner_hold.txt",
                                .checks = {"--min-buttons", "1", "--label", "Menu"}});
    // Free drive.
    game.screenshots.push_back({.name = "free_drive",
                                .scene = "Game3FreeDrive",
                                .seconds = 3,
                                .timelineFile = "bench/scripts/free_drive.txt",
                                .checks = {"--min-buttons", "2", "--label", "Menu"}});
}

}  // namespace mh
