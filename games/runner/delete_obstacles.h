#pragma once
#include "engine/core/component.h"
#include "engine/data/type_info_fwd.h"
#include "engine/data/scene_data.h"
#include "engine/physics/physics.h"

namespace mh {

// Hit by the car: leaves its effect and goes.
class DeleteObstacles final : public Component {
public:
    static void describe(TypeInfo<DeleteObstacles>& t);

private:
    void onContactBegin(const Contact& contact) override;
    Ref<SceneObject> pufEffect;  // plain spelling: puffEffect
    Template _victoriEffect;     // plain spelling: _victoryEffect
};

}  // namespace mh
