/*
 * Turns sound files into float samples, either by decoding a 16-bit PCM WAV or by synthesising a
 * JSON description made of layers of notes. A scene field's reference goes through
 * FieldTraits<ClipRef>::compile to loadClip, which finds the path, and on to loadClipFile, which
 * reads the file, picks the decoder and caches the clip by path. Synthesis first checks the JSON
 * into Layer records, then bounds the loudness of the mix to decide whether rendering can wait
 * until the samples are asked for. Failures travel back as a null clip with a message, and each
 * level may add its own context in front.
 */
#include "engine/audio/audio_clip.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/engine.h"
#include "engine/core/files.h"
#include "engine/data/content.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace mh {

// For samples already at hand, interleaved by channel: 8 samples in stereo are 4 frames.
// `channels` must not be 0. frames_ reads the vector's size before samples_ moves it away, and
// initialisers run in the order of declaration, so frames_ has to stay declared ahead of samples_.
AudioClip::AudioClip(std::string name, int sampleRate, int channels, std::vector<float> samples)
    : name_(std::move(name)),
      sampleRate_(sampleRate),
      channels_(channels),
      frames_(samples.size() / static_cast<std::size_t>(channels)),
      samples_(std::move(samples)) {}

// For a mono clip rendered on demand. The frame count is given up front so that length() can
// answer without rendering; `render` has to return that many samples.
AudioClip::AudioClip(std::string name, int sampleRate, std::size_t frames, std::function<std::vector<float>()> render)
    : name_(std::move(name)), sampleRate_(sampleRate), channels_(1), frames_(frames), render_(std::move(render)) {}

// The first call renders and later ones get the stored vector. call_once makes threads that arrive
// during the rendering wait for it, and if the render throws, the next call tries again.
const std::vector<float>& AudioClip::samples() const {
    std::call_once(rendered_, [this] {
        if (!render_) return;
        samples_ = render_();
        // Dropping the function also frees what it captured, here the list of layers.
        render_ = nullptr;
    });
    return samples_;
}

float AudioClip::length() const {
    // Seconds, from the frame count alone: 22050 frames at 44100 Hz give 0.5.
    return static_cast<float>(frames()) / static_cast<float>(sampleRate_);
}

// Goes through samples(), so asking for the peak of a deferred clip renders it. A clip without
// samples gives 0.
float AudioClip::peak() const {
    float p = 0;
    for (float s : samples()) p = std::max(p, std::fabs(s));
    return p;
}

// ---------------------------------------------------------------------------
// WAV

namespace {

// Little-endian, built byte by byte so the host's byte order doesn't matter. The step through
// unsigned char is needed where char is signed: a byte of 0x80 would otherwise extend its sign
// over the higher bytes. The caller checks that at + 3 is inside the view.
std::uint32_t le32(std::string_view b, std::size_t at) {
    return static_cast<std::uint32_t>(static_cast<unsigned char>(b[at])) |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 1])) << 8 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 2])) << 16 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 3])) << 24;
}

std::uint16_t le16(std::string_view b, std::size_t at) {
    return static_cast<std::uint16_t>(static_cast<unsigned char>(b[at]) | static_cast<unsigned char>(b[at + 1]) << 8);
}

// The message leaves out the file, since readWav and synthesizeClip never learn the path;
// loadClipFile puts it in front.
ClipResult fail(std::string message) {
    return {nullptr, std::move(message)};
}

constexpr std::uint16_t kFormatPcm = 1;
constexpr std::uint16_t kFormatExtensible = 0xFFFE;
// Also keeps the 32-bit sums below from wrapping: 384000 frames of 4 bytes is 1536000 bytes a
// second.
constexpr int kMaxSampleRate = 384000;

}  // namespace

