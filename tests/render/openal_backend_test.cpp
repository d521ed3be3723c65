// What the player hears, rendered into memory through OpenAL's loopback device.
#include "engine/platform/openal_backend.h"

#include <gtest/gtest.h>

#include <cmath>

namespace mh {
namespace {

// Plays short test tones through a loopback backend and judges them by the peak of the rendered
// samples and the number of sources still playing. Sound moves on only as seconds() renders, not
// with the clock, so the tests start a sound, render a stretch to let it run and measure the next
// one. SetUp opens a new backend for each test, and skips the test with the error text when none
// can be opened.
constexpr int kRate = 22050;

// A steady tone: its loudness is easy to read back.
AudioClip tone(const char* name, float seconds, float amplitude = 0.5f) {
    std::vector<float> s(static_cast<std::size_t>(seconds * kRate));
    // At 22050 samples a second a 441 Hz sine repeats after 50 samples, so even a 0.05 s window of
    // 1102 samples holds 22 cycles and its peak comes close to the amplitude.
    for (std::size_t i = 0; i < s.size(); ++i)
        s[i] = amplitude * std::sin(2 * kPi * 441 * static_cast<float>(i) / kRate);
    return AudioClip(name, kRate, 1, std::move(s));
}

float peak(const std::vector<float>& v) {
    float p = 0;
    for (float x : v) p = std::max(p, std::fabs(x));
    return p;
}

class OpenAlBackendTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        al = OpenAlBackend::openLoopback(kRate, error);
        if (!al) GTEST_SKIP() << error;
    }
    std::vector<float> seconds(float s) { return al->render(static_cast<int>(s * kRate)); }
    std::unique_ptr<OpenAlBackend> al;
    AudioClip beep = tone("beep", 0.2f);
};

TEST_F(OpenAlBackendTest, OneShotsOverlapAndEndOnTheirOwn) {
    EXPECT_EQ(peak(seconds(0.05f)), 0);
    al->playOneShot(beep, {}, "a");
    float one = peak(seconds(0.05f));
    EXPECT_GT(one, 0.05f);
    al->playOneShot(beep, {}, "a");
    al->playOneShot(beep, {}, "b");
    EXPECT_EQ(al->playingSources(), 3);  // none cut the others off
    // The first beep has 0.15 s left and the later two 0.2 s, so 0.3 s outlasts them.
    seconds(0.3f);
    EXPECT_EQ(al->playingSources(), 0);
    EXPECT_EQ(peak(seconds(0.05f)), 0);
}

TEST_F(OpenAlBackendTest, VolumePitchAndLoopShapeAVoice) {
    VoiceSettings half;
    half.volume = 0.5f;
    al->playOneShot(beep, {}, "full");
    float full = peak(seconds(0.1f));
    // Plays out the remaining 0.1 s of the full beep, or it would mix into the half-volume peak.
    seconds(0.2f);
    al->playOneShot(beep, half, "half");
    EXPECT_NEAR(peak(seconds(0.1f)), full / 2, full * 0.1f);
    seconds(0.2f);

    VoiceSettings fast;
    fast.pitch = 2;  // twice as fast: the 0.2 s clip is over after 0.1 s
    al->playOneShot(beep, fast, "fast");
    // At normal pitch 0.07 s would still be left here and the count would be 1.
    seconds(0.13f);
    EXPECT_EQ(al->playingSources(), 0);

    VoiceSettings looped;
    looped.loop = true;
    VoiceId v = al->startVoice(beep, looped, 0, "motor");
    seconds(1.0f);  // five times the clip's length
    EXPECT_GT(peak(seconds(0.05f)), 0.05f);
    looped.volume = 0;
    al->updateVoice(v, looped);
    // Rendered and dropped, so the peak is read only after the new volume has taken hold.
    seconds(0.05f);
    EXPECT_LT(peak(seconds(0.05f)), 1e-3f);
    al->stopVoice(v);
    EXPECT_EQ(al->playingSources(), 0);
}

TEST_F(OpenAlBackendTest, DistanceFadesAPlacedSoundAndMuteSilencesEverything) {
    al->setListener({0, 0, 0}, Quat::identity(), {0, 0, 0});
    VoiceSettings placed;
    placed.loop = true;
    placed.spatialBlend = 1;
    placed.minDistance = 1;
    placed.position = {0, 0, 1};
    VoiceId v = al->startVoice(beep, placed, 0, "horn");
    seconds(0.05f);
    float near = peak(seconds(0.05f));
    placed.position = {0, 0, 20};
    al->updateVoice(v, placed);
    seconds(0.05f);
    float far = peak(seconds(0.05f));
    EXPECT_LT(far, near / 4) << near << " vs " << far;
    al->setMuted(true);
    seconds(0.05f);
    EXPECT_EQ(peak(seconds(0.05f)), 0);
    al->setMuted(false);
    // The horn loops and would not end by itself, so the zero count has to come from this call.
    al->stopAll();
    EXPECT_EQ(al->playingSources(), 0);
}

// The scene that started them is leaving: its sources' voices stop, a
// one-shot already sounding is heard to its end.
TEST_F(OpenAlBackendTest, StoppingTheVoicesLetsOneShotsRingOut) {
    VoiceSettings looped;
    looped.loop = true;
    al->startVoice(beep, looped, 0, "motor");
    al->playOneShot(beep, {}, "click");
    seconds(0.05f);
    al->stopVoices();
    EXPECT_EQ(al->playingSources(), 1);
    EXPECT_GT(peak(seconds(0.05f)), 0.05f);
    // With the two 0.05 s stretches before it this makes 0.25 s, past the click's 0.2 s.
    seconds(0.15f);
    EXPECT_EQ(al->playingSources(), 0);
    al->playOneShot(beep, {}, "click");
    al->stopAll();
    EXPECT_EQ(al->playingSources(), 0);
}

}  // namespace
}  // namespace mh
