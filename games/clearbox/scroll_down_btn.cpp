#include "games/clearbox/scroll_down_btn.h"

#include <charconv>
#include <string>

#include "engine/core/log.h"
#include "engine/data/registry.h"

namespace mh {

void ScrollDownBtn::describe(TypeInfo<ScrollDownBtn>&) {}

void ScrollDownBtn::onStart() {
    rec = getComponent<UiRect>();
    if (!rec) return;
    char text[32];
    const auto end = std::to_chars(text, text + sizeof text, rec->lowerLeft().y).ptr;
    Log::debug(std::string(text, end));
}

void ScrollDownBtn::onFrame() {
    if (!rec) return;
    const Vec2 corner = rec->lowerLeft();
    if (static_cast<double>(corner.y) == kRestY) return;
    rec->setLowerLeft({corner.x + corner.y, corner.y + speed});
}

}  // namespace mh