// Walks the RIFF chunks once, keeping "fmt " and "data" and stepping over the others. The two may
// come in either order, so what needs both is checked after the loop.
ClipResult readWav(std::string name, std::string_view bytes) {
    // "RIFF", the 4-byte size and "WAVE" take 12 bytes, so the fixed reads that follow stay inside
    // the buffer.
    if (bytes.size() < 12) return fail("not a WAV file: " + std::to_string(bytes.size()) + " bytes is too short");
    if (bytes.substr(0, 4) != "RIFF") return fail("not a WAV file: it does not start with \"RIFF\"");
    if (bytes.substr(8, 4) != "WAVE") return fail("not a WAV file: the RIFF form is not \"WAVE\"");
    // The RIFF size counts everything after its own field.
    const std::uint64_t riffEnd = static_cast<std::uint64_t>(le32(bytes, 4)) + 8;
    // riffEnd is 64 bits wide, so a size field near 4 GiB plus 8 doesn't wrap to a small number.
    // Once this holds, checking against riffEnd is enough to stay inside `bytes`. Extra bytes
    // after the RIFF form are ignored.
    if (riffEnd > bytes.size())
        return fail("the file is truncated: the RIFF header promises " + std::to_string(riffEnd) +
                    " bytes, the file has " + std::to_string(bytes.size()));

    bool haveFormat = false;
    std::uint16_t channels = 0, bits = 0, blockAlign = 0;
    std::uint32_t rate = 0;
    // A view into `bytes`, not a copy; it is converted before the function returns.
    std::string_view data;
    bool haveData = false;

    std::size_t at = 12;
    while (at < riffEnd) {
        // `at` is below riffEnd here, so the unsigned subtraction cannot wrap.
        if (riffEnd - at < 8) return fail("a chunk header is cut short at byte " + std::to_string(at));
        const std::string_view id = bytes.substr(at, 4);
        const std::uint64_t size = le32(bytes, at + 4);
        const std::size_t body = at + 8;
        // The sum is done in 64 bits, so a huge claimed size is caught here rather than wrapping
        // past the check.
        if (body + size > riffEnd)
            return fail("chunk \"" + std::string(id) + "\" at byte " + std::to_string(at) + " claims " +
                        std::to_string(size) + " bytes, past the end of the file");
        if (id == "fmt ") {
            if (haveFormat) return fail("the file has two \"fmt \" chunks");
            // The fields read below end at byte 16 of the chunk body.
            if (size < 16)
                return fail("the \"fmt \" chunk is " + std::to_string(size) + " bytes, at least 16 expected");
            haveFormat = true;
            std::uint16_t tag = le16(bytes, body);
            channels = le16(bytes, body + 2);
            rate = le32(bytes, body + 4);
            const std::uint32_t byteRate = le32(bytes, body + 8);
            blockAlign = le16(bytes, body + 12);
            bits = le16(bytes, body + 14);
            // The sub-format GUID fills bytes 24 to 39 of the body, hence the 40 bytes required.
            if (tag == kFormatExtensible) {
                // The real format is the first two bytes of the sub-format GUID.
                if (size < 40) return fail("the extensible \"fmt \" chunk is too short for its sub-format");
                tag = le16(bytes, body + 24);
            }
            if (tag != kFormatPcm)
                return fail("format tag " + std::to_string(tag) + " is not supported (only 16-bit PCM, tag 1)");
            if (bits != 16) return fail(std::to_string(bits) + "-bit samples are not supported (only 16-bit PCM)");
            if (channels != 1 && channels != 2)
                return fail(std::to_string(channels) + " channels are not supported (mono or stereo)");
            // Has to come before the byte-rate check, whose product relies on a bounded rate, and
            // before the cast to int at the end.
            if (rate == 0 || rate > kMaxSampleRate)
                return fail("sample rate " + std::to_string(rate) + " is out of range (1-" +
                            std::to_string(kMaxSampleRate) + ")");
            // Leaves blockAlign at 2 or 4, so the remainder taken after the loop never divides by
            // zero.
            if (blockAlign != channels * 2)
                return fail("block align " + std::to_string(blockAlign) + " does not match " +
                            std::to_string(channels) + " channels of 16 bits");
            // For 44100 Hz stereo the header must say 44100 * 4 = 176400.
            if (byteRate != rate * blockAlign)
                return fail("byte rate " + std::to_string(byteRate) + " does not match " + std::to_string(rate) +
                            " frames a second of " + std::to_string(blockAlign) + " bytes");
        } else if (id == "data") {
            if (haveData) return fail("the file has two \"data\" chunks");
            haveData = true;
            data = bytes.substr(body, static_cast<std::size_t>(size));
        }
        // Chunks are padded to an even size; a missing pad byte at the very end is tolerated.
        at = static_cast<std::size_t>(body + size + (size & 1));
    }
    if (!haveFormat) return fail("the file has no \"fmt \" chunk");
    if (!haveData) return fail("the file has no \"data\" chunk");
    if (data.empty()) return fail("the \"data\" chunk holds no samples");
    // A partial frame would leave the channels with unequal sample counts.
    if (data.size() % blockAlign != 0)
        return fail("the \"data\" chunk of " + std::to_string(data.size()) + " bytes is not a whole number of " +
                    std::to_string(blockAlign) + "-byte frames");

    // One float per 16-bit sample, still interleaved. The cast to int16 brings back the sign, and
    // dividing by 32768 maps -32768 to exactly -1 and 32767 to just under 1.
    std::vector<float> samples(data.size() / 2);
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<float>(static_cast<std::int16_t>(le16(data, i * 2))) / 32768.0f;
    return {std::make_shared<AudioClip>(std::move(name), static_cast<int>(rate), channels, std::move(samples)), {}};
}

