/*
 * Destroys each object whose collider leaves the trigger, without a tag check, so whatever must
 * survive has to stay inside.
 */
#include "games/shooter/done_destroy_by_boundary.h"

#include "engine/core/engine.h"
#include "engine/data/registry.h"
#include "engine/physics/physics.h"

namespace mh {

void Done_DestroyByBoundary::describe(TypeInfo<Done_DestroyByBoundary>&) {}

void Done_DestroyByBoundary::onTriggerExit(Collider& other) {
    destroy(&other.object());
}

}  // namespace mh
