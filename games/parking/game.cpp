// The parking: what the rest of the project knows of it (games/registry.h).
#include "games/registry.h"

#include "games/parking/car_object.h"
#include "games/parking/park_truck.h"
#include "games/parking/parking.h"

namespace mh {

MH_DECLARE_GAME(parking) {
    GameModule& game = registry.game("parking");
    game.about = "parking: draw a path from each truck to its own spot";
    game.registerTypes = registerParkingTypes;
    // These events and points are static, so subscribers and coordinates left by one test would
    // still be there in the next. A new static event or point needs its own reset here.
    game.resetForTests = [] {
        ParkTruck::OnGameOver.clear();
        CarObject::OnTruckFinish.clear();
        CarObject::OnGameRestart.clear();
        CarObject::OnCoin.clear();
        CarObject::lastCrashPoint = Vec3::zero();
        CarObject::lastCoinPoint = Vec3::zero();
    };
    game.generators = {"tools/levelgen/parking_levels.py"};
    // The stored value 9 and the level09 timeline go together: the replayed drag follows a path
    // for that layout, so change both or neither.
    game.screenshots.push_back({.name = "parking",
                                .scene = "Game11_DrawDrive",
                                .seconds = 3,
                                .playOptions = {"--set", "Game11DrawDrive=9"},
                                .timelineFile = "tests/parking/level09_red_path.timeline",
                                .checks = {"--label", "LEVEL"}});
}

}  // namespace mh
