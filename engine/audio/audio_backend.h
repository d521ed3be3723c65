#pragma once
// The seam between the audio system and a sound device. The headless build
// uses the recording backend, which plays nothing and remembers every call;
// the desktop build will put an OpenAL backend behind the same interface.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/math/math.h"

namespace mh {

using VoiceId = std::uint32_t;  // 0 is never a voice

// How a voice sounds this frame: the source's settings and where it is.
struct VoiceSettings {
    float volume = 1;
    float pitch = 1;
    bool loop = false;
    Vec3 position;
    Vec3 velocity;  // for the Doppler shift
    float minDistance = 1;
    float maxDistance = 500;
    float dopplerLevel = 1;
    float spatialBlend = 0;  // 0: flat 2D sound, 1: fully placed in the world
};

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    // Fire and forget: plays the clip once over whatever else is playing.
    virtual void playOneShot(const AudioClip& clip, const VoiceSettings& settings, const std::string& source) = 0;
    // A source's own voice, starting `offset` seconds into the clip.
    virtual VoiceId startVoice(const AudioClip& clip, const VoiceSettings& settings, float offset,
                               const std::string& source) = 0;
    virtual void updateVoice(VoiceId voice, const VoiceSettings& settings) = 0;
    virtual void seekVoice(VoiceId voice, float offset) = 0;
    virtual void stopVoice(VoiceId voice) = 0;
    // Every source's own voice goes, and one-shots already sounding play to
    // their end: a button that loads a scene at once is still heard, and no
    // object of the old scene is needed for that.
    virtual void stopVoices() = 0;
    // Everything goes, one-shots too: this backend is being replaced.
    virtual void stopAll() = 0;
    virtual void setListener(Vec3 position, Quat rotation, Vec3 velocity) = 0;
    // Silence on or off; voices keep their clocks either way. A backend that
    // makes no sound need not care.
    virtual void setMuted(bool muted) { (void)muted; }
};

// Plays nothing; keeps a record of every one-shot and started voice, and
// which voices are still going, for tests and the state dump.
class RecordingBackend final : public AudioBackend {
public:
    struct Played {
        double t = 0;
        std::string clip;
        std::string source;
        bool oneShot = false;
        VoiceSettings settings;
        float offset = 0;  // seconds into the clip a voice started at
    };

    void playOneShot(const AudioClip& clip, const VoiceSettings& settings, const std::string& source) override;
    VoiceId startVoice(const AudioClip& clip, const VoiceSettings& settings, float offset,
                       const std::string& source) override;
    void updateVoice(VoiceId voice, const VoiceSettings& settings) override;
    void seekVoice(VoiceId voice, float offset) override;
    void stopVoice(VoiceId voice) override;
    void stopVoices() override;
    void stopAll() override;
    void setListener(Vec3 position, Quat rotation, Vec3 velocity) override;

    const std::vector<Played>& played() const { return played_; }
    // One-shots still sounding at game time `now` (their clip's length at
    // their pitch after they began), by clip name in the order they began.
    std::vector<std::string> oneShotsSounding(double now) const;
    void clearPlayed() { played_.clear(); }  // live voices stay
    std::size_t liveVoices() const { return voices_.size(); }
    // The latest settings of a live voice; null once it has stopped.
    const VoiceSettings* voice(VoiceId id) const;
    Vec3 listenerPosition() const { return listener_; }

private:
    struct Voice {
        VoiceId id;
        VoiceSettings settings;
    };
    struct OneShot {
        std::string clip;
        double end;
    };
    std::vector<Played> played_;
    std::vector<Voice> voices_;
    std::vector<OneShot> oneShots_;
    VoiceId next_ = 1;
    Vec3 listener_;
};

}  // namespace mh
