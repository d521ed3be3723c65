// Damaged fonts are refused, with the reason, before the rasteriser reads them.
#include "engine/render/font_check.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>

#include "engine/render/font.h"
#include "tests/support/fixture.h"

namespace mh {
namespace {

using Bytes = std::string;

Bytes readFont() {
    std::ifstream in(Font::defaultPath(), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

std::string problemOf(const Bytes& b) {
    return trueTypeProblem(reinterpret_cast<const unsigned char*>(b.data()), b.size());
}

// The directory entry of `tag`: its offset in the file.
std::size_t entryOf(const Bytes& b, const char* tag) {
    const std::size_t count = static_cast<unsigned char>(b[4]) << 8 | static_cast<unsigned char>(b[5]);
    for (std::size_t i = 0; i < count; ++i)
        if (b.compare(12 + i * 16, 4, tag) == 0) return 12 + i * 16;
    return 0;
}

void put32(Bytes& b, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<char>(v >> (24 - 8 * i));
}

TEST(FontCheck, TheShippedFontsPass) {
    const Bytes font = readFont();
    ASSERT_GT(font.size(), 1000u);
    EXPECT_EQ(problemOf(font), "");
}

TEST(FontCheck, DamagedFontsAreRefusedWithTheReason) {
    const Bytes good = readFont();
    ASSERT_GT(good.size(), 1000u);
    struct Case {
        const char* name;
        std::function<void(Bytes&)> damage;
        const char* problem;
    } cases[] = {
        {"empty", [](Bytes& b) { b.clear(); }, "too short for a font header (0 bytes)"},
        {"header only", [](Bytes& b) { b.resize(11); }, "too short for a font header (11 bytes)"},
        {"truncated directory", [](Bytes& b) { b.resize(40); }, "table directory runs past the end"},
        {"truncated halfway", [](Bytes& b) { b.resize(b.size() / 2); }, "lies outside the file"},
        {"random bytes",
         [](Bytes& b) {
             for (std::size_t i = 0; i < b.size(); ++i) b[i] = static_cast<char>(i * 131 + 7);
         },
         "not a TrueType font"},
        {"table past the end", [](Bytes& b) { put32(b, entryOf(b, "glyf") + 8, 0xfffffff0u); },
         "its table 'glyf' lies outside the file"},
        {"no cmap", [](Bytes& b) { b.replace(entryOf(b, "cmap"), 4, "xxxx"); }, "it has no 'cmap' table"},
        {"short loca", [](Bytes& b) { put32(b, entryOf(b, "loca") + 12, 8); },
         "its 'loca' table is shorter than its glyph count"},
    };
    for (const Case& c : cases) {
        Bytes bad = good;
        c.damage(bad);
        EXPECT_THAT(problemOf(bad), testing::HasSubstr(c.problem)) << c.name;
    }
}

TEST(FontCheck, LoadNamesTheRefusedFile) {
    const auto dir = test::freshDir();
    Bytes bad = readFont();
    bad.resize(bad.size() / 3);
    const std::string path = test::writeFile(dir / "cut.ttf", bad);
    std::string error;
    EXPECT_EQ(Font::load(path, error), nullptr);
    EXPECT_THAT(error, testing::StartsWith("the font " + path + " is refused: "));
    EXPECT_EQ(Font::load(dir.string(), error), nullptr);
    EXPECT_THAT(error, testing::HasSubstr("is a folder, not a regular file"));
}

}  // namespace
}  // namespace mh
