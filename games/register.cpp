#include "games/register.h"

#include "games/assembly/assembly.h"
#include "games/parking/parking.h"
#include "games/roadtiles/roadtiles.h"
#include "games/runner/runner.h"
#include "shell/shell.h"

// Each game folder adds one line here as it lands.
namespace mh {

void registerGameTypes() {
    static bool done = false;
    if (done) return;
    done = true;
    registerShellTypes();
    registerAssemblyTypes();
    registerRunnerTypes();
    registerRoadTilesTypes();
    registerParkingTypes();
}

}  // namespace mh
