#pragma once
// The audio system: keeps playing sources' clocks, feeds the backend, and
// keeps the run's list of sounds for the state dump ("sounds").
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_backend.h"
#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"

namespace mh {

class AudioSystem final : public EngineSystem {
public:
    struct Sound {
        double t = 0;
        std::string clip;
        std::string source;
    };

    AudioSystem();
    ~AudioSystem() override;

    // The system of the current engine, or null when it has none.
    static AudioSystem* current();

    // Replaces the backend (the desktop build's OpenAL one, or a test double).
    void setBackend(std::unique_ptr<AudioBackend> backend);
    AudioBackend& backend() { return *backend_; }
    // The default backend, or null when another one was set.
    RecordingBackend* recording() { return dynamic_cast<RecordingBackend*>(backend_.get()); }

    // Muted, every sound still plays (and is listed) but none is heard.
    // Kept when the backend is replaced.
    void setMuted(bool muted);
    bool muted() const { return muted_; }

    // Every one-shot and every started source of the run, in order.
    const std::vector<Sound>& sounds() const { return sounds_; }

    void afterFrame(float dt) override;
    void sceneLoaded(Scene& scene) override;
    void sceneUnloading(Scene& scene) override;
    void dump(nlohmann::json& state) const override;
    void clearRecords() override;

private:
    friend class AudioSource;
    void record(const AudioClip& clip, const AudioSource& source);
    void playing(AudioSource& source);
    SceneObject* listener();

    std::unique_ptr<AudioBackend> backend_;
    std::vector<Sound> sounds_;
    std::vector<Ref<AudioSource>> playing_;
    Ref<SceneObject> listener_;
    long nextListenerSearch_ = 0;
    bool muted_ = false;
};

}  // namespace mh
