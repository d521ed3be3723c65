#pragma once
#include "engine/core/component.h"
#include "engine/data/type_info_fwd.h"

namespace mh {

// Eases towards the player each physics step; never turns.
class CameraControlGame3 final : public Component {
public:
    static void describe(TypeInfo<CameraControlGame3>& t);
    // Follow another car from now on (free drive's car switch).
    void follow(SceneObject* car) { loaderPlayer = car; }

private:
    void onStart() override;
    void onPhysicsStep() override;
    Ref<SceneObject> loaderPlayer;
    Vec3 offset;
    float camPositionSpeed = 8;
    Vec3 loaderPlayerPosition;
};

}  // namespace mh
