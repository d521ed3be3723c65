/*
 * Draws one template from a table filled by scene data, spawns it unrotated and keeps the
 * reference that obstacle() hands out.
 */
#include "games/runner/obstacle_rendering.h"

#include "engine/core/random.h"
#include "engine/data/registry.h"

namespace mh {

void ObstacleRendering::describe(TypeInfo<ObstacleRendering>& t) {
    t.field("_obstacle", &ObstacleRendering::_obstacle);
}

void ObstacleRendering::onStart() {
    // An empty table spawns nothing and leaves that reference null.
    if (_obstacle.empty()) return;
    const int k = Random::range(0, static_cast<int>(_obstacle.size()));
    _obstacleObject =
        instantiate(_obstacle[static_cast<std::size_t>(k)], transform().position() + Vec3{0, 5, 0}, Quat::identity());
}

}  // namespace mh
