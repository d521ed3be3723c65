/*
 * Plays game audio through a fixed-size pool of OpenAL sources that is shared by one-shots and
 * long-lived voices. A factory opens a device and makes its context current, which the other calls
 * rely on. Playing a sound takes a free source, attaches a cached 16-bit buffer, applies the
 * settings and starts it. A one-shot is then forgotten and its source returns to the pool when it
 * finishes, while a voice stays mapped to its source until it is stopped.
 */
#include "engine/platform/openal_backend.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <algorithm>
#include <cmath>

namespace mh {

namespace {

// Enough for a busy level (coins, crashes, a motor) without starving the device.
constexpr std::size_t kMaxSources = 32;

ALCdevice* dev(void* p) {
    return static_cast<ALCdevice*>(p);
}

// The engine's world is left-handed, OpenAL's right-handed: flip z.
void alVec(ALuint source, ALenum param, Vec3 v) {
    alSource3f(source, param, v.x, v.y, -v.z);
}

}  // namespace

std::unique_ptr<OpenAlBackend> OpenAlBackend::open(std::string& error) {
    ALCdevice* d = alcOpenDevice(nullptr);
    if (!d) {
        error = "no sound device";
        return nullptr;
    }
    std::unique_ptr<OpenAlBackend> b(new OpenAlBackend);
    // The device already belongs to the backend here, so a failed start closes it through the
    // destructor when b goes out of scope.
    if (!b->start(d, error)) return nullptr;
    return b;
}

std::unique_ptr<OpenAlBackend> OpenAlBackend::openLoopback(int sampleRate, std::string& error) {
    if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) {
        error = "OpenAL has no loopback device";
        return nullptr;
    }
    // The loopback calls are extension functions, so they are looked up by name at run time
    // instead of being linked.
    auto openLoop =
        reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    ALCdevice* d = openLoop ? openLoop(nullptr) : nullptr;
    if (!d) {
        error = "cannot open an OpenAL loopback device";
        return nullptr;
    }
    std::unique_ptr<OpenAlBackend> b(new OpenAlBackend);
    b->loopback_ = true;
    // Stored before the context is made, so the early return below still closes the device.
    b->device_ = d;
    // A loopback device has no hardware format to adopt, so the context must be told one. Stereo
    // floats match the layout that render() allocates.
    const ALCint attrs[] = {
        ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT, ALC_FLOAT_SOFT, ALC_FREQUENCY, sampleRate, 0};
    ALCcontext* ctx = alcCreateContext(d, attrs);
    if (!ctx) {
        error = "cannot make an OpenAL loopback context";
        return nullptr;
    }
    b->context_ = ctx;
    alcMakeContextCurrent(ctx);
    alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
    return b;
}

// Takes ownership of the device at once, even on failure. context_ is set only on success, so a
// half-made context is destroyed here and the destructor skips its context steps.
bool OpenAlBackend::start(void* device, std::string& error) {
    device_ = device;
    ALCcontext* ctx = alcCreateContext(dev(device), nullptr);
    if (!ctx || !alcMakeContextCurrent(ctx)) {
        error = "cannot start the sound device";
        if (ctx) alcDestroyContext(ctx);
        return false;
    }
    context_ = ctx;
    // A source is full volume within its min distance and fades beyond it.
    alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
    return true;
}

OpenAlBackend::~OpenAlBackend() {
    if (context_) {
        // Deleting sources and buffers acts on the current context, so this one is made current
        // first. The order matters: sources go before the buffers attached to them, since OpenAL
        // refuses to delete a buffer in use, then the context, and the device last.
        alcMakeContextCurrent(static_cast<ALCcontext*>(context_));
        for (ALuint s : sources_) alSourceStop(s);
        if (!sources_.empty()) alDeleteSources(static_cast<ALsizei>(sources_.size()), sources_.data());
        for (const auto& b : buffers_) alDeleteBuffers(1, &b.buffer);
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(static_cast<ALCcontext*>(context_));
    }
    if (device_) alcCloseDevice(dev(device_));
}

std::string OpenAlBackend::deviceName() const {
    const ALCchar* n = alcGetString(dev(device_), ALC_DEVICE_SPECIFIER);
    return n ? n : "?";
}

