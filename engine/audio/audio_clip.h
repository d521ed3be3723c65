#pragma once
// Audio clips: sample buffers read from a 16-bit PCM WAV file or rendered from
// a small synthesis description (docs/audio.md). A clip is immutable and
// shared; it is loaded once per file and cached for the rest of the run.
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/data/fields.h"

namespace mh {

class AudioClip {
public:
    AudioClip(std::string name, int sampleRate, int channels, std::vector<float> samples);
    // A mono clip of a known length whose samples are rendered the first time
    // they are asked for: a headless run that only records plays never pays.
    AudioClip(std::string name, int sampleRate, std::size_t frames, std::function<std::vector<float>()> render);

    // The reference without its extension ("button"), as the dump shows it.
    const std::string& name() const { return name_; }
    int sampleRate() const { return sampleRate_; }
    int channels() const { return channels_; }
    // Interleaved samples in -1..1.
    const std::vector<float>& samples() const;
    std::size_t frames() const { return frames_; }
    float length() const;  // seconds
    float peak() const;    // largest absolute sample

private:
    std::string name_;
    int sampleRate_;
    int channels_;
    std::size_t frames_;
    mutable std::once_flag rendered_;
    mutable std::function<std::vector<float>()> render_;  // empty once rendered
    mutable std::vector<float> samples_;
};

// Scene fields hold clips by this handle; empty means "no clip" (a source
// with no clip plays nothing).
using ClipRef = std::shared_ptr<const AudioClip>;

// A clip or the reason there is none. Loading never throws or crashes on bad
// data; it says what is wrong.
struct ClipResult {
    ClipRef clip;
    std::string error;
    explicit operator bool() const { return clip != nullptr; }
};

// A RIFF/WAVE file of 16-bit PCM, mono or stereo.
ClipResult readWav(std::string name, std::string_view bytes);
// The clip as a 16-bit PCM WAV file (samples rounded and clamped), for
// listening to a synthesised clip outside the game.
std::string encodeWav(const AudioClip& clip);
// A synthesis description (the parsed .json file).
ClipResult synthesizeClip(std::string name, const nlohmann::json& description);

// One file, by its extension (.wav or .json), through the cache.
ClipResult loadClipFile(const std::string& path, std::string name);
// A clip reference ("button", "cars/horn") resolved the way scene data is:
// audio/ beside the scene file given to the run first, then content/audio/.
ClipResult loadClip(const std::string& ref);
// Where loadClip looks, in order.
std::vector<std::string> clipSearchDirs();
// Drops every cached clip (a changed file is reloaded anyway; this is for tests that count).
void clearClipCache();
std::size_t cachedClipCount();

// {"clip": "button"} or null in scene data.
template <>
struct FieldTraits<ClipRef> {
    static bool compile(const nlohmann::json& j, CompileContext& ctx, Compiled<ClipRef>& out);
};

}  // namespace mh
