#include "engine/fx/fx.h"
#include "engine/runtime/harness.h"
#include "engine/runtime/step_logger.h"

// Each engine module that has component types or a system adds one line here.
namespace mh {

void registerEngineTypes() {
    static bool done = false;
    if (done) return;
    done = true;
    registerType<StepLogger>("StepLogger");
    registerFxTypes();
}

void installEngineSystems(Engine& engine) { (void)engine; }

}  // namespace mh
