#pragma once
// The seam between pointer picking (physics) and the UI: a UI element under
// the pointer takes the press before any collider does. The UI module sets
// the hook; with no UI, nothing blocks.
#include <functional>

#include "engine/math/math.h"

namespace mh {

struct PointerHooks {
    // True when a UI element that receives pointer input is under this screen point.
    static std::function<bool(Vec2 screenPoint)>& uiTakesPointer() {
        static std::function<bool(Vec2)> hook;
        return hook;
    }
};

}  // namespace mh
