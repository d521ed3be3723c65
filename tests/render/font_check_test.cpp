// Damaged fonts are refused, with the reason, before the rasteriser reads them.
#include "engine/render/font_check.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <stb_truetype.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <vector>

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
void put16(Bytes& b, std::size_t at, std::uint32_t v) {
    b[at] = static_cast<char>(v >> 8);
    b[at + 1] = static_cast<char>(v);
}

std::uint32_t get(const Bytes& b, std::size_t at, int bytes);
std::size_t glyphAt(const Bytes& b, int g);
int glyphOf(const Bytes& b, int codePoint);

// The cmap subtable the rasteriser maps with: the last Unicode one.
std::size_t unicodeCmap(const Bytes& b) {
    const std::size_t cmap = get(b, entryOf(b, "cmap") + 8, 4);
    std::size_t chosen = 0;
    for (std::size_t i = 0, n = get(b, cmap + 2, 2); i < n; ++i) {
        const std::size_t record = cmap + 4 + i * 8;
        const std::uint32_t platform = get(b, record, 2), encoding = get(b, record + 2, 2);
        if (platform == 0 || (platform == 3 && (encoding == 1 || encoding == 10))) chosen = cmap + get(b, record + 4, 4);
    }
    return chosen;
}

std::size_t cmapOfFormat(const Bytes& b, std::uint32_t format) {
    const std::size_t cmap = get(b, entryOf(b, "cmap") + 8, 4);
    for (std::size_t i = 0, n = get(b, cmap + 2, 2); i < n; ++i) {
        const std::size_t sub = cmap + get(b, cmap + 4 + i * 8 + 4, 4);
        if (get(b, sub, 2) == format) return sub;
    }
    return 0;
}

std::uint32_t get(const Bytes& b, std::size_t at, int bytes) {
    std::uint32_t v = 0;
    for (int i = 0; i < bytes; ++i) v = v << 8 | static_cast<unsigned char>(b[at + i]);
    return v;
}

// Where glyph `g`'s outline starts in the file: through head, loca and glyf.
std::size_t glyphAt(const Bytes& b, int g) {
    const std::size_t head = get(b, entryOf(b, "head") + 8, 4);
    const std::size_t loca = get(b, entryOf(b, "loca") + 8, 4);
    const std::size_t glyf = get(b, entryOf(b, "glyf") + 8, 4);
    const bool longOffsets = get(b, head + 50, 2) != 0;
    return glyf + (longOffsets ? get(b, loca + 4 * g, 4) : 2 * get(b, loca + 2 * g, 2));
}

int glyphOf(const Bytes& b, int codePoint) {
    stbtt_fontinfo info{};
    if (!stbtt_InitFont(&info, reinterpret_cast<const unsigned char*>(b.data()), 0)) return 0;
    return stbtt_FindGlyphIndex(&info, codePoint);
}

// Points `codePoint` at `glyph` in the Unicode subtable, which is format 12 in
// the shipped font: the group holding it is moved to start where it must.
void mapTo(Bytes& b, int codePoint, std::uint32_t glyph) {
    const std::size_t sub = unicodeCmap(b);
    ASSERT_EQ(get(b, sub, 2), 12u);
    for (std::size_t i = 0, n = get(b, sub + 12, 4); i < n; ++i) {
        const std::size_t group = sub + 16 + 12 * i;
        const std::uint32_t first = get(b, group, 4), last = get(b, group + 4, 4);
        if (codePoint < static_cast<int>(first) || codePoint > static_cast<int>(last)) continue;
        return put32(b, group + 8, glyph - (codePoint - first));
    }
    FAIL() << "no group holds " << codePoint;
}

std::string outlineProblemOf(const Bytes& b, const std::vector<int>& codePoints) {
    stbtt_fontinfo info{};
    if (!stbtt_InitFont(&info, reinterpret_cast<const unsigned char*>(b.data()), 0)) return "not a font";
    return glyphOutlineProblem(info, codePoints);
}

TEST(FontCheck, TheShippedFontsPass) {
    const Bytes font = readFont();
    ASSERT_GT(font.size(), 1000u);
    EXPECT_EQ(problemOf(font), "");
    std::vector<int> everyCodePoint;
    for (int c = 0; c < 0x500; ++c) everyCodePoint.push_back(c);
    EXPECT_EQ(outlineProblemOf(font, everyCodePoint), "");
}

// The rasteriser sizes a glyph's bitmap from the box in its header and
// aborts on an outline that leaves the box.
TEST(FontCheck, AGlyphOutsideItsBoxIsRefused) {
    Bytes bad = readFont();
    stbtt_fontinfo info{};
    ASSERT_TRUE(stbtt_InitFont(&info, reinterpret_cast<const unsigned char*>(bad.data()), 0));
    const int a = stbtt_FindGlyphIndex(&info, 'A');
    const std::size_t at = glyphAt(bad, a);
    bad.replace(at + 8, 2, bad.substr(at + 4, 2));  // yMax = yMin: the letter sticks out above
    EXPECT_THAT(outlineProblemOf(bad, {'A'}), testing::HasSubstr("glyph " + std::to_string(a) + " has a point at"));
    EXPECT_THAT(outlineProblemOf(bad, {'A'}), testing::HasSubstr("outside its box"));
    EXPECT_EQ(outlineProblemOf(bad, {'B'}), "");  // only the glyphs drawn are looked at


    const std::string path = test::writeFile(test::freshDir() / "tall_a.ttf", bad);
    std::string error;
    EXPECT_EQ(Font::load(path, error), nullptr);
    EXPECT_THAT(error, testing::StartsWith("the font " + path + " is refused: glyph "));
}

// The metrics reader indexes 'hmtx' by the cmap's glyph with no bound.
TEST(FontCheck, ACodePointMappedPastTheGlyphCountIsRefused) {
    Bytes bad = readFont();
    mapTo(bad, 'A', 0xFFF0);
    EXPECT_EQ(problemOf(bad), "");  // the tables themselves are sound
    EXPECT_THAT(outlineProblemOf(bad, {'A'}), testing::HasSubstr("U+0041 maps to glyph 65520 of "));
    EXPECT_EQ(outlineProblemOf(bad, {0x416}), "");  // Ж lies in another group: only what is drawn counts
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
        // The rasteriser aborts on a mapping format it does not read.
        {"unread cmap format", [](Bytes& b) { put16(b, unicodeCmap(b), 14); },
         "its Unicode 'cmap' subtable has format 14"},
        // Its binary search steps by these fields: a wrong one reads past the table.
        {"cmap search fields", [](Bytes& b) { put16(b, cmapOfFormat(b, 4) + 12, 0xfffe); },
         "search fields do not match its segments"},
        // The outline reader sizes its point buffer from the last contour end.
        {"contour ends do not rise", [](Bytes& b) { put16(b, glyphAt(b, glyphOf(b, 'A')) + 12, 0); },
         "a glyph's contour ends do not rise"},
        {"composite placed by points",
         [](Bytes& b) {
             const std::size_t at = glyphAt(b, glyphOf(b, 0xE9));  // é: e and an accent
             put16(b, at + 10, get(b, at + 10, 2) & ~2u);
         },
         "places a part by matching points"},
        // The first of two tables of a name is the one read.
        {"glyf renamed a second loca", [](Bytes& b) { b.replace(entryOf(b, "glyf"), 4, "loca"); },
         "it has no 'glyf' table"},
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