// Writes a 44-byte header and 16-bit PCM in the layout readWav accepts. It asks for the samples,
// so a deferred clip is rendered here.
std::string encodeWav(const AudioClip& clip) {
    auto put32 = [](std::string& out, std::uint32_t v) {
        for (int i = 0; i < 4; ++i) out += static_cast<char>(v >> (8 * i) & 0xFF);
    };
    auto put16 = [](std::string& out, std::uint16_t v) {
        out += static_cast<char>(v & 0xFF);
        out += static_cast<char>(v >> 8);
    };
    const auto channels = static_cast<std::uint16_t>(clip.channels());
    const auto rate = static_cast<std::uint32_t>(clip.sampleRate());
    const auto dataSize = static_cast<std::uint32_t>(clip.samples().size() * 2);
    std::string out = "RIFF";
    // The RIFF size leaves out its own 8 leading bytes: 44 - 8 = 36, plus the data. One second of
    // 44100 Hz mono has 88200 data bytes, so the field is 88236.
    put32(out, 36 + dataSize);
    out += "WAVEfmt ";
    // The "fmt " body: 16 bytes, made of the six fields up to the bit depth.
    put32(out, 16);
    put16(out, kFormatPcm);
    put16(out, channels);
    put32(out, rate);
    put32(out, rate * channels * 2);
    put16(out, static_cast<std::uint16_t>(channels * 2));
    put16(out, 16);
    out += "data";
    put32(out, dataSize);
    for (float s : clip.samples()) {
        // Clamped first, because a louder sample would not fit in 16 bits and would wrap to the
        // other sign. The factor is 32767 since +32768 has no 16-bit value.
        const long v = std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f);
        put16(out, static_cast<std::uint16_t>(static_cast<std::int16_t>(v)));
    }
    return out;
}

// ---------------------------------------------------------------------------
// Synthesis (the format is documented in docs/audio.md)

namespace {

enum class Wave { Sine, Square, Triangle, Saw, Noise };

// One checked layer. Note n begins at start + n * step and sounds for duration + release. The
// initial values here stand for keys the JSON leaves out, except duration and wave, which
// Reader::layer insists on.
struct Layer {
    Wave wave = Wave::Sine;
    double start = 0;
    double duration = 0;
    std::vector<double> notes;  // one frequency per note; one entry for a plain tone
    double to = 0;              // sweep end frequency; 0: no sweep
    bool linearSweep = false;
    double step = 0;  // seconds between notes
    double volume = 1;
    // Attack, decay and release are seconds; sustain is a level from 0 to 1.
    double attack = 0.005, decay = 0, sustain = 1, release = 0.02;
    double duty = 0.5;
    double lowpass = 0;                        // Hz; 0: off
    double vibratoRate = 0, vibratoDepth = 0;  // Hz, semitones
    double tremoloRate = 0, tremoloDepth = 0;  // Hz, 0-1
    std::uint32_t seed = 1;
};

constexpr int kDefaultRate = 44100;
// Together with the highest sample rate allowed, 96000, this caps a rendered clip at 2880000
// frames.
constexpr double kMaxLength = 30;  // seconds of clip; effects are short
// With kMaxNotes this bounds the work of one sound to 64 * 64 = 4096 notes.
constexpr std::size_t kMaxLayers = 64;
constexpr std::size_t kMaxNotes = 64;

// Checks JSON values against their ranges. Each checking method returns false at the first
// problem, with the place and reason in the string given to the constructor, which must outlive
// the Reader; callers stop at once so that message survives.
class Reader {
public:
    explicit Reader(std::string& error) : error_(error) {}

    // The constant false lets a caller report and leave in one statement.
    bool fail(const std::string& where, const std::string& what) {
        error_ = (where.empty() ? "" : where + ": ") + what;
        return false;
    }

    // Leaves `out` alone on failure, so a default stays in place.
    bool number(const json& j, const std::string& where, double lo, double hi, double& out) {
        if (!j.is_number()) return fail(where, "expected a number, got " + jsonKind(j));
        double v = j.get<double>();
        // Written as a negated test so that NaN, which fails both comparisons, is refused too.
        if (!(v >= lo && v <= hi))
            return fail(where, "expected a number from " + shown(lo) + " to " + shown(hi) + ", got " + j.dump());
        out = v;
        return true;
    }

    // A frequency in Hz or a note name: "A4", "C#5", "Eb3".
    bool frequency(const json& j, const std::string& where, double& out) {
        if (j.is_string()) {
            if (!noteFrequency(j.get<std::string>(), out))
                return fail(where, "expected a note name such as \"A4\", \"C#5\" or \"Eb3\", got " + j.dump());
            // Note names don't pass through number(), so the range is tested here. C0 parses but
            // is about 16.35 Hz and is refused; A0, at 27.5 Hz, is accepted.
            if (out < 20 || out > 20000) return fail(where, "note " + j.dump() + " is outside 20-20000 Hz");
            return true;
        }
        if (!j.is_number()) return fail(where, "expected a frequency in Hz or a note name, got " + jsonKind(j));
        return number(j, where, 20, 20000, out);
    }

    // Stream formatting keeps messages short: 0.05 rather than the 0.050000 of std::to_string.
    static std::string shown(double v) {
        std::ostringstream s;
        s << v;
        return s.str();
    }

