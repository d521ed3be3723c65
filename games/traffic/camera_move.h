#pragma once
// Keeps the camera at a fixed offset from the player's car; the camera's
// rotation is never changed.
#include "engine/core/component.h"

namespace mh {

template <class T>
class TypeInfo;

class CameraMove final : public Component {
public:
    static void describe(TypeInfo<CameraMove>& t);

private:
    void onStart() override;
    void onPhysicsStep() override;

    Ref<SceneObject> carPlayer;
    Vec3 offset;
};

}  // namespace mh
