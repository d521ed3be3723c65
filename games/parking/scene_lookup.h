#pragma once
// Finding the surface and the orbit camera while the scene is still waking:
// every object of a loaded scene exists before the first wake-up step, but
// its components are enabled only after all of them, so a look-up by
// enabled component would miss the ones later in scene order.
#include "engine/core/component.h"
#include "engine/core/scene.h"

namespace mh {

template <class T>
T* firstInScene(const Scene& scene) {
    T* found = nullptr;
    scene.forEachObject([&found](SceneObject& o) {
        if (!found && o.activeInHierarchy()) found = o.getComponent<T>();
    });
    return found;
}

}  // namespace mh
