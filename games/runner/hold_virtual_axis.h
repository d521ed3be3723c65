#pragma once
#include <string>

#include "engine/core/component.h"
#include "engine/data/type_info_fwd.h"

namespace mh {

// Holding the screen feeds a virtual axis (the runner's "Vertical"), so a
// Mobile CarUserControl drives with the same hold as the rider. It feeds in
// its physics step; place it before the car in the scene so the car reads
// this step's value.
class HoldVirtualAxis final : public Component {
public:
    static void describe(TypeInfo<HoldVirtualAxis>& t);
    std::string axisName = "Vertical";
    float heldValue = 1;
    float releasedValue = 0;

private:
    void onEnable() override;
    void onPhysicsStep() override;
};

}  // namespace mh
