#pragma once
// Icons for buttons: glyphs of the Symbola font (Debian's fonts-symbola,
// "free for any use"), baked once into an alpha atlas. Scene data asks for
// one by name through an Image's sprite, "icon:truck", so a menu gets its
// icons without pictures to draw or ship. No GL here.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/ui/ui_rect.h"

namespace mh {

// "icon:NAME" names an icon; anything else is a picture (or nothing).
bool isIconSprite(std::string_view sprite);

struct IconName {
    const char* name;
    char32_t codePoint;
};
// Every icon a scene may ask for, by name.
const std::vector<IconName>& iconNames();
// The code point of "icon:NAME" (or of NAME), 0 for an unknown name.
char32_t iconCodePoint(std::string_view sprite);

class IconAtlas {
public:
    // `path` empty: Symbola from the system's fonts. Fails if the font is
    // missing or lacks a glyph for a listed icon.
    static std::unique_ptr<IconAtlas> load(const std::string& path, std::string& error);
    static std::string defaultPath();

    int size() const { return size_; }
    const std::vector<std::uint8_t>& atlas() const { return atlas_; }
    // The quad that shows the icon centred in `box` at 80% of its shorter
    // side; false for an unknown icon.
    bool place(std::string_view sprite, const ScreenRect& box, Vec2& min, Vec2& max, Vec2& uvMin, Vec2& uvMax) const;

private:
    struct Glyph {
        char32_t codePoint;
        Vec2 uvMin, uvMax;
        float x0, y0, x1, y1;  // the ink's box at the bake size, relative to the pen at the baseline
    };
    std::vector<Glyph> glyphs_;
    std::vector<std::uint8_t> atlas_;
    int size_ = 0;
};

}  // namespace mh