    // Accepts a capital letter A to G, an optional # or b, an optional minus and one octave digit.
    // The MIDI number gives the pitch, with 69 at 440 Hz: A4 is (4 + 1) * 12 + 9 = 69, and Eb3 is
    // (3 + 1) * 12 + 3 = 51, about 155.6 Hz. Returns false without a message; frequency() words
    // it.
    static bool noteFrequency(const std::string& s, double& out) {
        // Semitones above C, since octave numbers change at C and not at A.
        static const int kSemitone[7] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
        if (s.size() < 2 || s[0] < 'A' || s[0] > 'G') return false;
        int semitone = kSemitone[s[0] - 'A'];
        std::size_t at = 1;
        if (s[at] == '#') {
            // The result may leave 0-11, and the sum below carries it into the next octave: B#4 is
            // 60 + 12 = 72, the same as C5.
            ++semitone;
            ++at;
        } else if (s[at] == 'b') {
            --semitone;
            ++at;
        }
        // Stops "C#", which has no octave, before s[at] is read as a digit.
        if (at >= s.size()) return false;
        bool negative = s[at] == '-';
        if (negative) ++at;
        // Exactly one character may remain, so "A10" is refused.
        if (at + 1 != s.size() || s[at] < '0' || s[at] > '9') return false;
        int octave = (s[at] - '0') * (negative ? -1 : 1);
        int midi = (octave + 1) * 12 + semitone;
        out = 440.0 * std::pow(2.0, (midi - 69) / 12.0);
        return true;
    }

    // Reads vibrato or tremolo, which differ only in the limit on depth. Both keys are required: a
    // depth without a rate, or the reverse, has no effect to describe.
    bool pair(const json& j, const std::string& where, double rateMax, double depthMax, double& rate, double& depth) {
        if (!j.is_object()) return fail(where, "expected {\"rate\": Hz, \"depth\": ...}, got " + jsonKind(j));
        bool haveRate = false, haveDepth = false;
        for (auto it = j.begin(); it != j.end(); ++it) {
            if (it.key() == "rate") {
                if (!number(*it, where + ".rate", 0, rateMax, rate)) return false;
                haveRate = true;
            } else if (it.key() == "depth") {
                if (!number(*it, where + ".depth", 0, depthMax, depth)) return false;
                haveDepth = true;
            } else {
                return fail(where, "unknown key \"" + it.key() + "\" (expected rate and depth)");
            }
        }
        if (!haveRate || !haveDepth) return fail(where, "needs both rate and depth");
        return true;
    }

    // Reads one layer in three steps: the wave, then each key by itself, then the rules that tie
    // keys together. Those wait until the loop is over because the order of keys in an object
    // carries no meaning.
    bool layer(const json& j, const std::string& where, Layer& l, std::size_t index) {
        if (!j.is_object()) return fail(where, "expected a layer object, got " + jsonKind(j));
        // The default seed differs by layer, so two noise layers don't produce the same samples
        // and simply add up. Set before the loop so that a "seed" key replaces it.
        l.seed = static_cast<std::uint32_t>(index + 1);
        auto wave = j.find("wave");
        if (wave == j.end()) return fail(where, "every layer needs a \"wave\"");
        static const std::pair<const char*, Wave> kWaves[] = {{"sine", Wave::Sine},
                                                              {"square", Wave::Square},
                                                              {"triangle", Wave::Triangle},
                                                              {"saw", Wave::Saw},
                                                              {"noise", Wave::Noise}};
        bool known = false;
        // The is_string test must come first: get<std::string>() throws on any other kind of
        // value.
        for (const auto& [n, w] : kWaves)
            if (wave->is_string() && wave->get<std::string>() == n) {
                l.wave = w;
                known = true;
            }
        if (!known)
            return fail(where + ".wave",
                        "expected one of \"sine\", \"square\", \"triangle\", \"saw\", \"noise\", got " + wave->dump());
        // Presence is tracked apart from the values, because a default cannot be told from a key
        // that was written out.
        bool haveDuration = false, haveFrequency = false, haveNotes = false, haveStep = false;
        for (auto it = j.begin(); it != j.end(); ++it) {
            const std::string& k = it.key();
            const std::string at = where + "." + k;
            const json& v = *it;
            bool ok = true;
            if (k == "wave") {
                continue;
            } else if (k == "start") {
                ok = number(v, at, 0, kMaxLength, l.start);
            } else if (k == "duration") {
                // The lower limit keeps duration above zero, which the sweep in renderNote divides
                // by.
                ok = number(v, at, 0.001, 10, l.duration);
                haveDuration = true;
            } else if (k == "frequency") {
                double f = 0;
                ok = frequency(v, at, f);
                l.notes = {f};
                haveFrequency = true;
            } else if (k == "to") {
                ok = frequency(v, at, l.to);
            } else if (k == "sweep") {
                // Comparing JSON with a string is just unequal for other kinds of value, so a
                // number here ends in the error too.
                if (v == "linear")
                    l.linearSweep = true;
                else if (v != "exponential")
                    ok = fail(at, "expected \"exponential\" or \"linear\", got " + v.dump());
            } else if (k == "notes") {
                if (!v.is_array() || v.empty() || v.size() > kMaxNotes) {
                    ok = fail(at, "expected a list of 1 to " + std::to_string(kMaxNotes) +
                                      " frequencies or note names, got " + jsonKind(v));
                } else {
                    l.notes.assign(v.size(), 0);
                    for (std::size_t i = 0; ok && i < v.size(); ++i)
                        ok = frequency(v[i], at + "[" + std::to_string(i) + "]", l.notes[i]);
                }
                haveNotes = true;
            } else if (k == "step") {
                ok = number(v, at, 0.001, 10, l.step);
                haveStep = true;
            } else if (k == "volume") {
                ok = number(v, at, 0, 1, l.volume);
            } else if (k == "attack") {
                ok = number(v, at, 0, 10, l.attack);
            } else if (k == "decay") {
                ok = number(v, at, 0, 10, l.decay);
            } else if (k == "sustain") {
                ok = number(v, at, 0, 1, l.sustain);
            } else if (k == "release") {
                ok = number(v, at, 0, 10, l.release);
            } else if (k == "duty") {
                ok = number(v, at, 0.05, 0.95, l.duty);
            } else if (k == "lowpass") {
                ok = number(v, at, 20, 20000, l.lowpass);
            } else if (k == "vibrato") {
                ok = pair(v, at, 50, 12, l.vibratoRate, l.vibratoDepth);
            } else if (k == "tremolo") {
                ok = pair(v, at, 50, 1, l.tremoloRate, l.tremoloDepth);
            } else if (k == "seed") {
                double s = 0;
                // A double holds every 32-bit integer exactly, so large seeds survive the trip; a
                // fraction is cut off, 2.9 becoming 2.
                ok = number(v, at, 1, 4294967295.0, s);
                l.seed = static_cast<std::uint32_t>(s);
            } else {
                ok =
                    fail(where, "unknown key \"" + k +
                                    "\" (a layer has wave, start, duration, frequency, to, sweep, notes, step, volume, "
                                    "attack, decay, sustain, release, duty, lowpass, vibrato, tremolo, seed)");
            }
            if (!ok) return false;
        }
        if (!haveDuration) return fail(where, "every layer needs a \"duration\" in seconds");
        if (haveFrequency && haveNotes) return fail(where, "give either \"frequency\" or \"notes\", not both");
        if (l.wave == Wave::Noise) {
            if (haveFrequency || haveNotes || l.to > 0)
                return fail(where, "noise has no pitch; shape it with \"lowpass\" instead of a frequency");
            // One placeholder note, so the loops over notes run once for noise as well. Its
            // frequency is not used for the sound.
            l.notes = {0};
        } else if (!haveFrequency && !haveNotes) {
            return fail(where, "a " + wave->get<std::string>() + " layer needs a \"frequency\" or \"notes\"");
        }
        if (haveNotes && l.to > 0) return fail(where, "\"to\" sweeps one tone; it cannot be used with \"notes\"");
        if (haveStep && !haveNotes) return fail(where, "\"step\" spaces the notes of \"notes\"; this layer has none");
        // Without a step the notes follow one another directly, each release tail sounding under
        // the start of the next note.
        if (!haveStep) l.step = l.duration;
        return true;
    }

private:
    std::string& error_;
};

// Smooths the jump of a saw or square, which would otherwise alias. `t` is the phase in 0-1 and
// `dt` the phase advanced per sample. The value goes from 0 up to 1 just before the wrap, from -1
// back to 0 just after it, and is 0 further away. For a saw at phase 0 that gives -1 - (-1) = 0,
// the middle of its jump.
double polyBlep(double t, double dt) {
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1;
    }
    if (t > 1 - dt) {
        t = (t - 1) / dt;
        return t * t + t + t + 1;
    }
    return 0;
}

