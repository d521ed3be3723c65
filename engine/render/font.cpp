/*
 * Bakes three ranges of characters from a TrueType file into one atlas at a single size, then
 * turns UTF-8 text into textured quads by scaling those baked glyphs. Loading checks the raw
 * bytes, then the outlines, and only then packs; a failure at any step returns null with a
 * message. Measuring and layout decode text the same way and add up the same baked advances, so
 * both work in bake pixels and multiply by the scale at the end.
 */
#include "engine/render/font.h"

#include <stb_truetype.h>

#include "engine/core/files.h"
#include "engine/render/font_check.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

namespace mh {

namespace {

constexpr float kBakePixels = 48;  // large enough that big titles stay crisp when scaled
constexpr int kAtlasSize = 2048;

struct Range {
    char32_t first;
    int count;
};
// ASCII, Latin-1 and Cyrillic: what labels, names and the log texts use.
constexpr Range kRanges[] = {{32, 95}, {160, 96}, {0x400, 96}};

}  // namespace

struct Font::Impl {
    // The info below keeps a pointer into these bytes, so they must not be changed or freed while
    // it is in use.
    std::vector<unsigned char> ttf;
    stbtt_fontinfo info{};
    std::vector<stbtt_packedchar> chars[std::size(kRanges)];
    float ascent = 0, descent = 0, lineGap = 0;  // at kBakePixels

    // Gives null outside the baked ranges. U+0416 falls in the third one and becomes chars[2][22],
    // as 0x416 - 0x400 is 22.
    const stbtt_packedchar* find(char32_t c) const {
        for (std::size_t r = 0; r < std::size(kRanges); ++r)
            if (c >= kRanges[r].first && c < kRanges[r].first + static_cast<char32_t>(kRanges[r].count))
                return &chars[r][c - kRanges[r].first];
        return nullptr;
    }
    const stbtt_packedchar& glyph(char32_t c) const {
        if (const auto* g = find(c)) return *g;
        // '?' is 63, inside the first range, so this is never null once load() has succeeded.
        return *find(U'?');
    }
};

std::u32string decodeUtf8(std::string_view s) {
    std::u32string out;
    std::size_t i = 0;
    while (i < s.size()) {
        auto b = static_cast<unsigned char>(s[i]);
        // The lead byte tells how many continuation bytes follow. D0 96: one follows, D0 & 1F
        // leaves 0x10, and shifting in the low six bits of 96 gives 0x416.
        int extra = b < 0x80 ? 0 : (b & 0xE0) == 0xC0 ? 1 : (b & 0xF0) == 0xE0 ? 2 : (b & 0xF8) == 0xF0 ? 3 : -1;
        bool ok = extra >= 0 && i + static_cast<std::size_t>(extra) < s.size();
        char32_t c = ok ? (extra == 0 ? b : (b & (0x3F >> extra))) : 0;
        for (int k = 1; ok && k <= extra; ++k) {
            auto cb = static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]);
            ok = (cb & 0xC0) == 0x80;
            c = (c << 6) | (cb & 0x3F);
        }
        if (!ok) {
            out.push_back(0xFFFD);
            // Skipping just one byte lets decoding pick up again at the next valid character; the
            // replacement is outside the baked ranges and draws as '?'.
            ++i;
            continue;
        }
        out.push_back(c);
        i += static_cast<std::size_t>(extra) + 1;
    }
    return out;
}

std::string Font::defaultPath() {
    return std::string(MINIHAUL_FONT_DIR) + "/DejaVuSans-Bold.ttf";
}

// Defined here because destroying impl_ needs the complete Impl.
Font::~Font() = default;

