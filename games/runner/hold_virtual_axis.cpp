#include "games/runner/hold_virtual_axis.h"

#include "engine/input/input.h"
#include "engine/data/registry.h"

namespace mh {

void HoldVirtualAxis::describe(TypeInfo<HoldVirtualAxis>& t) {
    t.field("axisName", &HoldVirtualAxis::axisName);
    t.field("heldValue", &HoldVirtualAxis::heldValue);
    t.field("releasedValue", &HoldVirtualAxis::releasedValue);
}

// A virtual axis outlives the scene: start each load released.
void HoldVirtualAxis::onEnable() {
    Input::setVirtualAxis(axisName, releasedValue);
}

void HoldVirtualAxis::onPhysicsStep() {
    Input::setVirtualAxis(axisName, Input::pointerHeld() ? heldValue : releasedValue);
}

}  // namespace mh