// The gain, 0 to 1, at t seconds into a note: a linear attack, a linear decay to sustain, then
// release from `duration` on. With the defaults, t = 0.0025 is halfway up the attack and gives
// 0.5; halfway through the release it is (1 - 0.5) squared, 0.25.
double envelope(const Layer& l, double t) {
    auto gate = [&](double u) {
        // With an attack of 0 this branch is never taken, so nothing is divided by zero.
        if (u < l.attack) return u / l.attack;
        if (l.decay <= 0) return l.sustain;
        return 1 + (l.sustain - 1) * std::min(1.0, (u - l.attack) / l.decay);
    };
    if (t < l.duration) return gate(t);
    if (l.release <= 0) return 0.0;
    // The tail starts from the level reached at `duration`, not from sustain. A 0.1 s attack cut
    // off at 0.05 s therefore fades from 0.5 without a jump.
    double x = std::min(1.0, (t - l.duration) / l.release);
    // A curved tail sounds like a natural decay and ends without a step.
    return gate(l.duration) * (1 - x) * (1 - x);
}

// Adds one note to the mix, leaving what is already there. Phase, filter and noise state are
// local, so each note starts afresh and the order of notes affects at most the rounding of the
// sums.
void renderNote(const Layer& l, double noteStart, double f0, int rate, std::vector<double>& out) {
    const double twoPi = 2 * 3.14159265358979323846;
    const double length = l.duration + l.release;
    const std::size_t first = static_cast<std::size_t>(std::llround(noteStart * rate));
    const std::size_t count = static_cast<std::size_t>(std::llround(length * rate));
    const double f1 = l.to > 0 ? l.to : f0;
    const bool sweep = f1 != f0;
    // The coefficient of a one-pole low-pass: 1000 Hz at 44100 gives about 0.133. It lies between
    // 0 and 1, so the filter never exceeds the range of its input, which peakBound relies on.
    const double lowpassGain = l.lowpass > 0 ? 1 - std::exp(-twoPi * l.lowpass / rate) : 1;
    double phase = 0, filtered = 0;
    // Unsigned arithmetic wraps by definition, so a seed gives the same noise on every run and
    // platform.
    std::uint32_t noise = l.seed * 2654435761u + 1;
    // The start and length are rounded separately and can end a frame past the rounded total: half
    // a frame each rounds to 1 + 1, while the sum rounds to 1. Hence the check on out.size().
    for (std::size_t i = 0; i < count && first + i < out.size(); ++i) {
        const double t = static_cast<double>(i) / rate;
        double v = 0;
        if (l.wave == Wave::Noise) {
            noise ^= noise << 13;
            noise ^= noise >> 17;
            noise ^= noise << 5;
            // Maps the 32-bit range onto -1 up to just below 1.
            v = static_cast<double>(noise) / 2147483648.0 - 1;
        } else {
            // A steady note skips the sweep's pow: f0 * pow(1, p) is f0 exactly.
            double f = f0;
            // Progress stops at 1, so the release holds the final pitch. Halfway from 400 to 100
            // Hz the exponential sweep is at 200, equal steps in pitch, and the linear one at 250.
            if (sweep) {
                const double p = std::min(1.0, t / l.duration);
                f = l.linearSweep ? f0 + (f1 - f0) * p : f0 * std::pow(f1 / f0, p);
            }
            // Depth is in semitones either way: 12 swings between half and double the frequency.
            if (l.vibratoDepth > 0) f *= std::pow(2.0, l.vibratoDepth / 12 * std::sin(twoPi * l.vibratoRate * t));
            // Capped at half a cycle per sample, so the two smoothing windows of polyBlep don't
            // overlap and one subtraction below is enough to wrap the phase.
            const double dt = std::min(0.5, f / rate);
            switch (l.wave) {
                case Wave::Sine:
                    v = std::sin(twoPi * phase);
                    break;
                case Wave::Triangle:
                    // Starts at 1, reaches -1 at half a cycle and returns. It has no jump, so it
                    // needs no smoothing.
                    v = 4 * std::fabs(phase - 0.5) - 1;
                    break;
                case Wave::Saw:
                    v = 2 * phase - 1 - polyBlep(phase, dt);
                    break;
                case Wave::Square:
                    // The rising edge is at phase 0 and the falling one at `duty`. The second term
                    // shifts the phase so the falling edge lands on 0: with duty 0.25, phase 0.25
                    // gives fmod(1.0, 1.0) = 0.
                    v = (phase < l.duty ? 1.0 : -1.0) + polyBlep(phase, dt) -
                        polyBlep(std::fmod(phase + 1 - l.duty, 1.0), dt);
                    break;
                case Wave::Noise:
                    break;
            }
            // The phase is accumulated rather than computed from t, so a changing frequency bends
            // the wave without breaking it.
            phase += dt;
            if (phase >= 1) phase -= 1;
        }
        if (l.lowpass > 0) v = filtered += lowpassGain * (v - filtered);
        double amp = l.volume * envelope(l, t);
        // Swings between 1 and 1 - depth, starting at 1, so tremolo only ever lowers the level.
        if (l.tremoloDepth > 0) amp *= 1 - l.tremoloDepth * (0.5 - 0.5 * std::cos(twoPi * l.tremoloRate * t));
        out[first + i] += v * amp;
    }
}

