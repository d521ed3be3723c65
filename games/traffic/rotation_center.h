#pragma once
// Circles its object about the vertical line through a target, 50 degrees a
// second, whether or not the run is on.
#include "engine/core/component.h"

namespace mh {

template <class T>
class TypeInfo;

class RotationCenter final : public Component {
public:
    static void describe(TypeInfo<RotationCenter>& t);

    static constexpr float kDegreesPerSecond = 50;

    Ref<SceneObject> target;

private:
    void onFrame() override;
};

}  // namespace mh
