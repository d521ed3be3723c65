/*
 * Toggles a stored mute flag, passes it to the audio system and shows it on a button's label. The
 * stored key is the single source: applying it, the returned value and the label each read it
 * again.
 */
#include "shell/mute_button.h"

#include "engine/audio/audio.h"
#include "engine/data/registry.h"
#include "shell/level_store.h"
#include "shell/sound_manager.h"

namespace mh {

bool toggleSoundMuted() {
    storeKey(keys::soundMuted, readKey(keys::soundMuted) != 0 ? 0 : 1);
    applyStoredMute();
    return readKey(keys::soundMuted) != 0;
}

void applyStoredMute() {
    // With no current audio system the key stays stored and takes effect at a later call.
    if (AudioSystem* audio = AudioSystem::current()) audio->setMuted(readKey(keys::soundMuted) != 0);
}

void MuteButton::describe(TypeInfo<MuteButton>& t) {
    t.field("label", &MuteButton::label);
    t.field("onText", &MuteButton::onText);
    t.field("offText", &MuteButton::offText);
    t.method("ToggleMute", &MuteButton::ToggleMute);
}

void MuteButton::ToggleMute() {
    toggleSoundMuted();
    SoundManager::play(FxTypes::BUTTONPRESS);
    showState();
}

void MuteButton::showState() {
    if (label) label->setText(readKey(keys::soundMuted) != 0 ? offText : onText);
}

void registerMuteButton() {
    registerType<MuteButton>("MuteButton");
}

}  // namespace mh
