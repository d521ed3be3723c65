/*
 * Runs a source's own voice and its one-shots through the audio system's backend. Starting
 * playback stops the previous voice, opens a new one, logs the sound and registers the source with
 * the system, which then calls advance() once a frame until the source stops. Playback position is
 * counted here from game time and pitch, not read back from the backend. A voice id of 0 means
 * there is no voice to stop or seek.
 */
#include "engine/audio/audio_source.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_system.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"

namespace mh {

void AudioSource::describe(TypeInfo<AudioSource>& t) {
    t.field("clip", &AudioSource::clip);
    t.field("volume", &AudioSource::volume);
    t.field("pitch", &AudioSource::pitch);
    t.field("loop", &AudioSource::loop);
    t.field("playOnStart", &AudioSource::playOnStart);
    t.field("minDistance", &AudioSource::minDistance, Sign::NotNegative);
    t.field("maxDistance", &AudioSource::maxDistance, Sign::NotNegative);
    t.field("dopplerLevel", &AudioSource::dopplerLevel);
    t.field("spatialBlend", &AudioSource::spatialBlend);
    t.method("Play", &AudioSource::Play);
    t.method("Stop", &AudioSource::Stop);
}

namespace {
AudioSystem* systemOf(const AudioSource& s) {
    return s.object().scene().engine().system<AudioSystem>();
}

// Enabled on an active object is enough: another component's wake-up or
// enable step may play a source whose own enable step comes later in scene order.
bool canPlay(const AudioSource& s) {
    if (s.enabled() && s.object().activeInHierarchy()) return true;
    Log::debug("AudioSource on \"" + s.object().name() + "\" is disabled or inactive; it plays nothing");
    return false;
}
}  // namespace

// Clamps a copy, so the fields keep the values the scene or a script gave them.
VoiceSettings AudioSource::settings() const {
    VoiceSettings s;
    s.volume = std::clamp(volume, 0.0f, 1.0f);
    s.pitch = std::max(0.0f, pitch);
    s.loop = loop;
    s.position = transform().position();
    s.minDistance = minDistance;
    s.maxDistance = maxDistance;
    s.dopplerLevel = dopplerLevel;
    s.spatialBlend = std::clamp(spatialBlend, 0.0f, 1.0f);
    return s;
}

void AudioSource::onStart() {
    if (playOnStart) play();
}

void AudioSource::play() {
    // Comes before the checks, so a call that cannot start anything still silences the current
    // voice.
    stop();
    if (!clip) return;  // an empty clip field plays nothing
    if (!canPlay(*this)) return;
    AudioSystem* system = systemOf(*this);
    if (!system) return;
    playing_ = true;
    time_ = 0;
    lastUpdate_ = Clock::get().time;
    lastPosition_ = transform().position();
    voice_ = system->backend().startVoice(*clip, settings(), 0, object().name());
    system->record(*clip, *this);
    system->playing(*this);
}

void AudioSource::stop() {
    if (voice_ != 0)
        if (AudioSystem* system = systemOf(*this)) system->backend().stopVoice(voice_);
    voice_ = 0;
    playing_ = false;
    time_ = 0;
}

// Without a voice only time_ changes, and the next play() resets it to 0.
void AudioSource::setTime(float seconds) {
    if (!clip) return;
    time_ = std::clamp(seconds, 0.0f, clip->length());
    if (voice_ != 0)
        if (AudioSystem* system = systemOf(*this)) system->backend().seekVoice(voice_, time_);
}

void AudioSource::playOneShot(const ClipRef& oneShot, float volumeScale) {
    if (!oneShot) return;
    if (!canPlay(*this)) return;
    AudioSystem* system = systemOf(*this);
    if (!system) return;
    VoiceSettings s = settings();
    // Clamped again because the scale may exceed 1: volume 0.8 with scale 2 gives 1.6, played at
    // 1.
    s.volume = std::clamp(s.volume * volumeScale, 0.0f, 1.0f);
    s.loop = false;
    // No id is kept, so stop() and later field changes do not reach a one-shot.
    system->backend().playOneShot(*oneShot, s, object().name());
    system->record(*oneShot, *this);
}

void AudioSource::advance(double now) {
    if (!playing_ || !clip) return;
    const double elapsed = now - lastUpdate_;
    lastUpdate_ = now;
    // Half a second at pitch 2 adds 1 second; a negative pitch holds the position still.
    time_ += static_cast<float>(elapsed) * std::max(0.0f, pitch);
    const float length = clip->length();
    if (time_ >= length) {
        if (!loop) {
            stop();
            return;
        }
        // Keeps the overshoot: 5.5 in a 2 second clip becomes 1.5.
        time_ = std::fmod(time_, length);
    }
    VoiceSettings s = settings();
    // Two calls at the same game time would divide by zero, so the velocity then keeps its
    // default.
    if (elapsed > 0) s.velocity = (s.position - lastPosition_) / static_cast<float>(elapsed);
    lastPosition_ = s.position;
    if (AudioSystem* system = systemOf(*this)) system->backend().updateVoice(voice_, s);
}

// Overwrites the old id without stopping it, since setBackend() has already silenced the old
// backend. Skips record(), so the sound is not listed twice.
void AudioSource::moveVoiceTo(AudioBackend& backend) {
    if (!playing_ || !clip) return;
    voice_ = backend.startVoice(*clip, settings(), time_, object().name());
}

void AudioSource::onDisable() {
    stop();
}
void AudioSource::onDestroy() {
    stop();
}

}  // namespace mh
