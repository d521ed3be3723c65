// Labels read where the layout puts them: alignment, wrapping, shrinking, UTF-8.
#include "engine/render/font.h"

#include <gtest/gtest.h>

namespace mh {
namespace {

// Text is laid out with a real font and the resulting quads are measured, so no window or drawing
// is needed. The font is loaded once for the suite and shared by its tests, which only query it. A
// helper merges a layout's quads into one rectangle, and the tests compare that with the box they
// asked for. UTF-8 decoding is checked on its own and then through a layout.
class FontTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        std::string error;
        // Ownership passes from the smart pointer to the static raw pointer here, so the suite's
        // teardown has to delete it.
        font = Font::load({}, error).release();
        ASSERT_NE(font, nullptr) << error;
    }
    static void TearDownTestSuite() {
        delete font;
        font = nullptr;
    }
    struct Bounds {
        // The limits start inside out so that the first quad replaces both. A layout without quads
        // leaves min above max.
        Vec2 min{1e9f, 1e9f}, max{-1e9f, -1e9f};
    };
    static Bounds bounds(const TextLayout& l) {
        Bounds b;
        for (const auto& q : l.quads) {
            b.min = {std::min(b.min.x, q.min.x), std::min(b.min.y, q.min.y)};
            b.max = {std::max(b.max.x, q.max.x), std::max(b.max.y, q.max.y)};
        }
        return b;
    }
    static Font* font;
};
Font* FontTest::font = nullptr;

TEST_F(FontTest, EachAlignmentPutsTheTextAgainstItsEdgeOrCentre) {
    const ScreenRect box{100, 50, 400, 200};
    const float slack = 12;  // glyph side bearings and the line's leading
    // The nine alignments run row by row: a % 3 picks left, centre or right, and a / 3 picks top,
    // middle or bottom. For example, 5 gives the right edge of the middle row. Reordering the enum
    // would break this arithmetic.
    for (int a = 0; a < 9; ++a) {
        auto align = static_cast<TextAlign>(a);
        Bounds b = bounds(font->layout("Level 12", 40, box, align));
        float cx = (b.min.x + b.max.x) / 2, cy = (b.min.y + b.max.y) / 2;
        switch (a % 3) {
            case 0:
                EXPECT_NEAR(b.min.x, box.x, slack) << a;
                break;
            case 1:
                EXPECT_NEAR(cx, box.x + box.width / 2, slack) << a;
                break;
            case 2:
                EXPECT_NEAR(b.max.x, box.x + box.width, slack) << a;
                break;
        }
        switch (a / 3) {
            case 0:
                EXPECT_NEAR(b.min.y, box.y, slack) << a;
                break;
            case 1:
                EXPECT_NEAR(cy, box.y + box.height / 2, slack) << a;
                break;
            case 2:
                EXPECT_NEAR(b.max.y, box.y + box.height, slack) << a;
                break;
        }
        EXPECT_EQ(font->layout("Level 12", 40, box, align).quads.size(), 7u);  // the space draws nothing
    }
}

TEST_F(FontTest, LongTextWrapsAtWordsAndStaysInsideItsBox) {
    const ScreenRect box{0, 0, 220, 400};
    TextLayout l = font->layout("Drag every part onto the truck", 32, box, TextAlign::UpperLeft);
    Bounds b = bounds(l);
    EXPECT_LE(b.max.x, box.width + 1);
    // Half a line of margin separates two lines from three without relying on the exact line
    // spacing.
    EXPECT_GT(l.size.y, font->lineHeight(32) * 2.5f);  // three lines or more
    EXPECT_FLOAT_EQ(l.fontPixels, 32);                 // it fits once wrapped: no shrinking
}

TEST_F(FontTest, TextTooBigForItsButtonShrinksInsteadOfSpilling) {
    const ScreenRect button{0, 0, 200, 60};
    // A single word has no space to wrap at, so a smaller size is the only way to fit it.
    TextLayout l = font->layout("Restart", 90, button, TextAlign::MiddleCenter);
    EXPECT_LT(l.fontPixels, 90);
    Bounds b = bounds(l);
    EXPECT_GE(b.min.x, -1);
    EXPECT_LE(b.max.x, button.width + 1);
    EXPECT_LE(l.size.y, button.height + 0.5f);
}

TEST_F(FontTest, Utf8DecodesAndUnknownGlyphsStillShow) {
    EXPECT_EQ(decodeUtf8("Level 5"), U"Level 5");
    // The lead byte D0 carries 0x10 and the continuation A1 carries 0x21, so the result is 0x10 *
    // 64 + 0x21 = 0x421.
    EXPECT_EQ(decodeUtf8("\xD0\xA1"), U"\u0421");        // the Cyrillic Es of CoinСount
    EXPECT_EQ(decodeUtf8("\xE2\x82\xAC!"), U"\u20AC!");  // three bytes
    EXPECT_EQ(decodeUtf8("a\xC3"), U"a\uFFFD");          // cut short
    // The literal is split because b is a hex digit and would otherwise be read as part of the
    // \xFF escape.
    EXPECT_EQ(decodeUtf8("\xFF"
                         "b"),
              U"\uFFFDb");                         // never a lead byte
    EXPECT_EQ(decodeUtf8("\xC3(z"), U"\uFFFD(z");  // bad continuation: the next byte is kept
    EXPECT_TRUE(font->hasGlyph(U'\u0421'));
    // The layout check below uses this same character, as the bytes E4 B8 AD, so it does exercise
    // a glyph the font lacks.
    EXPECT_FALSE(font->hasGlyph(U'\u4E2D'));
    // A glyph the atlas lacks is drawn (as '?') rather than dropped.
    EXPECT_EQ(font->layout("\xE4\xB8\xAD", 30, {0, 0, 100, 100}, TextAlign::MiddleCenter).quads.size(), 1u);
    // Widths add up exactly, with no kerning between this pair.
    EXPECT_EQ(font->lineWidth("ab", 40), font->lineWidth("a", 40) + font->lineWidth("b", 40));
}

}  // namespace
}  // namespace mh
