/*
 * Finds the element's rectangle at the start and shifts it each frame; without one, nothing
 * happens.
 */
#include "games/clearbox/scroll_down_btn.h"

#include <string>

#include "engine/core/log.h"
#include "engine/core/number_text.h"
#include "engine/data/registry.h"

namespace mh {

void ScrollDownBtn::describe(TypeInfo<ScrollDownBtn>&) {}

void ScrollDownBtn::onStart() {
    rec = getComponent<UiRect>();
    if (!rec) return;
    Log::debug(shortestText(rec->lowerLeft().y));
}

void ScrollDownBtn::onFrame() {
    if (!rec) return;
    const Vec2 corner = rec->lowerLeft();
    if (static_cast<double>(corner.y) == kRestY) return;
    // From (0, 10) the corner goes to (10, 30), then to (40, 50).
    rec->setLowerLeft({corner.x + corner.y, corner.y + speed});
}

}  // namespace mh
