#pragma once
#include "engine/core/component.h"
#include "engine/data/type_info_fwd.h"

namespace mh {

// Turns about its own axes by speedRotation × 100 degrees a second.
class RotatorObject final : public Component {
public:
    static void describe(TypeInfo<RotatorObject>& t);
    Vec3 speedRotation;

private:
    void onFrame() override;
};

}  // namespace mh
