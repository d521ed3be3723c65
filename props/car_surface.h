#pragma once
// The small-car kit's surface marker: the surface's name and its
// multipliers, carried by scenery for that kit. No code of the game reads
// or writes them; they are kept so the data loads and shows in the dump.
#include <string>

#include "engine/core/component.h"
#include "engine/data/type_info_fwd.h"

namespace mh {

class CarSurface final : public Component {
public:
    static void describe(TypeInfo<CarSurface>& t);

    std::string surfaceName;
    float steeringMultiplier = 1;
    float accelerationMultiplier = 1;
    float speedMultiplier = 1;
    float forwardFrictionMultiplier = 1;
    float lateralFrictionMultiplier = 1;
};

}  // namespace mh
