/*
 * Binds the surface's name and its five multipliers to data keys spelled like the members; a
 * multiplier that the data leaves out keeps its default of 1.
 */
#include "props/car_surface.h"

#include "engine/data/registry.h"

namespace mh {

void CarSurface::describe(TypeInfo<CarSurface>& t) {
    t.field("surfaceName", &CarSurface::surfaceName);
    t.field("steeringMultiplier", &CarSurface::steeringMultiplier);
    t.field("accelerationMultiplier", &CarSurface::accelerationMultiplier);
    t.field("speedMultiplier", &CarSurface::speedMultiplier);
    t.field("forwardFrictionMultiplier", &CarSurface::forwardFrictionMultiplier);
    t.field("lateralFrictionMultiplier", &CarSurface::lateralFrictionMultiplier);
}

}  // namespace mh
