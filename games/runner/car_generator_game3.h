#pragma once
#include <vector>

#include "engine/core/component.h"
#include "engine/data/type_info_fwd.h"
#include "engine/data/scene_data.h"

namespace mh {

// Builds the car chosen on the menu at the level's build point when it
// wakes, so everything that looks for "Player" at start finds it.
class CarGeneratorGame3 final : public Component {
public:
    static void describe(TypeInfo<CarGeneratorGame3>& t);
    SceneObject* car() const { return newlevelCar.get(); }

private:
    void onWake() override;
    void BildCar();  // plain spelling: BuildCar

    Ref<SceneObject> _buildPoint;
    Ref<SceneObject> newlevelCar;
    std::vector<Template> _levelCar;
};

}  // namespace mh
