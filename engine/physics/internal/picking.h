#pragma once
// Private to engine/physics: pointer presses, drags and releases on the
// collider under the pointer (docs/physics.md, "Picking").
#include "engine/core/handle.h"
#include "engine/core/object.h"
#include "engine/math/math.h"

namespace mh {

class PointerPicking {
public:
    void afterInput();
    // The object a press at this screen point would reach; null when none.
    static SceneObject* pick(Vec2 screenPoint);

private:
    enum class Step { Down, Drag, Up };
    static void send(SceneObject& object, Step step);
    Ref<SceneObject> pressed_;
};

}  // namespace mh
