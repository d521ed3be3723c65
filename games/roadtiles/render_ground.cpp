/*
 * At start one random entry of the list is switched on and the others off; null entries are
 * skipped but keep their index.
 */
#include "games/roadtiles/render_ground.h"

#include "engine/core/random.h"
#include "engine/data/registry.h"

namespace mh {

void RenderGround::describe(TypeInfo<RenderGround>& t) {
    t.field("_trackModel", &RenderGround::_trackModel);
}

void RenderGround::onStart() {
    if (_trackModel.empty()) return;
    // The upper bound is exclusive: three variants draw 0, 1 or 2.
    showOneVariant(_trackModel, Random::range(0, static_cast<int>(_trackModel.size())));
}

void showOneVariant(const std::vector<Ref<SceneObject>>& variants, int chosen) {
    for (std::size_t i = 0; i < variants.size(); ++i)
        if (variants[i]) variants[i]->setActive(static_cast<int>(i) == chosen);
}

}  // namespace mh
