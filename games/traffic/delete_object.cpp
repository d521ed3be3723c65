/*
 * Asks the engine at start to destroy this object after timeDelete; nothing is counted here.
 */
#include "games/traffic/delete_object.h"

#include "engine/core/engine.h"
#include "engine/data/registry.h"

namespace mh {

void DeleteObject::describe(TypeInfo<DeleteObject>& t) {
    t.field("timeDelete", &DeleteObject::timeDelete);
}

void DeleteObject::onStart() {
    destroy(&object(), timeDelete);
}

}  // namespace mh