// Sums in double and applies the sound's volume before measuring `peak`, so the peak describes the
// finished mix. Nothing is clamped; the caller decides what a peak above 1 means.
std::vector<float> renderMix(const std::vector<Layer>& layers, int sampleRate, std::size_t frames, double volume,
                             double& peak) {
    std::vector<double> mix(frames, 0.0);
    for (const Layer& l : layers)
        for (std::size_t n = 0; n < l.notes.size(); ++n)
            renderNote(l, l.start + static_cast<double>(n) * l.step, l.notes[n], sampleRate, mix);
    peak = 0;
    for (double& s : mix) {
        s *= volume;
        peak = std::max(peak, std::fabs(s));
    }
    return {mix.begin(), mix.end()};
}

// The most any one layer's wave can reach: 1, except a square whose two edges
// are so close that their smoothing overlaps (then 3, bounding each term).
double waveBound(const Layer& l, int sampleRate) {
    if (l.wave != Wave::Square) return 1;
    double fMax = l.to > 0 ? l.to : 0;
    for (double f : l.notes) fMax = std::max(fMax, f);
    // The highest pitch vibrato can reach, because a higher pitch widens the smoothing.
    fMax *= std::pow(2.0, l.vibratoDepth / 12);
    // With a duty of 0.05 at 44100 Hz, 1000 Hz needs 2 * 0.0227 = 0.045 of a cycle and the bound
    // is 1; 2000 Hz needs 0.091, so the edges meet and it is 3.
    const double dt = std::min(0.5, fMax / sampleRate);
    return l.duty >= 2 * dt && 1 - l.duty >= 2 * dt ? 1 : 3;
}

