#pragma once
// The desktop's sound: OpenAL-soft behind the audio system's backend seam.
// One-shots take a free source of their own, so they overlap; a source's
// voice keeps one for as long as it plays. Positions, velocities (Doppler)
// and distances go to OpenAL in its right-handed axes (z flipped).
//
//   auto backend = OpenAlBackend::open(error);   // null: no sound device
//   audio->setBackend(std::move(backend));
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_backend.h"

namespace mh {

class OpenAlBackend final : public AudioBackend {
public:
    // The default device; null (and why) when there is none.
    static std::unique_ptr<OpenAlBackend> open(std::string& error);
    // A loopback device that renders into memory at `sampleRate`, for tests.
    static std::unique_ptr<OpenAlBackend> openLoopback(int sampleRate, std::string& error);
    ~OpenAlBackend() override;

    void playOneShot(const AudioClip& clip, const VoiceSettings& settings, const std::string& source) override;
    VoiceId startVoice(const AudioClip& clip, const VoiceSettings& settings, float offset,
                       const std::string& source) override;
    void updateVoice(VoiceId voice, const VoiceSettings& settings) override;
    void seekVoice(VoiceId voice, float offset) override;
    void stopVoice(VoiceId voice) override;
    void stopVoices() override;
    void stopAll() override;
    void setListener(Vec3 position, Quat rotation, Vec3 velocity) override;

    // Through AudioSystem::setMuted (the game's Sound button and the M key).
    void setMuted(bool muted) override;
    bool muted() const { return muted_; }

    // Loopback only: renders `frames` stereo frames (interleaved floats).
    std::vector<float> render(int frames);
    // Sources playing now (one-shots and voices), for tests.
    int playingSources() const;
    std::string deviceName() const;

private:
    OpenAlBackend() = default;
    bool start(void* device, std::string& error);
    unsigned bufferFor(const AudioClip& clip);
    unsigned freeSource();
    void apply(unsigned source, const VoiceSettings& settings);

    void* device_ = nullptr;
    void* context_ = nullptr;
    bool loopback_ = false;
    bool muted_ = false;
    struct CachedBuffer {
        const AudioClip* clip;
        std::size_t frames;
        unsigned buffer;
    };
    std::vector<CachedBuffer> buffers_;
    std::vector<unsigned> sources_;       // the pool
    std::map<VoiceId, unsigned> voices_;  // a source's own voice -> its AL source
    VoiceId nextVoice_ = 1;
};

}  // namespace mh
