#pragma once
// The spawner on a ship lane: from the run's start it sends out a randomly
// chosen ship every few seconds, until the run ends either way.
#include <vector>

#include "engine/core/component.h"
#include "engine/data/scene_data.h"

namespace mh {

template <class T>
class TypeInfo;

class ShipWaypointsRender final : public Component {
public:
    static void describe(TypeInfo<ShipWaypointsRender>& t);

    const SceneObject* lastShip() const { return _obstacleObject.get(); }
    float firstShipAfter() const { return _timeStart; }
    float interval() const { return _timeRendering; }

private:
    void onEnable() override;
    void onDisable() override;

    void StartRendering();
    void StopRendering();
    void RenderingObstacle();

    std::vector<Template> _obstacle;
    float _timeStart = 0;
    float _timeRendering = 1;
    Ref<SceneObject> _obstacleObject;
};

}  // namespace mh
