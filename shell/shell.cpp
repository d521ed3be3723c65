#include "shell/shell.h"

namespace mh {

// The hub, menus and level flow register their components here as they land.
void registerShellTypes() {}

}  // namespace mh
