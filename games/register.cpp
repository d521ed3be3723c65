/*
 * Gathers the registration calls of the shell and the game folders behind one entry point, which
 * the program can call before it loads scenes that use those types.
 */
#include "games/register.h"

#include "games/assembly/assembly.h"
#include "games/parking/parking.h"
#include "games/roadtiles/roadtiles.h"
#include "games/clearbox/clearbox.h"
#include "games/planet/planet.h"
#include "games/runner/runner.h"
#include "games/shooter/shooter.h"
#include "games/traffic/traffic.h"
#include "shell/shell.h"

// Each game folder adds one line here as it lands.
namespace mh {

void registerGameTypes() {
    // Set before the calls below, so a repeated or nested call returns at once.
    static bool done = false;
    if (done) return;
    done = true;
    registerShellTypes();
    registerAssemblyTypes();
    registerRunnerTypes();
    registerRoadTilesTypes();
    registerClearBoxTypes();
    registerShooterTypes();
    registerPlanetTypes();
    registerTrafficTypes();
    registerParkingTypes();
}

}  // namespace mh
