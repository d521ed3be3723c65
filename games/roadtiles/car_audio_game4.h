#pragma once
// The route truck's engine sound: looping engine sources on the truck that
// exist while the main camera is within maxRolloffDistance of it. FourChannel
// has four loops (low and high, accelerating and decelerating), Simple only
// the high accelerating one.
//
// The sources are created silent, as the sound design asks; so that they are
// heard, each frame sets their volumes from the truck's speed: the
// accelerating loops rise as the truck drives, the decelerating ones carry
// the idle and the slowing down.
#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"

namespace mh {

template <class C>
class TypeInfo;
class AudioSource;

class CarAudioGame4 final : public Component {
public:
    enum class EngineAudioOptions { Simple = 0, FourChannel = 1 };

    static void describe(TypeInfo<CarAudioGame4>& t);
    static void registerEnums();

    static float ULerp(float from, float to, float value) { return (1.0f - value) * from + value * to; }

    bool startedSound() const { return m_StartedSound; }
    // How loud the engine runs now, 0 (parked) to 1 (driving).
    float throttle() const { return throttle_; }

private:
    void onFrame() override;

    void StartSound();
    void StopSound();
    AudioSource* SetUpEngineAudioSource(const ClipRef& clip);
    void followSpeed();

    EngineAudioOptions engineSoundStyle = EngineAudioOptions::FourChannel;
    ClipRef lowAccelClip, lowDecelClip, highAccelClip, highDecelClip;
    float pitchMultiplier = 1;
    float lowPitchMin = 1;
    float lowPitchMax = 6;
    float highPitchMultiplier = 0.25f;
    float maxRolloffDistance = 500;
    float dopplerLevel = 1;
    bool useDoppler = true;
    Ref<AudioSource> m_LowAccel, m_LowDecel, m_HighAccel, m_HighDecel;
    bool m_StartedSound = false;
    float throttle_ = 0;
};

}  // namespace mh
