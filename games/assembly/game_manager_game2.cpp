/*
 * Defines the second truck puzzle's variant row; with hasPlate false, describeFields leaves
 * plitaFon out for GameManagerGame2.
 */
#include "games/assembly/game_manager_game2.h"

#include "engine/data/registry.h"
#include "shell/level_store.h"

namespace mh {

const AssemblyVariant GameManagerGame2::kVariant{keys::levelTruckGame2, lastLevelOf(keys::levelTruckGame2), false};

void GameManagerGame2::describe(TypeInfo<GameManagerGame2>& t) {
    describeFields(t);
}

}  // namespace mh
