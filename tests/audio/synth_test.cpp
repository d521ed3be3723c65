// Synthesised clips: the description format, and the fourteen effects of
// the sound-effect service rendered and listened to by numbers.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/audio/audio.h"

using nlohmann::json;
using ::testing::HasSubstr;

namespace mh {
namespace {

// Renders clips from JSON descriptions and judges the samples by measurement, since a test cannot
// listen. Small descriptions go through synth() to check length, pitch, repeatability and error
// messages. The game's effect files are loaded with fx() and reduced to a few numbers, which are
// held against limits and against each other. Two measures do the listening: energyAt() tells how
// strong one pitch is in a stretch of time, and zeroCrossings() gives the rough pitch or
// brightness. Both index the samples by time alone, so they expect mono clips.
ClipResult synth(const std::string& text) {
    return synthesizeClip("t", json::parse(text));
}

// Energy of one frequency in a stretch of the clip (the Goertzel filter).
double energyAt(const AudioClip& c, double hz, double from, double to) {
    const auto& s = c.samples();
    // Seconds become sample indexes, and the end is held to the clip's length so a stretch running
    // past it reads nothing beyond the samples.
    const std::size_t a = static_cast<std::size_t>(from * c.sampleRate());
    const std::size_t b = std::min(s.size(), static_cast<std::size_t>(to * c.sampleRate()));
    // The filter needs one cosine per frequency: for 440 Hz at 8000 samples a second, 2 *
    // cos(0.3456) is about 1.88.
    const double w = 2 * std::cos(2 * 3.14159265358979 * hz / c.sampleRate());
    double s1 = 0, s2 = 0;
    for (std::size_t i = a; i < b; ++i) {
        double s0 = s[i] + w * s1 - s2;
        s2 = s1;
        s1 = s0;
    }
    // The last two filter states give the squared strength without complex numbers. Even after the
    // division, a steady tone scores higher over a longer stretch, so compare only stretches of
    // equal length. The max keeps an empty stretch from dividing by zero.
    return (s1 * s1 + s2 * s2 - w * s1 * s2) / static_cast<double>(std::max<std::size_t>(1, b - a));
}

// Counts sign changes between neighbouring samples, starting one sample in because each is
// compared with the one before. Zero counts as positive: -0.1, 0, 0.2, -0.3 gives 2. A plain tone
// crosses twice per cycle, so the count is about 2 * frequency * seconds.
int zeroCrossings(const AudioClip& c, double from, double to) {
    const auto& s = c.samples();
    int n = 0;
    for (std::size_t i = static_cast<std::size_t>(from * c.sampleRate()) + 1;
         i < std::min(s.size(), static_cast<std::size_t>(to * c.sampleRate())); ++i)
        if ((s[i - 1] < 0) != (s[i] < 0)) ++n;
    return n;
}

TEST(SynthClip, LengthIsTheLastLayerEndIncludingNotesAndRelease) {
    ClipResult r = synth(R"({"format": 1, "sampleRate": 8000, "layers": [
        {"wave": "sine", "frequency": 440, "duration": 0.2, "release": 0.05, "volume": 0.6},
        {"wave": "square", "notes": ["C5", "E5", "G5"], "step": 0.1, "duration": 0.08, "start": 0.1, "release": 0.1, "volume": 0.3}]})");
    ASSERT_TRUE(r) << r.error;
    EXPECT_EQ(r.clip->sampleRate(), 8000);
    // The second layer ends last: it starts at 0.1, its third note begins two steps of 0.1 later,
    // then come 0.08 of duration and 0.1 of release, 0.48 s in all. The first layer is over at
    // 0.25 s.
    EXPECT_NEAR(r.clip->length(), 0.1 + 0.2 + 0.08 + 0.1, 1e-3);
    EXPECT_EQ(r.clip->samples().front(), 0.0f);  // the envelope starts at rest: no click
    EXPECT_NEAR(r.clip->samples().back(), 0.0f, 1e-3);
}

TEST(SynthClip, PitchFollowsFrequencyNoteNamesAndSweeps) {
    ClipResult a4 = synth(R"({"format": 1, "layers": [{"wave": "sine", "frequency": "A4", "duration": 1}]})");
    ASSERT_TRUE(a4) << a4.error;
    // A4 is 440 Hz, so 0.8 s holds 704 crossings. Leaving out the first and last tenth keeps the
    // fades from disturbing the count.
    EXPECT_NEAR(zeroCrossings(*a4.clip, 0.1, 0.9), 2 * 440 * 0.8, 4);
    ClipResult low = synth(R"({"format": 1, "layers": [{"wave": "triangle", "frequency": "Eb3", "duration": 1}]})");
    ASSERT_TRUE(low) << low.error;
    // Checks a flat and another octave: Eb3 is 155.56 Hz, about 249 crossings.
    EXPECT_NEAR(zeroCrossings(*low.clip, 0.1, 0.9), 2 * 155.56 * 0.8, 4);
    ClipResult up = synth(
        R"({"format": 1, "layers": [{"wave": "saw", "frequency": 200, "to": 800, "duration": 1, "lowpass": 5000}]})");
    ASSERT_TRUE(up) << up.error;
    // A sweep from 200 to 800 Hz passes 750 Hz at about 0.92 s if linear and 0.95 s if
    // exponential, inside the late stretch either way. A saw also has overtones that can touch 750
    // Hz early on, so a ratio is asked for and not silence. Both stretches last 0.13 s.
    EXPECT_GT(energyAt(*up.clip, 750, 0.85, 0.98), 5 * energyAt(*up.clip, 750, 0.02, 0.15));
    EXPECT_GT(energyAt(*up.clip, 210, 0.02, 0.15), 5 * energyAt(*up.clip, 210, 0.85, 0.98));
}