// An upper bound of the mix before the sound's volume: the most, at any
// moment, of the notes sounding together, each its layer's volume (the
// envelope, tremolo and low-pass never exceed 1) times its wave's bound.
double peakBound(const std::vector<Layer>& layers, int sampleRate) {
    std::vector<std::pair<double, double>> edges;  // (time, +weight at a start, -weight at an end)
    for (const Layer& l : layers) {
        const double weight = l.volume * waveBound(l, sampleRate);
        const double slack = 2.0 / sampleRate;  // a note's start and length are rounded to samples
        for (std::size_t n = 0; n < l.notes.size(); ++n) {
            const double start = l.start + static_cast<double>(n) * l.step;
            edges.emplace_back(start - slack, weight);
            edges.emplace_back(start + l.duration + l.release + slack, -weight);
        }
    }
    // At one time the starts come first: touching notes count as together.
    std::sort(edges.begin(), edges.end(), [](const auto& x, const auto& y) {
        return x.first != y.first ? x.first < y.first : x.second > y.second;
    });
    // Walks the edges in time with a running sum. Layers of 0.5 and 0.4 give 0.9 if they overlap
    // and 0.5 if they don't.
    double sum = 0, bound = 0;
    for (const auto& e : edges) bound = std::max(bound, sum += e.second);
    return bound;
}

}  // namespace

// Checks the whole description, then makes a mono clip. Clipping must be reported now, not at
// first play, so rendering is put off only when the bound rules it out.
ClipResult synthesizeClip(std::string name, const json& d) {
    std::string error;
    Reader r(error);
    if (!d.is_object()) return fail("expected a JSON object describing the sound");
    auto format = d.find("format");
    if (format == d.end() || !format->is_number_integer() || format->get<int>() != 1)
        return fail("format: expected \"format\": 1");
    // `rate` is a double because Reader::number writes one; the integer check below makes the
    // later cast to int exact.
    double rate = kDefaultRate, volume = 1;
    std::vector<Layer> layers;
    bool haveLayers = false;
    for (auto it = d.begin(); it != d.end(); ++it) {
        const std::string& k = it.key();
        if (k == "format") continue;
        if (k == "description") {
            if (!it->is_string()) return fail("description: expected a string, got " + jsonKind(*it));
        } else if (k == "sampleRate") {
            if (!it->is_number_integer())
                return fail("sampleRate: expected a whole number of Hz, got " + jsonKind(*it));
            if (!r.number(*it, k, 8000, 96000, rate)) return fail(error);
        } else if (k == "volume") {
            if (!r.number(*it, k, 0, 1, volume)) return fail(error);
        } else if (k == "layers") {
            haveLayers = true;
            if (!it->is_array() || it->empty() || it->size() > kMaxLayers)
                return fail("layers: expected a list of 1 to " + std::to_string(kMaxLayers) + " layers, got " +
                            jsonKind(*it));
            layers.resize(it->size());
            for (std::size_t i = 0; i < it->size(); ++i)
                if (!r.layer((*it)[i], "layers[" + std::to_string(i) + "]", layers[i], i)) return fail(error);
        } else {
            return fail("unknown key \"" + k + "\" (a sound has format, description, sampleRate, volume, layers)");
        }
    }
    if (!haveLayers) return fail("layers: a sound needs at least one layer");

    // The latest end of any layer. Start 0.1, three notes at step 0.2, duration 0.2 and release
    // 0.02 give 0.1 + 0.4 + 0.22 = 0.72 s, or 31752 frames at 44100 Hz.
    double length = 0;
    for (const Layer& l : layers)
        length = std::max(length, l.start + static_cast<double>(l.notes.size() - 1) * l.step + l.duration + l.release);
    // Tested before any buffer of that length is allocated.
    if (length > kMaxLength)
        return fail("the sound lasts " + Reader::shown(length) + " s; clips are at most " + Reader::shown(kMaxLength) +
                    " s");
    const int sampleRate = static_cast<int>(rate);
    const auto frames = static_cast<std::size_t>(std::llround(length * sampleRate));
    // A sound that provably cannot clip waits until its samples are wanted.
    if (peakBound(layers, sampleRate) * volume < 0.999)
        return {std::make_shared<AudioClip>(std::move(name), sampleRate, frames,
                                            [layers = std::move(layers), sampleRate, frames, volume] {
                                                // The bound has already settled the question of
                                                // clipping, so this peak is dropped.
                                                double peak = 0;
                                                return renderMix(layers, sampleRate, frames, volume, peak);
                                            }),
                {}};
    // The bound can be pessimistic: two layers of 0.6 add up to 1.2 on paper, yet their waves may
    // never peak together. Here the real peak decides, and the samples just rendered are kept.
    double peak = 0;
    std::vector<float> samples = renderMix(layers, sampleRate, frames, volume, peak);
    if (peak > 1.0)
        return fail("the mix peaks at " + Reader::shown(peak) +
                    ", above 1.0, so it would clip: lower the volumes of the layers or of the sound");
    return {std::make_shared<AudioClip>(std::move(name), sampleRate, 1, std::move(samples)), {}};
}

// ---------------------------------------------------------------------------
// Loading and the cache

