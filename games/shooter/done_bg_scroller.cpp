#include "games/shooter/done_bg_scroller.h"

#include <algorithm>
#include <cmath>

#include "engine/core/time.h"
#include "engine/data/registry.h"

namespace mh {

void Done_BGScroller::describe(TypeInfo<Done_BGScroller>& t) {
    t.field("scrollSpeed", &Done_BGScroller::scrollSpeed);
    t.field("tileSizeZ", &Done_BGScroller::tileSizeZ);
}

float Done_BGScroller::scrollOffset(double t, float tileSizeZ) {
    // No tile length has no repeat: stay put rather than turn the position
    // into NaN (the content check reports such a tile).
    if (!(tileSizeZ > 0)) return 0;
    const double tile = tileSizeZ;
    const double offset = t - tile * std::floor(t / tile);
    return static_cast<float>(std::clamp(offset, 0.0, tile));
}

void Done_BGScroller::onStart() {
    startPosition = transform().position();
}

void Done_BGScroller::onFrame() {
    // The game clock in double: a float would stutter after hours of play.
    const double t = Time::timePrecise() * scrollSpeed;
    transform().setPosition(startPosition + Vec3{0, 0, scrollOffset(t, tileSizeZ)});
}

}  // namespace mh
