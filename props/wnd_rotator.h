#pragma once
// Scenery that turns by a fixed angle every physics step (not per second),
// about its own axes: windmills, fans, signs.
#include "engine/core/component.h"
#include "engine/data/type_info_fwd.h"
#include "engine/math/math.h"

namespace mh {

class WNDRotator final : public Component {
public:
    static void describe(TypeInfo<WNDRotator>& t);

    Vec3 rotationSpeed;  // Euler degrees per physics step

private:
    void onPhysicsStep() override;
};

}  // namespace mh
