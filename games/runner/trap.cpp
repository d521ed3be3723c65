#include "games/runner/trap.h"

namespace mh {

void Trap::describe(TypeInfo<Trap>&) {}

}  // namespace mh
