#pragma once
// The one reset of what outlives a harness: every registered game's
// process-wide events and flags (games/registry.h), the input queue and the
// log. Every game fixture calls it before and after a test, so no test hears
// another's subscribers; a game added to the registry is reset with the rest.
#include "engine/core/log.h"
#include "engine/input/input.h"
#include "games/registry.h"

namespace mh::test {

inline void resetGameState() {
    GameRegistry::get().resetForTests();
    Input::reset();
    Log::clear();
}

}  // namespace mh::test