// Converts a clip on its first play and returns the same buffer on later ones. The cache keeps the
// clip's address, not a copy, and entries stay until the destructor.
unsigned OpenAlBackend::bufferFor(const AudioClip& clip) {
    // Clips are immutable and cached for the run, so the object identifies the sound.
    for (const auto& b : buffers_)
        if (b.clip == &clip && b.frames == clip.frames()) return b.buffer;
    std::vector<ALshort> pcm(clip.samples().size());
    // Clamping first keeps loud samples from wrapping round in 16 bits: 1.5 becomes 32767, 0.5
    // becomes 16384 and -1 becomes -32767.
    std::transform(clip.samples().begin(), clip.samples().end(), pcm.begin(),
                   [](float s) { return static_cast<ALshort>(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767)); });
    ALuint buf = 0;
    alGenBuffers(1, &buf);
    alBufferData(buf, clip.channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, pcm.data(),
                 static_cast<ALsizei>(pcm.size() * sizeof(ALshort)), clip.sampleRate());
    buffers_.push_back({&clip, clip.frames(), buf});
    return buf;
}

// Looks for a source that no voice owns and that is neither playing nor paused, and grows the pool
// by one only when there is none. Returns 0 when the pool is full or OpenAL will not make another.
unsigned OpenAlBackend::freeSource() {
    auto owned = [&](ALuint s) {
        for (const auto& [id, src] : voices_)
            if (src == s) return true;
        return false;
    };
    for (ALuint s : sources_) {
        // A voice keeps its source even after its clip has run out, so a later seek or update
        // cannot reach a source that now plays another sound.
        if (owned(s)) continue;
        ALint state = 0;
        alGetSourcei(s, AL_SOURCE_STATE, &state);
        if (state != AL_PLAYING && state != AL_PAUSED) return s;
    }
    if (sources_.size() < kMaxSources) {
        ALuint s = 0;
        alGenSources(1, &s);
        if (alGetError() == AL_NO_ERROR) {
            sources_.push_back(s);
            return s;
        }
    }
    return 0;  // every source busy: this sound is dropped rather than cutting another
}

// Sets every property on each call, because a pooled source still carries the values of its
// previous sound.
void OpenAlBackend::apply(unsigned s, const VoiceSettings& v) {
    alSourcef(s, AL_GAIN, std::max(0.0f, v.volume));
    // OpenAL refuses a pitch of 0 or less; a source slowed to a stop is near silent anyway.
    alSourcef(s, AL_PITCH, std::clamp(v.pitch, 0.01f, 4.0f));
    alSourcei(s, AL_LOOPING, v.loop ? AL_TRUE : AL_FALSE);
    if (v.spatialBlend <= 0) {
        // A flat 2D sound: on the listener, whatever the listener does.
        alSourcei(s, AL_SOURCE_RELATIVE, AL_TRUE);
        alSource3f(s, AL_POSITION, 0, 0, 0);
        alSource3f(s, AL_VELOCITY, 0, 0, 0);
        // With no rolloff, distance has no effect, so the distances left from an earlier 3D sound
        // do not matter.
        alSourcef(s, AL_ROLLOFF_FACTOR, 0);
    } else {
        alSourcei(s, AL_SOURCE_RELATIVE, AL_FALSE);
        alVec(s, AL_POSITION, v.position);
        // OpenAL's Doppler factor is per context; the source's level scales its velocity instead.
        alVec(s, AL_VELOCITY, v.velocity * std::max(0.0f, v.dopplerLevel));
        // The blend becomes the strength of the distance fade. With blend 0.5, min distance 1 and
        // a listener 3 away, the gain is 1 / (1 + 0.5 * (3 - 1)) = 0.5, against 0.33 at full
        // blend.
        alSourcef(s, AL_ROLLOFF_FACTOR, clamp01(v.spatialBlend));
        alSourcef(s, AL_REFERENCE_DISTANCE, std::max(0.01f, v.minDistance));
        // Keeps the maximum from falling below the minimum: 5 and 2 give 5. Past this distance the
        // clamped model stops fading, so the sound holds its level and does not go silent.
        alSourcef(s, AL_MAX_DISTANCE, std::max(v.minDistance, v.maxDistance));
    }
}

