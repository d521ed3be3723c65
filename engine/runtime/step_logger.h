#pragma once
// A component that writes each lifecycle step it receives to the debug log,
// as "<object>: <step>". For trying the engine out and for checking the
// order of steps from a scene file (`minihaul run --dump -`).
#include "engine/core/component.h"
#include "engine/data/registry.h"

namespace mh {

class StepLogger final : public Component {
public:
    static void describe(TypeInfo<StepLogger>& t);

private:
    void onWake() override { log("wake"); }
    void onEnable() override { log("enable"); }
    void onDisable() override { log("disable"); }
    void onStart() override { log("start"); }
    void onFrame() override;
    void onLateFrame() override;
    void onPhysicsStep() override;
    void onDestroy() override { log("destroy"); }
    void Ping() { log("ping"); }
    void Say(const std::string& text) { log(text); }
    void log(std::string_view step) const;

    bool frames = true;        // log every frame step
    bool physicsSteps = true;  // log every physics step
    bool lateFrames = false;
};

}  // namespace mh
