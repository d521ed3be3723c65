/*
 * Builds the level object on wake, using the stored level counter as index into the template
 * table, before the level manager's onStart looks for trucks.
 */
#include "games/parking/level_generator_game11.h"

#include "engine/data/registry.h"
#include "shell/level_store.h"

namespace mh {

void LevelGeneratorGame11DrawDrive::describe(TypeInfo<LevelGeneratorGame11DrawDrive>& t) {
    t.field("_buildPoint", &LevelGeneratorGame11DrawDrive::_buildPoint);
    t.field("_levelCar", &LevelGeneratorGame11DrawDrive::_levelCar);
}

void LevelGeneratorGame11DrawDrive::onWake() {
    newlevelCar = buildLevelFromTable(_levelCar, readLevel(keys::Game11DrawDrive), _buildPoint.get());
}

}  // namespace mh
