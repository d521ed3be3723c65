/*
 * Describes a marker without fields: being attached is all that counts.
 */
#include "games/runner/trap.h"
#include "engine/data/registry.h"

namespace mh {

void Trap::describe(TypeInfo<Trap>&) {}

}  // namespace mh
