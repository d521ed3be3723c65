#include "engine/audio/audio_system.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/core/time.h"

namespace mh {

namespace {
// Game time as the dump shows it: sums of float frame times, rounded so
// 0.1 reads 0.1 and not 0.10000000149.
double dumpTime(double t) {
    return std::round(t * 1e6) / 1e6;
}
}  // namespace

// ---------------------------------------------------------------------------

void RecordingBackend::playOneShot(const AudioClip& clip, const VoiceSettings& settings, const std::string& source) {
    const double now = Clock::get().time;
    played_.push_back({now, clip.name(), source, true, settings});
    // A pitch of 0 never ends a clip; the smallest pitch a device takes stands in for it.
    const double pitch = std::max(0.01f, settings.pitch);
    std::erase_if(oneShots_, [now](const OneShot& o) { return o.end <= now; });
    oneShots_.push_back({clip.name(), now + clip.length() / pitch});
}

std::vector<std::string> RecordingBackend::oneShotsSounding(double now) const {
    std::vector<std::string> names;
    for (const OneShot& o : oneShots_)
        if (o.end > now) names.push_back(o.clip);
    return names;
}

VoiceId RecordingBackend::startVoice(const AudioClip& clip, const VoiceSettings& settings, float offset,
                                     const std::string& source) {
    played_.push_back({Clock::get().time, clip.name(), source, false, settings, offset});
    voices_.push_back({next_, settings});
    return next_++;
}

void RecordingBackend::updateVoice(VoiceId id, const VoiceSettings& settings) {
    for (auto& v : voices_)
        if (v.id == id) v.settings = settings;
}

void RecordingBackend::seekVoice(VoiceId id, float offset) {
    (void)id;
    (void)offset;
}

void RecordingBackend::stopVoice(VoiceId id) {
    std::erase_if(voices_, [id](const Voice& v) { return v.id == id; });
}

void RecordingBackend::stopVoices() {
    voices_.clear();
}

void RecordingBackend::stopAll() {
    voices_.clear();
    oneShots_.clear();
}

void RecordingBackend::setListener(Vec3 position, Quat rotation, Vec3 velocity) {
    (void)rotation;
    (void)velocity;
    listener_ = position;
}

const VoiceSettings* RecordingBackend::voice(VoiceId id) const {
    for (const auto& v : voices_)
        if (v.id == id) return &v.settings;
    return nullptr;
}

// ---------------------------------------------------------------------------

AudioSystem::AudioSystem() : backend_(std::make_unique<RecordingBackend>()) {}
AudioSystem::~AudioSystem() = default;

AudioSystem* AudioSystem::current() {
    Engine* e = Engine::currentOrNull();
    return e ? e->system<AudioSystem>() : nullptr;
}

void AudioSystem::setBackend(std::unique_ptr<AudioBackend> backend) {
    if (!backend) return;
    backend_->stopAll();
    backend_ = std::move(backend);
    backend_->setMuted(muted_);
    // A device that arrives mid-game (the desktop build opens it while the
    // first frames run) takes over what is playing, each from where it is;
    // the voices of the old backend mean nothing to the new one.
    for (const auto& r : playing_)
        if (AudioSource* s = r.get(); s && s->isPlaying()) s->moveVoiceTo(*backend_);
}

void AudioSystem::setMuted(bool muted) {
    muted_ = muted;
    backend_->setMuted(muted);
}

void AudioSystem::record(const AudioClip& clip, const AudioSource& source) {
    sounds_.push_back({Clock::get().time, clip.name(), source.object().name()});
}

void AudioSystem::playing(AudioSource& source) {
    for (const auto& r : playing_)
        if (r.get() == &source) return;
    playing_.emplace_back(&source);
}

void AudioSystem::afterFrame(float dt) {
    (void)dt;  // sources keep their own clock, so a source started mid-frame counts from its start
    if (SceneObject* ear = listener()) {
        Transform& t = ear->transform();
        backend_->setListener(t.position(), t.rotation(), Vec3::zero());
    }
    if (playing_.empty()) return;
    const double now = Clock::get().time;
    // Index loop: a source that stops may start another.
    for (std::size_t i = 0; i < playing_.size(); ++i)
        if (AudioSource* s = playing_[i].get()) s->advance(now);
    std::erase_if(playing_, [](const Ref<AudioSource>& r) { return !r || !r->isPlaying(); });
}

// The ear is the main camera. Looked up again only when it is gone, and then
// not every frame: a scene without a camera must not pay a search per frame.
SceneObject* AudioSystem::listener() {
    if (SceneObject* ear = listener_.get()) return ear;
    Engine* engine = Engine::currentOrNull();
    const long frame = Clock::get().frames;
    if (!engine || frame < nextListenerSearch_) return nullptr;
    nextListenerSearch_ = frame + 30;
    listener_ = engine->scene().findByTag("MainCamera");
    return listener_.get();
}

void AudioSystem::sceneLoaded(Scene&) {
    listener_.reset();
    nextListenerSearch_ = 0;
}

void AudioSystem::sceneUnloading(Scene&) {
    // Every source belongs to the scene that is going, and so do their own
    // voices; a click already sounding rings out over the next scene.
    backend_->stopVoices();
    playing_.clear();
}

void AudioSystem::clearRecords() {
    sounds_.clear();
    if (RecordingBackend* r = recording()) r->clearPlayed();
}

void AudioSystem::dump(nlohmann::json& state) const {
    nlohmann::json& list = state["sounds"];
    if (!list.is_array()) list = nlohmann::json::array();
    for (const Sound& s : sounds_) list.push_back({{"t", dumpTime(s.t)}, {"clip", s.clip}, {"source", s.source}});
}

}  // namespace mh
