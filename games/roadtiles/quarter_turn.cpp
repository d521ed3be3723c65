/*
 * Turns in the tile's own space and reads the angles back; if even one is off the quarter grid,
 * such as 45, the composed rotation stays.
 */
#include "games/roadtiles/quarter_turn.h"

#include <cmath>

namespace mh {

namespace {
bool isQuarter(float degrees) {
    return std::fmod(degrees, 90.0f) == 0.0f;
}
}  // namespace

void turnAboutOwnUp(Transform& t, float degrees) {
    t.rotate(Vec3::up(), degrees, Space::Self);
    const Vec3 e = t.eulerAngles();
    if (isQuarter(e.x) && isQuarter(e.y) && isQuarter(e.z)) t.setEulerAngles(e);
}

float yawOf(const Transform& t) {
    return t.eulerAngles().y;
}

}  // namespace mh
