/*
 * Decides at start whether a hint is still needed, from two stored counters, and then shows or
 * hides its label. While the hint is up, onFrame watches for a press or the end of its time. Both
 * lead to HideHint, which is also registered by name.
 */
#include "shell/first_play_hint.h"

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/data/registry.h"
#include "engine/input/input.h"
#include "shell/level_store.h"

namespace mh {

void FirstPlayHint::describe(TypeInfo<FirstPlayHint>& t) {
    t.field("storedKey", &FirstPlayHint::storedKey);
    t.field("levelKey", &FirstPlayHint::levelKey);
    t.field("text", &FirstPlayHint::text);
    t.field("label", &FirstPlayHint::label);
    t.field("seconds", &FirstPlayHint::seconds);
    t.method("HideHint", &FirstPlayHint::HideHint);
}

void FirstPlayHint::onStart() {
    // Without a key or a label the hint could neither be remembered nor
    // shown; say so rather than show it on every play.
    if (storedKey.empty() || !label) {
        Log::error("FirstPlayHint on '" + object().path() + "' needs a storedKey and a label");
        return;
    }
    const bool seen = readKey(storedKey) != 0;
    // A counter of 2 or more hides the hint even if it was never shown; storedKey is then left
    // unwritten.
    const bool pastFirstLevel = !levelKey.empty() && readKey(levelKey) > 1;
    if (seen || pastFirstLevel) {
        label->object().setActive(false);
        return;
    }
    // Stored before the label appears, so leaving the scene early still counts as seen.
    storeKey(storedKey, 1);
    label->setText(text);
    label->object().setActive(true);
    showing_ = true;
    shownAt_ = Time::timeSinceSceneLoad();
}

void FirstPlayHint::onFrame() {
    if (!showing_) return;
    if (Input::pointerPressed() || Time::timeSinceSceneLoad() - shownAt_ >= seconds) HideHint();
}

void FirstPlayHint::HideHint() {
    // Cleared even when the label is gone, so onFrame stops checking.
    showing_ = false;
    if (label) label->object().setActive(false);
}

void registerFirstPlayHint() {
    registerType<FirstPlayHint>("FirstPlayHint");
}

}  // namespace mh
