/*
 * Swaps a UiRect's placement between two sets of fields as the screen changes between wide and
 * tall. The rect's own values are saved once on waking, and later frames write only when the
 * orientation flips.
 */
#include "engine/ui/landscape_rect.h"

#include "engine/core/log.h"
#include "engine/data/registry.h"
#include "engine/input/input.h"
#include "engine/ui/ui_rect.h"

namespace mh {

void LandscapeRect::describe(TypeInfo<LandscapeRect>& t) {
    t.field("anchorMin", &LandscapeRect::anchorMin);
    t.field("anchorMax", &LandscapeRect::anchorMax);
    t.field("pivot", &LandscapeRect::pivot);
    t.field("position", &LandscapeRect::position);
    t.field("size", &LandscapeRect::size);
}

void LandscapeRect::onWake() {
    const UiRect* r = object().getComponent<UiRect>();
    if (!r) {
        Log::error("LandscapeRect on '" + object().path() + "': the object has no UiRect to place");
        return;
    }
    // Must be saved before apply(), which may overwrite these same fields at once on a landscape
    // screen.
    portrait_ = {r->anchorMin, r->anchorMax, r->pivot, r->position, r->size};
    apply();
}

// Every frame: the screen's side is compared first, so a phone held still
// costs no component lookup.
void LandscapeRect::apply() {
    const Vec2 screen = Input::screenSize();
    // A square screen counts as portrait.
    const bool landscape = screen.x > screen.y;
    if (landscape == landscape_) return;
    UiRect* r = object().getComponent<UiRect>();
    if (!r) return;
    // Set only once a rect is found, so a missing one is looked up again next frame.
    landscape_ = landscape;
    const Fields f = landscape ? Fields{anchorMin, anchorMax, pivot, position, size} : portrait_;
    r->anchorMin = f.anchorMin;
    r->anchorMax = f.anchorMax;
    r->pivot = f.pivot;
    r->position = f.position;
    r->size = f.size;
}

}  // namespace mh
