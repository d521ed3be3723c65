/*
 * Binds the waypoint size to scene data, declared as not negative.
 */
#include "games/clearbox/draw_point.h"

#include "engine/data/registry.h"

namespace mh {

void DrawPoint::describe(TypeInfo<DrawPoint>& t) {
    t.field("waypointSize", &DrawPoint::waypointSize, Sign::NotNegative);
}

}  // namespace mh
