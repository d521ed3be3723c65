/*
 * Bakes the glyphs of the icon table into one alpha atlas at load time, and later turns a sprite
 * name and a box into a screen quad with its atlas coordinates. Loading is a chain of checks on
 * the font, its glyphs and their outlines, and the packer runs only after they pass. A failed step
 * fills the error text and returns null, so a partly built atlas never gets out. Placement is
 * const and reads only what loading stored.
 */
#include "engine/render/icons.h"
#include "engine/render/font_check.h"

#include <stb_truetype.h>

#include <algorithm>
#include <string>

#include "engine/core/files.h"

namespace mh {

namespace {
// The one size glyphs are drawn at; place() scales them from it, so raising it uses more atlas
// room.
constexpr float kBakePixels = 64;
constexpr int kAtlasSize = 512;
}  // namespace

std::string IconAtlas::defaultPath() {
    return "/usr/share/fonts/truetype/ancient-scripts/Symbola_hint.ttf";
}

std::unique_ptr<IconAtlas> IconAtlas::load(const std::string& pathIn, const IconTable& icons, std::string& error) {
    const std::string path = pathIn.empty() ? defaultPath() : pathIn;
    // The text font's rule: a regular file of bounded size, so a FIFO cannot
    // block the start and /dev/zero cannot fill memory.
    std::string bytes;
    if (std::string why; !readRegularFile(path, bytes, why)) {
        error = "cannot read the icon font: " + why + " (install fonts-symbola)";
        return nullptr;
    }
    std::vector<unsigned char> ttf(bytes.begin(), bytes.end());
    // The rasteriser trusts every offset in the file: check them first.
    if (std::string problem = trueTypeProblem(ttf.data(), ttf.size()); !problem.empty()) {
        error = "the icon font " + path + " is refused: " + problem;
        return nullptr;
    }
    // The font info keeps pointers into `ttf`, so that buffer must stay alive and unchanged until
    // the baking is done.
    stbtt_fontinfo info{};
    if (ttf.empty() || !stbtt_InitFont(&info, ttf.data(), stbtt_GetFontOffsetForIndex(ttf.data(), 0))) {
        error = "the icon font " + path + " is not a TrueType font";
        return nullptr;
    }
    std::vector<int> codes;
    for (const IconName& n : icons.icons) {
        // Glyph index 0 means the font lacks the code point.
        if (!stbtt_FindGlyphIndex(&info, static_cast<int>(n.codePoint))) {
            error = "the icon font " + path + " has no glyph for \"" + n.name + "\"";
            return nullptr;
        }
        // Two names may share a code point; it is baked once, and place() finds it by code point
        // rather than by name.
        if (std::find(codes.begin(), codes.end(), static_cast<int>(n.codePoint)) == codes.end())
            codes.push_back(static_cast<int>(n.codePoint));
    }
    if (std::string problem = glyphOutlineProblem(info, codes); !problem.empty()) {
        error = "the icon font " + path + " is refused: " + problem;
        return nullptr;
    }
    auto atlas = std::unique_ptr<IconAtlas>(new IconAtlas);
    atlas->icons_ = icons;
    atlas->size_ = kAtlasSize;
    atlas->atlas_.assign(static_cast<std::size_t>(kAtlasSize) * kAtlasSize, 0);
    std::vector<stbtt_packedchar> packed(codes.size());
    // The range only borrows `codes` and `packed`, so neither may be resized before packing ends.
    // packed[i] then describes codes[i].
    stbtt_pack_range range{};
    range.font_size = kBakePixels;
    range.array_of_unicode_codepoints = codes.data();
    range.num_chars = static_cast<int>(codes.size());
    range.chardata_for_range = packed.data();
    stbtt_pack_context pc;
    // Stride 0 means tightly packed rows, and the padding of 1 keeps a texel between glyphs so
    // that filtering does not mix neighbours.
    if (!stbtt_PackBegin(&pc, atlas->atlas_.data(), kAtlasSize, kAtlasSize, 0, 1, nullptr)) {
        error = "cannot start packing the icon atlas";
        return nullptr;
    }
    const bool ok = stbtt_PackFontRanges(&pc, ttf.data(), 0, &range, 1) != 0;
    // Ends the packing before the result is tested, so the context's memory is released on failure
    // too.
    stbtt_PackEnd(&pc);
    if (!ok) {
        error = "the icon atlas is too small";
        return nullptr;
    }
    // Turns texels into 0..1 coordinates: texel 128 of 512 becomes 0.25.
    const float inv = 1.0f / kAtlasSize;
    for (std::size_t i = 0; i < codes.size(); ++i) {
        const stbtt_packedchar& p = packed[i];
        atlas->glyphs_.push_back({static_cast<char32_t>(codes[i]),
                                  {p.x0 * inv, p.y0 * inv},
                                  {p.x1 * inv, p.y1 * inv},
                                  p.xoff,
                                  p.yoff,
                                  p.xoff2,
                                  p.yoff2});
    }
    return atlas;
}

bool IconAtlas::place(std::string_view sprite, const ScreenRect& box, Vec2& min, Vec2& max, Vec2& uvMin,
                      Vec2& uvMax) const {
    const char32_t code = icons_.codePoint(sprite);
    auto it = std::find_if(glyphs_.begin(), glyphs_.end(), [code](const Glyph& g) { return g.codePoint == code; });
    if (code == 0 || it == glyphs_.end()) return false;
    const float w = it->x1 - it->x0, h = it->y1 - it->y0;
    // A glyph without ink, such as a space, has no extent to divide by below.
    if (w <= 0 || h <= 0) return false;
    // A 40 x 20 glyph in a 100 x 50 box gets 50 * 0.8 / 40 = 1, so it stays 40 x 20. Only the
    // ink's size counts; its offset from the pen is dropped, which centres the visible shape.
    const float scale = std::min(box.width, box.height) * 0.8f / std::max(w, h);
    const Vec2 centre = box.center();
    min = {centre.x - w * scale / 2, centre.y - h * scale / 2};
    max = {centre.x + w * scale / 2, centre.y + h * scale / 2};
    uvMin = it->uvMin;
    uvMax = it->uvMax;
    return true;
}

}  // namespace mh
