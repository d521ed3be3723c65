/*
 * Hands its own object to the engine's delayed destroy once, at start; no countdown is kept here.
 */
#include "games/shooter/done_destroy_by_time.h"

#include "engine/core/engine.h"
#include "engine/data/registry.h"

namespace mh {

void Done_DestroyByTime::describe(TypeInfo<Done_DestroyByTime>& t) {
    t.field("lifetime", &Done_DestroyByTime::lifetime);
}

void Done_DestroyByTime::onStart() {
    destroy(&object(), lifetime);
}

}  // namespace mh