TEST(SynthClip, NoiseIsTheSameEveryRender) {
    const char* text = R"({"format": 1, "layers": [{"wave": "noise", "duration": 0.1, "lowpass": 2000}]})";
    ClipResult a = synth(text), b = synth(text);
    ASSERT_TRUE(a && b);
    // Exact equality, sample by sample: the noise has to start from the same state on each render
    // and may not carry anything over from the last one.
    EXPECT_EQ(a.clip->samples(), b.clip->samples());
    // Two silent clips would also be equal, so this makes sure there is noise to compare.
    EXPECT_GT(a.clip->peak(), 0.05f);
}

TEST(SynthClip, BadDescriptionsSayWhatIsWrong) {
    // Each text must be well-formed JSON, since synth() parses it before the synthesiser sees it.
    // Some cases hang on a sum: start 25 plus duration 10 is 35 s, over the limit of 30, and two
    // equal sines at full volume peak at 2.
    struct Case {
        const char* text;
        const char* error;
    } cases[] = {
        {R"([1, 2])", "expected a JSON object"},
        {R"({"layers": []})", "\"format\": 1"},
        {R"({"format": 2, "layers": []})", "\"format\": 1"},
        {R"({"format": 1})", "at least one layer"},
        {R"({"format": 1, "layers": []})", "layers: expected a list of 1 to 64"},
        {R"({"format": 1, "volume": 2, "layers": [{"wave": "sine", "frequency": 440, "duration": 1}]})",
         "volume: expected a number from 0 to 1, got 2"},
        {R"({"format": 1, "sampleRate": 100, "layers": [{"wave": "sine", "frequency": 440, "duration": 1}]})",
         "sampleRate: expected a number from 8000 to 96000"},
        {R"({"format": 1, "tempo": 3, "layers": [{"wave": "sine", "frequency": 440, "duration": 1}]})",
         "unknown key \"tempo\""},
        {R"({"format": 1, "layers": [{"frequency": 440, "duration": 1}]})", "layers[0]: every layer needs a \"wave\""},
        {R"({"format": 1, "layers": [{"wave": "sawtooth", "frequency": 440, "duration": 1}]})",
         "layers[0].wave: expected one of \"sine\""},
        {R"({"format": 1, "layers": [{"wave": "sine", "frequency": 440}]})", "needs a \"duration\""},
        {R"({"format": 1, "layers": [{"wave": "sine", "duration": 1}]})", "needs a \"frequency\" or \"notes\""},
        {R"({"format": 1, "layers": [{"wave": "sine", "frequency": 10, "duration": 1}]})",
         "layers[0].frequency: expected a number from 20 to 20000, got 10"},
        {R"({"format": 1, "layers": [{"wave": "sine", "frequency": "H4", "duration": 1}]})",
         "expected a note name such as \"A4\""},
        {R"({"format": 1, "layers": [{"wave": "sine", "notes": ["C4", "X"], "duration": 1}]})", "layers[0].notes[1]"},
        {R"({"format": 1, "layers": [{"wave": "sine", "frequency": 440, "notes": [440], "duration": 1}]})",
         "either \"frequency\" or \"notes\""},
        {R"({"format": 1, "layers": [{"wave": "sine", "notes": [440], "to": 880, "duration": 1}]})",
         "cannot be used with \"notes\""},
        {R"({"format": 1, "layers": [{"wave": "sine", "frequency": 440, "step": 0.1, "duration": 1}]})",
         "this layer has none"},
        {R"({"format": 1, "layers": [{"wave": "noise", "frequency": 440, "duration": 1}]})", "noise has no pitch"},
        {R"({"format": 1, "layers": [{"wave": "sine", "frequency": 440, "duration": 1, "volumne": 1}]})",
         "unknown key \"volumne\""},
        {R"({"format": 1, "layers": [{"wave": "sine", "frequency": 440, "duration": 1, "vibrato": {"rate": 5}}]})",
         "needs both rate and depth"},
        {R"({"format": 1, "layers": [{"wave": "sine", "frequency": 440, "duration": 1, "sweep": "log"}]})",
         "expected \"exponential\" or \"linear\""},
        {R"({"format": 1, "layers": [{"wave": "sine", "frequency": 440, "duration": 10, "start": 25}]})",
         "clips are at most 30 s"},
        {R"({"format": 1, "layers": [{"wave": "sine", "frequency": 440, "duration": 0.2},
                                     {"wave": "sine", "frequency": 440, "duration": 0.2}]})",
         "above 1.0, so it would clip"},
    };
    for (const Case& c : cases) {
        ClipResult r = synth(c.text);
        EXPECT_FALSE(r) << c.text;
        // Only a part of the message is matched, so the wording around it may change, but the key
        // or place it names may not.
        EXPECT_THAT(r.error, HasSubstr(c.error)) << c.text;
    }
}

