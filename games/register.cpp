#include "games/register.h"

#include "games/assembly/assembly.h"
#include "games/runner/runner.h"
#include "games/traffic/traffic.h"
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
    registerTrafficTypes();
}

}  // namespace mh
