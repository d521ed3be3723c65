/*
 * On contact with an object tagged Player, spawns the effect, if one is set, at its own position
 * and then destroys its object; other contacts are ignored.
 */
#include "games/runner/delete_obstacles.h"

#include "engine/core/engine.h"
#include "engine/data/registry.h"

namespace mh {

void DeleteObstacles::describe(TypeInfo<DeleteObstacles>& t) {
    t.field("_victoriEffect", &DeleteObstacles::_victoriEffect);
}

void DeleteObstacles::onContactBegin(const Contact& contact) {
    if (!contact.object || !contact.object->compareTag("Player")) return;
    if (_victoriEffect) pufEffect = instantiate(_victoriEffect, transform().position(), Quat::identity());
    destroy(&object());
}

}  // namespace mh
