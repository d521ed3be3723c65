/*
 * Spawns the level's car on wake: the stored CurrentTruck number picks a template from the list,
 * which is instantiated unrotated at the build point.
 */
#include "games/runner/car_generator_game3.h"

#include <string>

#include "engine/core/log.h"
#include "shell/level_store.h"
#include "engine/data/registry.h"

namespace mh {

void CarGeneratorGame3::describe(TypeInfo<CarGeneratorGame3>& t) {
    t.field("_buildPoint", &CarGeneratorGame3::_buildPoint);
    t.field("_levelCar", &CarGeneratorGame3::_levelCar);
}

void CarGeneratorGame3::onWake() {
    BildCar();
}

void CarGeneratorGame3::BildCar() {
    const int i = readKey(keys::CurrentTruck);
    // Tested before the number is used as an index: with three cars only 0 to 2 pass. An empty
    // slot also ends here, and car() stays null.
    if (i < 0 || i >= static_cast<int>(_levelCar.size()) || !_levelCar[static_cast<std::size_t>(i)] || !_buildPoint) {
        Log::debug("CarGeneratorGame3: no car " + std::to_string(i));
        return;
    }
    newlevelCar = instantiate(_levelCar[static_cast<std::size_t>(i)], _buildPoint->transform().position(),
                              Quat::identity(), _buildPoint.get());
}

}  // namespace mh