// The clips of the sound-effect service, one per FxTypes value in order.
const char* const kFxClips[] = {"button",      "game_over",   "game_win",   "place_part", "motor",
                                "signal",      "coin",        "box",        "oil",        "car_break",
                                "truck_crash", "cube_finish", "cube_color", "bomb_cube"};

// Loads one effect from the game's content folder. A failure is recorded but does not end the
// test, because the fatal asserts work only in functions returning void. The result can then be
// null, so callers check it before use.
ClipRef fx(const std::string& name) {
    ClipResult r = loadClipFile(std::string(MINIHAUL_CONTENT_DIR) + "/audio/" + name + ".json", name);
    EXPECT_TRUE(r) << r.error;
    return r.clip;
}

// A rough fingerprint of a clip: how long, how loud on average, and how high or harsh it sounds.
struct Features {
    double length, rms, crossingsPerSecond;
};

// Divides by the sample count and by the length, so the clip must not be empty.
Features features(const AudioClip& c) {
    double sum = 0;
    for (float s : c.samples()) sum += static_cast<double>(s) * s;
    return {c.length(), std::sqrt(sum / static_cast<double>(c.samples().size())),
            zeroCrossings(c, 0, c.length()) / c.length()};
}

TEST(FxClips, EveryEffectIsShortAudibleUnclippedAndEndsQuietly) {
    for (const char* name : kFxClips) {
        ClipRef c = fx(name);
        ASSERT_TRUE(c) << name;
        EXPECT_EQ(c->name(), name);
        EXPECT_GE(c->length(), 0.03f) << name;
        EXPECT_LE(c->length(), 1.2f) << name;
        // Strictly below 1, so no sample sits at full scale, where a clipped wave would be.
        EXPECT_LT(c->peak(), 1.0f) << name;
        EXPECT_GT(c->peak(), 0.2f) << name;
        EXPECT_GT(features(*c).rms, 0.02) << name;
        // A clip that begins or ends away from zero makes a click, so both ends must be close to
        // rest.
        EXPECT_LT(std::fabs(c->samples().front()), 0.02f) << name;
        EXPECT_LT(std::fabs(c->samples().back()), 0.02f) << name;
    }
    // The button plays 0.1 s before a scene change cuts it: it must be over by then.
    EXPECT_LT(fx("button")->length(), 0.1f);
}

TEST(FxClips, NoTwoEffectsSoundAlike) {
    std::vector<Features> f;
    for (const char* name : kFxClips) {
        ClipRef c = fx(name);
        ASSERT_TRUE(c) << name;
        // The assert above stops at a missing clip, so f keeps the order of kFxClips and one index
        // serves both.
        f.push_back(features(*c));
    }
    // The difference is measured against the larger value. With a ratio of 0.1, lengths 0.50 and
    // 0.56 are apart (0.06 > 0.056), but 0.50 and 0.55 are not (0.05 < 0.055).
    auto apart = [](double a, double b, double ratio) { return std::fabs(a - b) > ratio * std::max(a, b); };
    // Each pair is compared once, 91 pairs for 14 clips. Differing clearly in one of the three
    // measures is enough, so a new effect may share its length with another if its loudness or
    // pitch differs.
    for (std::size_t i = 0; i < f.size(); ++i)
        for (std::size_t j = i + 1; j < f.size(); ++j)
            EXPECT_TRUE(apart(f[i].length, f[j].length, 0.1) || apart(f[i].rms, f[j].rms, 0.15) ||
                        apart(f[i].crossingsPerSecond, f[j].crossingsPerSecond, 0.15))
                << kFxClips[i] << " and " << kFxClips[j];
}

TEST(FxClips, WinRisesAndGameOverFalls) {
    ClipRef win = fx("game_win");
    ClipRef over = fx("game_over");
    ASSERT_TRUE(win && over);
    // C5 against C6, an octave higher: the low note leads at the start and the high one later on.
    // Each check compares two pitches over the same stretch, so the stretch length cancels out.
    EXPECT_GT(energyAt(*win, 523.25, 0.0, 0.08), energyAt(*win, 1046.5, 0.0, 0.08));
    EXPECT_GT(energyAt(*win, 1046.5, 0.3, 0.5), energyAt(*win, 523.25, 0.3, 0.5));
    // The same idea downwards: G4 is the stronger at first, then E4 below it.
    EXPECT_GT(energyAt(*over, 392.0, 0.02, 0.24), energyAt(*over, 329.63, 0.02, 0.24));
    EXPECT_GT(energyAt(*over, 329.63, 0.32, 0.45), energyAt(*over, 392.0, 0.32, 0.45));
}

}  // namespace
}  // namespace mh
