/*
 * Fills the type registry through each module's own function and gives an engine its systems.
 * Types are registered once per process, while systems are created anew on each call, so engines
 * share the former but not the latter.
 */
#include "engine/ads/ads.h"
#include "engine/audio/audio.h"
#include "engine/fx/fx.h"
#include "engine/model/model.h"
#include "engine/physics/physics.h"
#include "engine/runtime/harness.h"
#include "engine/runtime/run_settings.h"
#include "engine/runtime/step_logger.h"
#include "engine/tween/tween.h"
#include "engine/ui/ui.h"

// Each engine module that has component types or a system adds one line here.
namespace mh {

void registerEngineTypes() {
    static bool done = false;
    if (done) return;
    done = true;
    registerType<StepLogger>("StepLogger");
    registerAudioTypes();
    registerAdsTypes();
    registerFxTypes();
    registerModelTypes();
    registerUiTypes();
    registerTweenTypes();
    registerPhysicsTypes();
}

void installEngineSystems(Engine& engine) {
    engine.addSystem(std::make_unique<AudioSystem>());
    // The lambda reads the run settings when it is called, not here, so changes made between
    // installation and that call still count.
    engine.addSystem(std::make_unique<AdsSystem>([] {
        const RunSettings& run = RunSettings::get();
        return AdSettings{run.adDelay, run.adFail};
    }));
    engine.addSystem(std::make_unique<UiSystem>());
    engine.addSystem(std::make_unique<TweenSystem>());
    engine.addSystem(createPhysicsSystem());
}

}  // namespace mh
