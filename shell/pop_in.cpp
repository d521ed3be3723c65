/*
 * Grows an object's rect from a fraction of its size to full size when it is enabled or popped
 * again. Waking records the full size, and Pop does nothing without it.
 */
#include "shell/pop_in.h"

#include "engine/core/log.h"
#include "engine/data/registry.h"
#include "engine/tween/tween.h"
#include "engine/ui/ui_rect.h"

namespace mh {

void PopIn::describe(TypeInfo<PopIn>& t) {
    t.field("duration", &PopIn::duration);
    t.field("startScale", &PopIn::startScale);
    t.method("Pop", &PopIn::Pop);
}

void PopIn::onWake() {
    if (const UiRect* rect = getComponent<UiRect>()) {
        size_ = rect->size;
        sized_ = true;
    } else {
        Log::error("PopIn on '" + object().path() + "' needs a UiRect on its object");
    }
}

void PopIn::onEnable() {
    Pop();
}

void PopIn::Pop() {
    UiRect* rect = getComponent<UiRect>();
    if (!sized_ || !rect) return;
    // A tween still running would keep writing the same rect.
    killTweensOf(*this);
    // Uses the recorded size because the rect may be mid-pop: a width of 100 shrunk to 60 would
    // otherwise restart at 36 and settle at 60.
    const Vec2 full = size_;
    rect->size = full * startScale;
    tweenFloat(*this, startScale, 1.0f, duration, [rect, full](float k) { rect->size = full * k; })
        .setEase(Ease::OutBack);
}

void registerPopIn() {
    registerType<PopIn>("PopIn");
}

}  // namespace mh
