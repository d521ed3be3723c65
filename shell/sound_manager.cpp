/*
 * Plays short sound effects by kind through one audio source, using a clip field for each kind.
 * The static handle is the shared state: onWake claims it, and the static play looks it up, so
 * callers need no reference of their own. A request then passes to PlayFx, which gets the clip
 * from clipFor and drops the request when something is unset. The live service also applies the
 * stored mute on waking.
 */
#include "shell/sound_manager.h"

#include "engine/core/engine.h"
#include "engine/data/registry.h"
#include "engine/input/input.h"
#include "shell/mute_button.h"

namespace mh {

void SoundManager::describe(TypeInfo<SoundManager>& t) {
    t.field("fxSource", &SoundManager::fxSource);
    t.field("buttonPress", &SoundManager::buttonPress);
    t.field("gameOverFx", &SoundManager::gameOverFx);
    t.field("gameWinFx", &SoundManager::gameWinFx);
    t.field("placePart", &SoundManager::placePart);
    t.field("motorFx", &SoundManager::motorFx);
    t.field("signalFx", &SoundManager::signalFx);
    t.field("coinFx", &SoundManager::coinFx);
    t.field("boxFx", &SoundManager::boxFx);
    t.field("oilFx", &SoundManager::oilFx);
    t.field("carbreakFx", &SoundManager::carbreakFx);
    t.field("truckcrashFX", &SoundManager::truckcrashFX);
    t.field("cubefinishFX", &SoundManager::cubefinishFX);
    t.field("cubecolorFX", &SoundManager::cubecolorFX);
    t.field("bombacubeFX", &SoundManager::bombacubeFX);
    // Bound under the name PlayFx but taking an int; the cast value gets its range check in
    // clipFor.
    t.method("PlayFx", &SoundManager::playFxNumber);
}

void SoundManager::onWake() {
    // A second service in the scene bows out with its whole object.
    if (instance && instance.get() != this) {
        destroy(&object());
        return;
    }
    // A handle to a service from a scene that is gone reads empty, so the next scene's service
    // gets past the test above.
    instance = this;
    applyStoredMute();
}

void SoundManager::onFrame() {
    // Only the live service: a second one on its way out must not toggle back.
    if (instance.get() == this && Input::keyDown("M")) toggleSoundMuted();
}

const ClipRef* SoundManager::clipFor(FxTypes fxType) const {
    // The enum's value is the index, so this order must match FxTypes.
    const ClipRef* clips[kFxTypeCount] = {&buttonPress,  &gameOverFx,   &gameWinFx,   &placePart,  &motorFx,
                                          &signalFx,     &coinFx,       &boxFx,       &oilFx,      &carbreakFx,
                                          &truckcrashFX, &cubefinishFX, &cubecolorFX, &bombacubeFX};
    const int i = static_cast<int>(fxType);
    return i >= 0 && i < kFxTypeCount ? clips[i] : nullptr;
}

void SoundManager::PlayFx(FxTypes fxType) {
    const ClipRef* clip = clipFor(fxType);
    // Covers a kind out of range, a clip left unset and a missing source.
    if (!clip || !*clip || !fxSource) return;
    fxSource->playOneShot(*clip, 1);
}

void SoundManager::play(FxTypes fxType) {
    if (SoundManager* s = instance.get()) s->PlayFx(fxType);
}

void SoundButton::describe(TypeInfo<SoundButton>& t) {
    t.method("MotorPlay", &SoundButton::MotorPlay);
    t.method("SignalPlay", &SoundButton::SignalPlay);
}

}  // namespace mh