namespace {

// The stamp is the file's at the time of loading; the entry serves only while fileStamp still
// returns the same value. Failures are not stored.
struct CacheEntry {
    long long stamp = 0;
    ClipRef clip;
};

std::map<std::string, CacheEntry>& cache() {
    // A local static is built on first use, so the cache works even when called while other files'
    // globals are being set up.
    static std::map<std::string, CacheEntry> c;
    return c;
}

constexpr std::size_t kMaxClipRef = 200;

}  // namespace

ClipResult loadClipFile(const std::string& path, std::string name) {
    // Taken before the file is read. If the file changes in between, the older stamp is stored
    // with the clip and the next load reads it again.
    const long long stamp = fileStamp(path);
    if (stamp < 0) return fail("cannot read " + path);
    // The name has to match too, because the clip carries it; the same path under another name is
    // loaded anew and replaces the entry.
    if (auto it = cache().find(path);
        it != cache().end() && it->second.stamp == stamp && it->second.clip->name() == name)
        return {it->second.clip, {}};
    std::string bytes;
    if (std::string error; !readRegularFile(path, bytes, error)) return fail(error);
    ClipResult result;
    const std::string ext = fs::path(path).extension().string();
    if (ext == ".wav") {
        result = readWav(std::move(name), bytes);
    } else if (ext == ".json") {
        std::vector<DataError> errors;
        json doc;
        if (!parseJsonText(bytes, path, doc, errors))
            result = fail(errors.empty() ? "bad JSON" : errors.front().message);
        else
            result = synthesizeClip(std::move(name), doc);
    } else {
        result = fail("a clip is a .wav or a .json file");
    }
    if (!result) {
        // checkClips in audio.cpp cuts off exactly this "path: " prefix, so the two must change
        // together.
        result.error = path + ": " + result.error;
        return result;
    }
    cache()[path] = {stamp, result.clip};
    return result;
}

// The folders to search, in order: those of the running engine's content library, or the built-in
// content folder when there is no engine or its scene provider is of another type.
std::vector<std::string> clipSearchDirs() {
    std::vector<std::string> dirs;
    const ContentLibrary* library = nullptr;
    if (Engine* e = Engine::currentOrNull()) library = dynamic_cast<const ContentLibrary*>(e->sceneProvider());
    if (library) {
        return library->searchDirs();
    } else {
        dirs.emplace_back(MINIHAUL_CONTENT_DIR);
    }
    return dirs;
}

// The first folder holding either extension decides, so a .json there beats a .wav in a later
// folder. If that file fails to load, its error is returned and the search doesn't go on.
ClipResult loadClip(const std::string& ref) {
    if (!isSafeRelativePath(ref)) return fail("bad clip reference \"" + ref + "\"");
    // The same order as the content library's own check: a .wav wins over a .json.
    for (const auto& dir : clipSearchDirs())
        for (const char* ext : {".wav", ".json"}) {
            std::string path = dir + "/audio/" + ref + ext;
            std::error_code ec;  // a name too long for the file system is just not there
            if (fs::exists(path, ec)) return loadClipFile(path, ref);
        }
    std::string folders;
    for (const auto& dir : clipSearchDirs()) folders += (folders.empty() ? "" : ", ") + dir;
    return fail("no clip \"" + ref + "\" (looked for audio/" + ref + ".wav and .json in " + folders + ")");
}

// Clips still referenced elsewhere live on through their shared pointers; the next load of a path
// reads the file again.
void clearClipCache() {
    cache().clear();
}
std::size_t cachedClipCount() {
    return cache().size();
}

// Does the work once, while scene data is compiled: a missing or broken clip is reported against
// its field, and applying the result is just a pointer assignment. Null clears the field.
bool FieldTraits<ClipRef>::compile(const json& j, CompileContext& ctx, Compiled<ClipRef>& out) {
    if (j.is_null()) {
        out = [](ClipRef& f, const ApplyContext&) { f.reset(); };
        return true;
    }
    auto c = j.is_object() ? j.find("clip") : j.end();
    // The object test comes first, so `c` is looked at only when it came from an object. Extra
    // keys are refused by the size check.
    if (!j.is_object() || c == j.end() || !c->is_string() || j.size() != 1)
        return ctx.error("expected {\"clip\": \"name\"} or null, got " + jsonKind(j));
    const std::string ref = c->get<std::string>();
    // File systems refuse long names with an error, not a "no such file".
    if (ref.size() > kMaxClipRef)
        return ctx.error("clip reference of " + std::to_string(ref.size()) + " characters; at most " +
                         std::to_string(kMaxClipRef));
    if (!ctx.checkClip) return ctx.error("clips cannot be used here");
    std::string error;
    if (!ctx.checkClip(ref, error)) return ctx.error(error);
    ClipResult loaded = loadClip(ref);
    if (!loaded) return ctx.error("clip \"" + ref + "\": " + loaded.error);
    ClipRef clip = loaded.clip;
    // The captured pointer keeps the clip alive even after the cache is cleared, and every field
    // set by this closure shares the one clip.
    out = [clip](ClipRef& f, const ApplyContext&) { f = clip; };
    return true;
}

}  // namespace mh
