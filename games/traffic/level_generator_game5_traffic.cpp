/*
 * Takes the stored level number at wake-up and has buildLevelFromTable make that level, keeping
 * the result for level().
 */
#include "games/traffic/level_generator_game5_traffic.h"

#include "engine/data/registry.h"
#include "shell/level_store.h"

namespace mh {

void LevelGeneratorGame5Traffic::describe(TypeInfo<LevelGeneratorGame5Traffic>& t) {
    t.field("_buildPoint", &LevelGeneratorGame5Traffic::_buildPoint);
    t.field("_levelCar", &LevelGeneratorGame5Traffic::_levelCar);
    t.method("BildCar", &LevelGeneratorGame5Traffic::BildCar);
}

void LevelGeneratorGame5Traffic::onWake() {
    BildCar();
}

void LevelGeneratorGame5Traffic::BildCar() {
    // A stored 3 means element 3, the table's fourth entry, because element 0 comes first.
    newlevelCar = buildLevelFromTable(_levelCar, readLevel(keys::Game9TrafficRun), _buildPoint.get());
}

}  // namespace mh
