#pragma once
// Icons for buttons: glyphs of the Symbola font (Debian's fonts-symbola,
// "free for any use"), baked once into an alpha atlas. Scene data asks for
// one by name through an Image's sprite, "icon:truck", so a menu gets its
// icons without pictures to draw or ship; content/icons.json names them
// (engine/data/looks.h). No GL here.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/data/looks.h"
#include "engine/math/math.h"
#include "engine/ui/ui_rect.h"

namespace mh {

class IconAtlas {
public:
    // The glyphs of `icons`; `path` empty: Symbola from the system's fonts.
    // Fails if the font is missing or lacks a glyph for a listed icon.
    static std::unique_ptr<IconAtlas> load(const std::string& path, const IconTable& icons, std::string& error);
    static std::string defaultPath();

    int size() const { return size_; }
    const std::vector<std::uint8_t>& atlas() const { return atlas_; }
    // Whether "icon:NAME" is one of the icons baked.
    bool knows(std::string_view sprite) const { return icons_.codePoint(sprite) != 0; }
    // The quad that shows the icon centred in `box` at 80% of its shorter
    // side; false for an unknown icon.
    bool place(std::string_view sprite, const ScreenRect& box, Vec2& min, Vec2& max, Vec2& uvMin, Vec2& uvMax) const;

private:
    struct Glyph {
        char32_t codePoint;
        Vec2 uvMin, uvMax;
        float x0, y0, x1, y1;  // the ink's box at the bake size, relative to the pen at the baseline
    };
    IconTable icons_;
    std::vector<Glyph> glyphs_;
    std::vector<std::uint8_t> atlas_;
    int size_ = 0;
};

}  // namespace mh
