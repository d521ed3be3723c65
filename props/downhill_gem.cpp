#include "props/downhill_gem.h"

#include "engine/core/engine.h"
#include "engine/data/registry.h"
#include "engine/fx/particle_effect.h"

namespace mh {

void DownhillGem::describe(TypeInfo<DownhillGem>& t) {
    t.field("effect", &DownhillGem::effect);
    t.field("effPrefab", &DownhillGem::effPrefab);
}

void DownhillGem::onTriggerEnter(Collider&) {
    // Two colliders entering in one step must not leave two effects.
    if (!effPrefab || object().destroyRequested()) return;
    SceneObject* fx = instantiate(effPrefab, transform().position(), Quat::identity());
    if (ParticleEffect* burst = fx ? fx->getComponentInChildren<ParticleEffect>() : nullptr) burst->play();
    destroy(&object());
}

}  // namespace mh
