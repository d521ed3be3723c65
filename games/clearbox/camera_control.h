#pragma once
// The box-clearing camera: it follows the loader up and down at a fixed
// sideways position and raises PlayerMoveX, for good, once the loader has
// left its sideways band x in [-2.7, 1.6].
#include <optional>

#include "engine/core/component.h"
#include "engine/math/math.h"

namespace mh {

template <class C>
class TypeInfo;

class CameraControl final : public Component {
public:
    static void describe(TypeInfo<CameraControl>& t);

    static constexpr float kBandMinX = -2.7f;
    static constexpr float kBandMaxX = 1.6f;
    static bool insideBand(float x) { return x >= kBandMinX && x <= kBandMaxX; }

    // The offset that replaces the scene's for a value 1-20 of "levelGame4".
    static std::optional<Vec3> levelOffset(int level, Vec3 sceneOffset);

    static inline bool PlayerMoveX = false;

    Vec3 currentOffset() const { return offset; }

private:
    void onWake() override;
    void onPhysicsStep() override;

    Ref<SceneObject> loaderPlayer;
    Vec3 loaderPlayerPosition;
    Vec3 offset;
    float camPositionSpeed = 5;
};

}  // namespace mh