void OpenAlBackend::playOneShot(const AudioClip& clip, const VoiceSettings& settings, const std::string&) {
    ALuint s = freeSource();
    if (!s) return;
    alSourceStop(s);
    alSourcei(s, AL_BUFFER, static_cast<ALint>(bufferFor(clip)));
    VoiceSettings once = settings;
    // A looping one-shot would never end, and with no id to stop it by it would hold its source.
    once.loop = false;
    apply(s, once);
    alSourcePlay(s);
}

VoiceId OpenAlBackend::startVoice(const AudioClip& clip, const VoiceSettings& settings, float offset,
                                  const std::string&) {
    ALuint s = freeSource();
    // The id is used up even when no source is free, so callers get a distinct id either way.
    VoiceId id = nextVoice_++;
    if (!s) return id;  // a voice with no source plays nothing; updates to it do nothing
    alSourceStop(s);
    alSourcei(s, AL_BUFFER, static_cast<ALint>(bufferFor(clip)));
    apply(s, settings);
    // Set after the buffer is attached, since the offset is a position within that buffer.
    alSourcef(s, AL_SEC_OFFSET, std::max(0.0f, offset));
    alSourcePlay(s);
    voices_[id] = s;
    return id;
}

void OpenAlBackend::updateVoice(VoiceId voice, const VoiceSettings& settings) {
    auto it = voices_.find(voice);
    if (it != voices_.end()) apply(it->second, settings);
}

void OpenAlBackend::seekVoice(VoiceId voice, float offset) {
    auto it = voices_.find(voice);
    if (it != voices_.end()) alSourcef(it->second, AL_SEC_OFFSET, std::max(0.0f, offset));
}

// Erasing the entry is what returns the source to the pool. An unknown or already stopped id is
// ignored.
void OpenAlBackend::stopVoice(VoiceId voice) {
    auto it = voices_.find(voice);
    if (it == voices_.end()) return;
    alSourceStop(it->second);
    voices_.erase(it);
}

void OpenAlBackend::stopVoices() {
    // One-shots are not in this map, so they play on; stopAll() goes through the whole pool to
    // silence them too.
    for (const auto& [id, source] : voices_) alSourceStop(source);
    voices_.clear();
}

void OpenAlBackend::stopAll() {
    for (ALuint s : sources_) alSourceStop(s);
    voices_.clear();
}

void OpenAlBackend::setListener(Vec3 position, Quat rotation, Vec3 velocity) {
    alListener3f(AL_POSITION, position.x, position.y, -position.z);
    alListener3f(AL_VELOCITY, velocity.x, velocity.y, -velocity.z);
    // The listener's facing and up vectors get the same z flip as positions. Flipping one without
    // the other would swap front and back.
    Vec3 at = rotation * Vec3::forward(), up = rotation * Vec3::up();
    const ALfloat orientation[] = {at.x, at.y, -at.z, up.x, up.y, -up.z};
    alListenerfv(AL_ORIENTATION, orientation);
}

void OpenAlBackend::setMuted(bool muted) {
    muted_ = muted;
    // Only the listener's gain changes. Sources keep advancing while muted, so unmuting picks
    // sounds up where they would have been.
    alListenerf(AL_GAIN, muted ? 0.0f : 1.0f);
}

std::vector<float> OpenAlBackend::render(int frames) {
    // Two floats per frame, so 480 frames give 960. The buffer starts zeroed, and a backend that
    // is not loopback returns it as silence; a negative count gives an empty one.
    std::vector<float> out(static_cast<std::size_t>(std::max(0, frames)) * 2);
    if (!loopback_ || frames <= 0) return out;
    auto renderSamples =
        reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(dev(device_), "alcRenderSamplesSOFT"));
    if (renderSamples) renderSamples(dev(device_), out.data(), frames);
    return out;
}

int OpenAlBackend::playingSources() const {
    int n = 0;
    for (ALuint s : sources_) {
        ALint state = 0;
        alGetSourcei(s, AL_SOURCE_STATE, &state);
        if (state == AL_PLAYING) ++n;
    }
    return n;
}

}  // namespace mh
