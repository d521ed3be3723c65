// The WAV reader takes 16-bit PCM and refuses anything else with a reason;
// no file, however broken, may crash it.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/audio/audio.h"

using ::testing::HasSubstr;

namespace mh {
namespace {

// Builds WAV files in memory, byte by byte, and feeds them to readWav(). The helpers nest: u16()
// and u32() write little-endian numbers, fmtBody() and samples() make chunk bodies, chunk() adds
// an id and size, and riff() wraps the lot. Because the sizes are computed from the real contents,
// a test can spoil one detail and leave the rest consistent, so the reader gets as far as the
// check that is meant. The tests cover good files, a round trip through the encoder, one bad file
// per reason, and cut or altered bytes.
std::string u32(std::uint32_t v) {
    return {static_cast<char>(v & 0xFF), static_cast<char>(v >> 8 & 0xFF), static_cast<char>(v >> 16 & 0xFF),
            static_cast<char>(v >> 24 & 0xFF)};
}
std::string u16(std::uint16_t v) {
    return {static_cast<char>(v & 0xFF), static_cast<char>(v >> 8 & 0xFF)};
}

// The size field counts the body without the pad byte: the 7-byte "INFOabc" is written with size 7
// and takes 16 bytes in all. Passing false for pad leaves an odd body unpadded.
std::string chunk(const std::string& id, const std::string& body, bool pad = true) {
    std::string c = id + u32(static_cast<std::uint32_t>(body.size())) + body;
    if (pad && body.size() % 2) c += '\0';
    return c;
}

// Block align and byte rate are derived from the other values, so they agree unless a test
// overwrites them: 2 channels of 16 bits at 48000 give 4 and 192000. The body is 16 bytes long.
std::string fmtBody(std::uint16_t tag, std::uint16_t channels, std::uint32_t rate, std::uint16_t bits = 16) {
    std::uint16_t align = static_cast<std::uint16_t>(channels * bits / 8);
    return u16(tag) + u16(channels) + u32(rate) + u32(rate * align) + u16(align) + u16(bits);
}

std::string samples(const std::vector<std::int16_t>& s) {
    std::string out;
    // The cast keeps the bit pattern, so -32768 becomes 0x8000 and is written as 00 80.
    for (std::int16_t v : s) out += u16(static_cast<std::uint16_t>(v));
    return out;
}

std::string riff(const std::string& chunks) {
    // The RIFF size leaves out its own 8-byte header but includes the four letters of "WAVE",
    // hence the 4.
    return "RIFF" + u32(static_cast<std::uint32_t>(chunks.size() + 4)) + "WAVE" + chunks;
}

const std::string kMono = fmtBody(1, 1, 22050);
// Zero, one half and both ends of the 16-bit range, 8 bytes in all.
const std::string kData = samples({0, 16384, -32768, 32767});

TEST(WavReader, ReadsMonoSamplesScaledToUnitRange) {
    ClipResult r = readWav("blip", riff(chunk("fmt ", kMono) + chunk("data", kData)));
    ASSERT_TRUE(r) << r.error;
    EXPECT_EQ(r.clip->name(), "blip");
    EXPECT_EQ(r.clip->sampleRate(), 22050);
    EXPECT_EQ(r.clip->channels(), 1);
    // Samples are divided by 32768, a power of two, so the floats are exact and can be compared
    // for equality. The largest positive value stays just under 1.
    EXPECT_THAT(r.clip->samples(), ::testing::ElementsAre(0.0f, 0.5f, -1.0f, 32767.0f / 32768.0f));
    EXPECT_FLOAT_EQ(r.clip->length(), 4.0f / 22050);
}

TEST(WavReader, AcceptsStereoExtensibleAndChunksItDoesNotKnow) {
    // An odd-sized LIST chunk with its pad byte, before and after the format.
    const std::string list = chunk("LIST", "INFOabc");
    // The extensible form adds a 2-byte size and 22 more bytes to the plain 16. The real format
    // tag, 1 for PCM, opens the sub-format at its end, and the reader has to take it from there.
    std::string extensible = fmtBody(0xFFFE, 2, 48000) + u16(22) + u16(16) + u32(3) + u16(1) +
                             std::string("\x00\x00\x00\x00\x10\x00\x80\x00\x00\xAA\x00\x38\x9B\x71", 14);
    ClipResult r = readWav("st", riff(list + chunk("fmt ", extensible) + list + chunk("data", kData)));
    ASSERT_TRUE(r) << r.error;
    EXPECT_EQ(r.clip->channels(), 2);
    // Four values over two channels make two frames; length counts frames, not values.
    EXPECT_EQ(r.clip->frames(), 2u);
    EXPECT_FLOAT_EQ(r.clip->length(), 2.0f / 48000);
}

TEST(WavReader, ReadsBackWhatTheEncoderWrites) {
    AudioClip stereo("s", 11025, 2, {0.0f, 0.25f, -0.5f, 1.0f, -1.0f, 0.001f});
    ClipResult r = readWav("s", encodeWav(stereo));
    ASSERT_TRUE(r) << r.error;
    EXPECT_EQ(r.clip->sampleRate(), 11025);
    EXPECT_EQ(r.clip->channels(), 2);
    ASSERT_EQ(r.clip->samples().size(), stereo.samples().size());
    // One 16-bit step of tolerance: 1.0 does not fit and comes back as 32767 / 32768, and 0.001
    // falls between two steps.
    for (std::size_t i = 0; i < stereo.samples().size(); ++i)
        EXPECT_NEAR(r.clip->samples()[i], stereo.samples()[i], 1.0 / 32768) << i;
}

TEST(WavReader, RefusesMalformedFilesWithAReason) {
    const std::string good = riff(chunk("fmt ", kMono) + chunk("data", kData));
    std::string riffTooBig = good;
    // The size field is at byte 4. The file has 52 bytes, so the right value is 44; writing 52
    // claims 8 bytes that are not there.
    riffTooBig.replace(4, 4, u32(static_cast<std::uint32_t>(good.size())));
    // The chunk claims 400 bytes and has 8. The outer size is still right, so the error comes from
    // the data chunk.
    std::string dataTooBig = riff(chunk("fmt ", kMono) + "data" + u32(400) + kData);
    std::string badAlign = fmtBody(1, 1, 22050);
    // Block align is at byte 12 of the format body, where 16-bit mono has 2.
    badAlign.replace(12, 2, u16(4));
    std::string badByteRate = fmtBody(1, 1, 22050);
    // The byte rate is at byte 8 and would be 44100.
    badByteRate.replace(8, 4, u32(1));
    struct Case {
        const char* name;
        std::string bytes;
        const char* error;
    } cases[] = {
        {"empty", "", "too short"},
        {"tiny", "RIFF", "too short"},
        {"not riff", "RIFX" + good.substr(4), "does not start with \"RIFF\""},
        {"not wave", good.substr(0, 8) + "AVI " + good.substr(12), "not \"WAVE\""},
        {"riff size beyond the file", riffTooBig, "truncated"},
        {"data beyond the file", dataTooBig, "past the end"},
        {"cut chunk header", riff(chunk("fmt ", kMono) + "dat"), "cut short"},
        {"no fmt", riff(chunk("data", kData)), "no \"fmt \" chunk"},
        {"no data", riff(chunk("fmt ", kMono)), "no \"data\" chunk"},
        {"fmt too short", riff(chunk("fmt ", kMono.substr(0, 14)) + chunk("data", kData)), "at least 16"},
        {"two fmt", riff(chunk("fmt ", kMono) + chunk("fmt ", kMono) + chunk("data", kData)), "two \"fmt \""},
        {"two data", riff(chunk("fmt ", kMono) + chunk("data", kData) + chunk("data", kData)), "two \"data\""},
        {"float samples", riff(chunk("fmt ", fmtBody(3, 1, 22050, 32)) + chunk("data", kData)), "format tag 3"},
        {"8-bit", riff(chunk("fmt ", fmtBody(1, 1, 22050, 8)) + chunk("data", kData)), "8-bit"},
        {"24-bit", riff(chunk("fmt ", fmtBody(1, 1, 22050, 24)) + chunk("data", kData.substr(0, 6))), "24-bit"},
        {"no channels", riff(chunk("fmt ", fmtBody(1, 0, 22050)) + chunk("data", kData)), "0 channels"},
        {"six channels", riff(chunk("fmt ", fmtBody(1, 6, 22050)) + chunk("data", kData)), "6 channels"},
        {"zero rate", riff(chunk("fmt ", fmtBody(1, 1, 0)) + chunk("data", kData)), "sample rate 0"},
        {"bad block align", riff(chunk("fmt ", badAlign) + chunk("data", kData)), "block align 4"},
        {"bad byte rate", riff(chunk("fmt ", badByteRate) + chunk("data", kData)), "byte rate 1"},
        {"short extensible", riff(chunk("fmt ", fmtBody(0xFFFE, 1, 22050) + u16(0)) + chunk("data", kData)),
         "too short for its sub-format"},
        {"empty data", riff(chunk("fmt ", kMono) + chunk("data", "")), "no samples"},
        {"half a frame", riff(chunk("fmt ", kMono) + chunk("data", kData + "\x01", false)), "whole number"},
        {"half a stereo frame", riff(chunk("fmt ", fmtBody(1, 2, 22050)) + chunk("data", kData.substr(0, 6))),
         "whole number of 4-byte frames"},
    };
    for (const Case& c : cases) {
        ClipResult r = readWav("x", c.bytes);
        EXPECT_FALSE(r) << c.name;
        // The reason must match too, so a file refused by some other check fails the test.
        EXPECT_THAT(r.error, HasSubstr(c.error)) << c.name;
    }
}

TEST(WavReader, SurvivesEveryCutAndEveryCorruptedByte) {
    const std::string good = riff(chunk("LIST", "INFOabc") + chunk("fmt ", kMono) + chunk("data", kData));
    // Stops one short of the full size: each cut leaves less than the RIFF header promises, so
    // each must be refused.
    for (std::size_t n = 0; n < good.size(); ++n) {
        ClipResult cut = readWav("x", std::string_view(good).substr(0, n));
        EXPECT_FALSE(cut) << "cut at " << n;
        EXPECT_FALSE(cut.error.empty()) << "cut at " << n;
        for (char junk : {'\x00', '\xFF', '\x7F'}) {
            // A fresh copy each time, so at most one byte differs from the good file.
            std::string bad = good;
            bad[n] = junk;
            ClipResult r = readWav("x", bad);  // under the sanitizers: no read out of bounds
            // Either outcome is allowed, since a changed sample or a byte in the LIST text leaves
            // a readable file. What is accepted must hold whole frames, and what is refused must
            // say why.
            if (r)
                EXPECT_EQ(r.clip->samples().size() % static_cast<std::size_t>(r.clip->channels()), 0u);
            else
                EXPECT_FALSE(r.error.empty());
        }
    }
}

}  // namespace
}  // namespace mh
