#pragma once
// Drops one randomly chosen obstacle 5 units above itself when it starts;
// the obstacle has no parent, so it is free of the tile's scale.
#include <vector>

#include "engine/core/component.h"
#include "engine/data/type_info_fwd.h"
#include "engine/data/scene_data.h"

namespace mh {

class ObstacleRendering final : public Component {
public:
    static void describe(TypeInfo<ObstacleRendering>& t);
    SceneObject* obstacle() const { return _obstacleObject.get(); }

private:
    void onStart() override;
    std::vector<Template> _obstacle;
    Ref<SceneObject> _obstacleObject;
};

}  // namespace mh
