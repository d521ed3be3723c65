#include "engine/runtime/harness.h"

// Each engine module that has component types or a system adds one line here.
namespace mh {

void registerEngineTypes() {
    static bool done = false;
    if (done) return;
    done = true;
}

void installEngineSystems(Engine& engine) { (void)engine; }

}  // namespace mh
