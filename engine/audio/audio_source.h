#pragma once
// A sound emitter on a scene object: one voice of its own (play/stop, with
// loop, pitch and volume) plus any number of one-shots laid over it.
#include "engine/audio/audio_backend.h"
#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"
#include "engine/data/registry.h"

namespace mh {

class AudioSource final : public Component {
public:
    static void describe(TypeInfo<AudioSource>& t);

    // Starts the clip from the beginning (a playing source restarts).
    void play();
    void stop();
    // The source's own voice; one-shots do not count.
    bool isPlaying() const { return playing_; }
    // Plays `clip` once on top of anything already playing, at volume × volumeScale.
    void playOneShot(const ClipRef& clip, float volumeScale = 1);

    // Seconds into the clip. Advances with game time × pitch; a clip that
    // does not loop stops at its end and its time returns to 0.
    float time() const { return time_; }
    void setTime(float seconds);

    ClipRef clip;
    float volume = 1;
    float pitch = 1;
    bool loop = false;
    bool playOnStart = false;
    float minDistance = 1;
    float maxDistance = 500;
    float dopplerLevel = 1;
    float spatialBlend = 0;

    VoiceSettings settings() const;

private:
    friend class AudioSystem;
    void onStart() override;
    void onDisable() override;
    void onDestroy() override;
    void Play() { play(); }
    void Stop() { stop(); }
    // Called once a frame by the audio system while playing.
    void advance(double now);
    // The own voice again on `backend` (the system's new one), at the current time.
    void moveVoiceTo(AudioBackend& backend);

    bool playing_ = false;
    float time_ = 0;
    double lastUpdate_ = 0;
    VoiceId voice_ = 0;
    Vec3 lastPosition_;
};

}  // namespace mh