std::unique_ptr<Font> Font::load(const std::string& pathIn, std::string& error) {
    std::string path = pathIn.empty() ? defaultPath() : pathIn;
    std::string bytes;
    if (std::string why; !readRegularFile(path, bytes, why)) {
        error = "cannot read the font: " + why + " (install fonts-dejavu-core)";
        return nullptr;
    }
    // The rasteriser trusts every offset in the file: check them first.
    if (std::string problem = trueTypeProblem(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
        !problem.empty()) {
        error = "the font " + path + " is refused: " + problem;
        return nullptr;
    }
    std::unique_ptr<Font> font(new Font);
    font->impl_ = std::make_unique<Impl>();
    Impl& im = *font->impl_;
    im.ttf.assign(bytes.begin(), bytes.end());
    if (!stbtt_InitFont(&im.info, im.ttf.data(), 0)) {
        error = "the font " + path + " is not a TrueType font";
        return nullptr;
    }
    // The same code points that are packed below, so no outline reaches the rasteriser unchecked.
    std::vector<int> codePoints;
    for (const Range& r : kRanges)
        for (int i = 0; i < r.count; ++i) codePoints.push_back(static_cast<int>(r.first) + i);
    if (std::string problem = glyphOutlineProblem(im.info, codePoints); !problem.empty()) {
        error = "the font " + path + " is refused: " + problem;
        return nullptr;
    }
    font->atlasWidth_ = font->atlasHeight_ = kAtlasSize;
    font->atlas_.assign(static_cast<std::size_t>(kAtlasSize) * kAtlasSize, 0);
    stbtt_pack_context pc;
    // Stride 0 means tightly packed rows of one byte per pixel; the padding of 1 keeps
    // neighbouring glyphs from bleeding into each other when the atlas is filtered.
    if (!stbtt_PackBegin(&pc, font->atlas_.data(), kAtlasSize, kAtlasSize, 0, 1, nullptr)) {
        error = "cannot start packing the font atlas";
        return nullptr;
    }
    // Must come before the ranges are packed. Glyphs take twice the width in the atlas, while
    // their offsets and advances stay in bake pixels.
    stbtt_PackSetOversampling(&pc, 2, 1);
    for (std::size_t r = 0; r < std::size(kRanges); ++r) {
        im.chars[r].resize(static_cast<std::size_t>(kRanges[r].count));
        if (!stbtt_PackFontRange(&pc, im.ttf.data(), 0, kBakePixels, static_cast<int>(kRanges[r].first),
                                 kRanges[r].count, im.chars[r].data())) {
            // The context owns working memory, so the failing path has to end it too.
            stbtt_PackEnd(&pc);
            error = "the font atlas is too small for " + path;
            return nullptr;
        }
    }
    stbtt_PackEnd(&pc);
    int asc = 0, desc = 0, gap = 0;
    stbtt_GetFontVMetrics(&im.info, &asc, &desc, &gap);
    float s = stbtt_ScaleForPixelHeight(&im.info, kBakePixels);
    im.ascent = static_cast<float>(asc) * s;
    im.descent = static_cast<float>(desc) * s;
    im.lineGap = static_cast<float>(gap) * s;
    return font;
}

bool Font::hasGlyph(char32_t c) const {
    return impl_->find(c) != nullptr;
}

float Font::lineHeight(float pixels) const {
    // Descent is negative below the baseline, so subtracting it adds its depth.
    return (impl_->ascent - impl_->descent + impl_->lineGap) * pixels / kBakePixels;
}

// Meant for a single line: '\n' does not break here but is measured as the '?' fallback.
float Font::lineWidth(std::string_view utf8, float pixels) const {
    float w = 0;
    for (char32_t c : decodeUtf8(utf8)) w += impl_->glyph(c).xadvance;
    return w * pixels / kBakePixels;
}

TextLayout Font::layout(std::string_view utf8, float pixels, const ScreenRect& box, TextAlign align) const {
    TextLayout out;
    std::u32string text = decodeUtf8(utf8);
    if (pixels <= 0) return out;

    auto advance = [&](char32_t c) { return impl_->glyph(c).xadvance; };  // bake pixels
    // Break into lines at this scale; returns the lines and their widths.
    auto breakLines = [&](float scale, std::vector<std::u32string>& lines, std::vector<float>& widths) {
        // One empty line from the start keeps back() valid and gives empty text the height of one
        // line.
        lines.assign(1, {});
        widths.assign(1, 0);
        // The limit is converted to bake pixels to match the advances: a box 100 wide at scale 0.5
        // allows 200. A width of zero or less means no limit.
        const float maxW = box.width > 0 ? box.width / scale : 1e30f;
        std::size_t i = 0;
        while (i < text.size()) {
            if (text[i] == U'\n') {
                lines.emplace_back();
                widths.push_back(0);
                ++i;
                continue;
            }
            std::size_t j = i;
            float w = 0;
            while (j < text.size() && text[j] != U' ' && text[j] != U'\n') w += advance(text[j++]);
            float space = (j < text.size() && text[j] == U' ') ? advance(U' ') : 0;
            // The word is measured without its following space, so a space alone never forces a
            // break. A word wider than the box is not split; it gets its own line and overflows
            // unless shrinking helps.
            if (!lines.back().empty() && widths.back() + w > maxW) {
                // The trailing space of the line it leaves does not count.
                if (lines.back().back() == U' ') {
                    lines.back().pop_back();
                    widths.back() -= advance(U' ');
                }
                lines.emplace_back();
                widths.push_back(0);
            }
            lines.back().append(text, i, j - i);
            widths.back() += w;
            if (space > 0) {
                lines.back().push_back(U' ');
                widths.back() += space;
                ++j;
            }
            i = j;
        }
        // A trailing space would shift centred and right-aligned lines, so one is dropped from
        // each.
        for (std::size_t k = 0; k < lines.size(); ++k)
            if (!lines[k].empty() && lines[k].back() == U' ') {
                lines[k].pop_back();
                widths[k] -= advance(U' ');
            }
    };

    std::vector<std::u32string> lines;
    std::vector<float> widths;
    float size = pixels;
    const float minSize = pixels / 3;
    // Lines are broken afresh at each size, since smaller text fits more words per line. From 30
    // the sizes run 30, 27, 24.3 and so on; the clamp lands exactly on 10, which ends the loop
    // even if the text still overflows.
    for (;;) {
        float scale = size / kBakePixels;
        breakLines(scale, lines, widths);
        float maxW = *std::max_element(widths.begin(), widths.end()) * scale;
        float totalH = lineHeight(size) * static_cast<float>(lines.size());
        bool fits = (box.width <= 0 || maxW <= box.width + 0.5f) && (box.height <= 0 || totalH <= box.height + 0.5f);
        if (fits || size <= minSize) break;
        size = std::max(minSize, size * 0.9f);
    }
    const float scale = size / kBakePixels;
    const float lh = lineHeight(size);
    float maxW = 0;
    for (float w : widths) maxW = std::max(maxW, w * scale);
    const float textH = lh * static_cast<float>(lines.size());
    out.size = {maxW, textH};
    out.fontPixels = size;

    // Relies on TextAlign being numbered row by row, three to a row: 5 gives column 2 and row 1,
    // the right edge at middle height.
    int col = static_cast<int>(align) % 3, row = static_cast<int>(align) / 3;
    float top = row == 0 ? box.y : row == 1 ? box.y + (box.height - textH) / 2 : box.y + box.height - textH;
    for (std::size_t k = 0; k < lines.size(); ++k) {
        float w = widths[k] * scale;
        float x = col == 0 ? box.x : col == 1 ? box.x + (box.width - w) / 2 : box.x + box.width - w;
        float baseline = top + static_cast<float>(k) * lh + impl_->ascent * scale;
        // Whole pixels keep small text sharp.
        x = std::round(x);
        baseline = std::round(baseline);
        // Only the line's origin is rounded; the pen keeps fractions, so rounding errors do not
        // pile up along the line.
        float pen = 0;  // bake pixels from x
        for (char32_t c : lines[k]) {
            const stbtt_packedchar& g = impl_->glyph(c);
            if (c != U' ') {
                GlyphQuad q;
                q.min = {x + (pen + g.xoff) * scale, baseline + g.yoff * scale};
                q.max = {x + (pen + g.xoff2) * scale, baseline + g.yoff2 * scale};
                // Atlas pixels become 0..1 texture coordinates: 512 of 2048 is 0.25.
                q.uvMin = {g.x0 / static_cast<float>(atlasWidth_), g.y0 / static_cast<float>(atlasHeight_)};
                q.uvMax = {g.x1 / static_cast<float>(atlasWidth_), g.y1 / static_cast<float>(atlasHeight_)};
                out.quads.push_back(q);
            }
            pen += g.xadvance;
        }
    }
    return out;
}

}  // namespace mh
