#pragma once
#include "engine/core/component.h"
#include "engine/data/type_info_fwd.h"

namespace mh {

// Sticks to the player at a fixed offset each physics step.
class CameraFollow final : public Component {
public:
    static void describe(TypeInfo<CameraFollow>& t);
    // Follow another car from now on (free drive's car switch).
    void follow(SceneObject* car) { CarPlayer = car; }
    void CameraMoveRoteit();  // plain spelling: CameraMoveRotate

private:
    void onStart() override;
    void onPhysicsStep() override;
    Ref<SceneObject> CarPlayer;
    Vec3 cameraOffset;
};

}  // namespace mh
