#pragma once
// Builds the traffic run's level in its wake-up step: element [counter] of
// the level template table at the build point. The counter is read before
// the manager's start step applies the first-start rule, so the very first
// entry builds element 0.
#include <vector>

#include "engine/core/component.h"
#include "engine/data/scene_data.h"

namespace mh {

template <class T>
class TypeInfo;

class LevelGeneratorGame5Traffic final : public Component {
public:
    static void describe(TypeInfo<LevelGeneratorGame5Traffic>& t);

    static constexpr int kLastLevel = 20;
    static constexpr int kTableLength = kLastLevel + 1;  // element 0 and levels 1-20

    const SceneObject* level() const { return newlevelCar.get(); }

private:
    void onWake() override;
    void BildCar();  // plain spelling: BuildCar

    Ref<SceneObject> _buildPoint;
    Ref<SceneObject> newlevelCar;
    std::vector<Template> _levelCar;
};

}  // namespace mh
