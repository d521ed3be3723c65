#pragma once
// The content's looks, two files of content/ read and checked here (the
// content library keeps them): the palettes a scene names in its "look"
// (palettes.json) and the icons an Image names by its sprite, "icon:truck"
// (icons.json). docs/formats.md has both formats.
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/look.h"
#include "engine/data/fields.h"

namespace mh {

struct PaletteTable {
    std::map<std::string, Palette, std::less<>> palettes;
    // The palette of a scene that names none; empty: the built-in look.
    std::string defaultName;

    const Palette* find(std::string_view name) const;  // null: not listed
    const Palette& defaultPalette() const;
    std::string names() const;  // "arena", "hub", ... for messages
};

// A parsed content/palettes.json into `out`; false with errors naming the
// file and the field ("palettes.hub.skyTop").
bool readPaletteTable(const nlohmann::json& doc, const std::string& file, PaletteTable& out,
                      std::vector<DataError>& errors);

struct IconName {
    std::string name;
    char32_t codePoint;
};

struct IconTable {
    std::vector<IconName> icons;  // in the file's order
    // The code point of "icon:NAME" (or of NAME), 0 for a name not listed.
    char32_t codePoint(std::string_view sprite) const;
};

// A parsed content/icons.json into `out`; false with errors naming the file
// and the field ("icons[3].codePoint").
bool readIconTable(const nlohmann::json& doc, const std::string& file, IconTable& out, std::vector<DataError>& errors);

// "icon:NAME" names an icon; anything else is a picture (or nothing).
bool isIconSprite(std::string_view sprite);
// The NAME of "icon:NAME"; any other sprite as it is.
std::string_view iconName(std::string_view sprite);

}  // namespace mh
