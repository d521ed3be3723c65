#pragma once
// Sound on and off, remembered across runs under "soundMuted". The M key
// does it in every scene (the scene's SoundManager listens for it); the
// hub's Sound button is a MuteButton, whose label says which it is.
#include <string>

#include "engine/core/component.h"
#include "engine/data/type_info_fwd.h"
#include "engine/ui/text_label.h"

namespace mh {

// Flips the stored key, then applies it. Returns whether sound is now muted.
bool toggleSoundMuted();
// Makes the audio system follow the stored key (each scene's service does
// this as it wakes, so the setting survives scene loads and restarts).
void applyStoredMute();

class MuteButton final : public Component {
public:
    static void describe(TypeInfo<MuteButton>& t);

    // The button's operation: toggles, then the button sound (heard only
    // when the sound just came on).
    void ToggleMute();

private:
    void onStart() override { showState(); }
    void onFrame() override { showState(); }  // the M key may have changed it
    void showState();

    Ref<TextLabel> label;
    std::string onText = "Sound on";
    std::string offText = "Sound off";
};

void registerMuteButton();

}  // namespace mh
