/*
 * Defines the first truck puzzle's variant row, with the plate, and describes the shared manager's
 * fields for GameManagerGame1.
 */
#include "games/assembly/game_manager_game1.h"

#include "engine/data/registry.h"
#include "shell/level_store.h"

namespace mh {

const AssemblyVariant GameManagerGame1::kVariant{keys::levelTruckGame1, lastLevelOf(keys::levelTruckGame1), true};

void GameManagerGame1::describe(TypeInfo<GameManagerGame1>& t) {
    describeFields(t);
}

}  // namespace mh
