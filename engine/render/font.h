#pragma once
// Text for the UI: DejaVu Sans baked once into an alpha atlas by
// stb_truetype, and laid out into quads in screen pixels. No GL here: the
// renderer uploads the atlas and draws the quads.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/math.h"
#include "engine/ui/text_label.h"
#include "engine/ui/ui_rect.h"

namespace mh {

struct GlyphQuad {
    Vec2 min, max;      // screen pixels, origin top-left, y down
    Vec2 uvMin, uvMax;  // in the atlas
};

// The laid-out text of one label.
struct TextLayout {
    std::vector<GlyphQuad> quads;
    Vec2 size;             // the lines' extent, pixels
    float fontPixels = 0;  // the size it was set at (smaller than asked when it had to shrink to fit)
};

class Font {
public:
    // The bold face reads better on phone-sized buttons; `path` empty picks
    // DejaVu Sans Bold from the system's fonts.
    static std::unique_ptr<Font> load(const std::string& path, std::string& error);
    static std::string defaultPath();
    ~Font();

    int atlasWidth() const { return atlasWidth_; }
    int atlasHeight() const { return atlasHeight_; }
    const std::vector<std::uint8_t>& atlas() const { return atlas_; }  // one alpha byte a texel

    // Width in pixels of one line at this size (no line breaks).
    float lineWidth(std::string_view utf8, float pixels) const;
    float lineHeight(float pixels) const;  // baseline to baseline

    // Lays `utf8` out in `box`, aligned as asked. Lines break at '\n' and,
    // where a word would cross the box's right edge, before that word. A
    // text too big for the box is set smaller (down to a third) rather than
    // spilling over the neighbouring widgets.
    TextLayout layout(std::string_view utf8, float pixels, const ScreenRect& box, TextAlign align) const;

    // Code points with a glyph in the atlas; anything else is drawn as '?'.
    bool hasGlyph(char32_t c) const;

private:
    Font() = default;
    struct Impl;
    std::unique_ptr<Impl> impl_;
    std::vector<std::uint8_t> atlas_;
    int atlasWidth_ = 0, atlasHeight_ = 0;
};

// UTF-8 to code points; a malformed byte becomes U+FFFD.
std::u32string decodeUtf8(std::string_view s);

}  // namespace mh
