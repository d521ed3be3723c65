/*
 * Counts hits towards a goal and shows the count on an optional label, at the start and after each
 * counted hit. The hit that reaches the goal stores the key before raising the event, so
 * subscribers find the win already stored.
 */
#include "tests/modules/tiny/tiny_target.h"

#include <string>

#include "engine/data/registry.h"
#include "engine/ui/text_label.h"
#include "shell/level_store.h"

namespace mh {

void TinyTarget::describe(TypeInfo<TinyTarget>& t) {
    t.field("hitsToWin", &TinyTarget::hitsToWin);
    t.field("countText", &TinyTarget::countText);
    t.method("Hit", &TinyTarget::Hit);
}

void TinyTarget::onStart() {
    show();
}

void TinyTarget::Hit() {
    // Hits after the win are ignored, so the event is not raised again.
    if (hits_ >= hitsToWin) return;
    ++hits_;
    show();
    if (hits_ < hitsToWin) return;
    storeKey("TinyGameWon", 1);
    OnWin.raise();
}

void TinyTarget::show() {
    if (!countText) return;
    countText->setText(hits_ >= hitsToWin ? std::string("Won!")
                                          : std::to_string(hits_) + " of " + std::to_string(hitsToWin));
}

}  // namespace mh
