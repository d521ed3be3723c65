#pragma once
// Turns one object about one of its local axes while the screen is held,
// towards one limit, and stops at it.
#include "engine/core/component.h"
#include "engine/math/math.h"

namespace mh {

template <class C>
class TypeInfo;

class WheelRotate final : public Component {
public:
    enum class RotAxis { XAxis = 0, YAxis = 1, ZAxis = 2 };

    static void describe(TypeInfo<WheelRotate>& t);

    float speed = 0;  // degrees per second; negative turns the other way
    float minValue = 0;
    float maxValue = 0;
    Ref<SceneObject> target;
    RotAxis myRotAxis = RotAxis::XAxis;

protected:
    void onStart() override;
    void onFrame() override;

private:
    Vec3 myRotation;
};

}  // namespace mh
