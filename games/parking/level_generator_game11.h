#pragma once
// Builds the parking level when its object wakes: element [counter] of the
// template table at the build point. It reads the counter before the level
// manager applies the first-start rule, so the very first entry builds
// element 0.
#include <vector>

#include "engine/core/component.h"
#include "engine/data/scene_data.h"

namespace mh {

template <class C>
class TypeInfo;

class LevelGeneratorGame11DrawDrive final : public Component {
public:
    static void describe(TypeInfo<LevelGeneratorGame11DrawDrive>& t);

    const std::vector<Template>& levelTable() const { return _levelCar; }
    SceneObject* levelObject() const { return newlevelCar.get(); }

private:
    void onWake() override;

    Ref<SceneObject> _buildPoint;
    Ref<SceneObject> newlevelCar;
    std::vector<Template> _levelCar;
};

}  // namespace mh
