#pragma once
// The one service every short sound effect goes through. Each scene holds one
// SoundManager; callers reach it as SoundManager::instance and ask for an
// effect by its kind.
#include "engine/audio/audio.h"
#include "engine/core/component.h"
#include "engine/data/type_info_fwd.h"
#include "shell/fx_types.h"

namespace mh {

class SoundManager final : public Component {
public:
    static void describe(TypeInfo<SoundManager>& t);

    // The live instance; reads empty once its scene is gone.
    static inline Ref<SoundManager> instance;

    // Plays the effect's clip once over whatever the source is playing.
    // A value outside the fourteen kinds plays nothing.
    void PlayFx(FxTypes fxType);

    // What every caller writes: the sound, if the scene has its service.
    // A scene without one stays silent rather than stopping the caller.
    static void play(FxTypes fxType);

private:
    void onWake() override;
    void onFrame() override;  // the M key: sound off and on, stored
    void playFxNumber(int fxType) { PlayFx(static_cast<FxTypes>(fxType)); }
    const ClipRef* clipFor(FxTypes fxType) const;

    Ref<AudioSource> fxSource;
    ClipRef buttonPress, gameOverFx, gameWinFx, placePart, motorFx, signalFx, coinFx, boxFx, oilFx, carbreakFx,
        truckcrashFX, cubefinishFX, cubecolorFX, bombacubeFX;  // carbreakFx: plain spelling carbrakeFx
};

// A button handler for the two effects a designer may put on a button.
class SoundButton final : public Component {
public:
    static void describe(TypeInfo<SoundButton>& t);

    void MotorPlay() { SoundManager::play(FxTypes::MOTOR); }
    void SignalPlay() { SoundManager::play(FxTypes::SIGNAL); }
};

}  // namespace mh
