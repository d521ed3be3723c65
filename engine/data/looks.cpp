/*
 * Reads two parsed JSON documents, one of palettes and one of icons, into tables, and answers
 * lookups on those tables. Each reader wraps its file in a CompileContext, checks the format, then
 * walks the keys, setting ctx.field ahead of each check so that an error names its place. A bad
 * entry turns the result false without ending the walk, so one read reports errors from several
 * entries, and good entries still land in the output table. The lookups give a fallback or zero
 * for an unknown name instead of failing.
 */
#include "engine/data/looks.h"

#include <cctype>
#include <map>

#include "engine/data/scene_compiler.h"

using nlohmann::json;

namespace mh {

namespace {

constexpr std::string_view kIconPrefix = "icon:";

// Pairs a JSON key with the Palette member it fills, so one loop can read any colour through the
// member pointer.
struct ColourKey {
    const char* key;
    Color Palette::*colour;
};
// A colour added here becomes required at once, since readPalette reports every key of this table
// that a palette lacks. kColourList spells out the same names for messages and must be kept in
// step by hand.
constexpr ColourKey kColourKeys[] = {
    {"skyTop", &Palette::skyTop}, {"skyBottom", &Palette::skyBottom},   {"panel", &Palette::panel},
    {"button", &Palette::button}, {"buttonText", &Palette::buttonText}, {"text", &Palette::text},
    {"accent", &Palette::accent},
};
constexpr const char* kColourList = "skyTop, skyBottom, panel, button, buttonText, text and accent";

// [r, g, b], each a whole number 0-255, as r / 255 in float: 255 is exactly
// 1, and the art table's hex codes read straight across.
bool readColour(const json& j, CompileContext& ctx, Color& out) {
    int c[3] = {};
    bool ok = j.is_array() && j.size() == 3;
    // The leading ok guards the indexing: j[i] is reached only for an array of three, and the loop
    // ends at the first bad component.
    for (std::size_t i = 0; ok && i < 3; ++i) ok = wholeNumberIn(j[i], 0, 255, c[i]);
    if (!ok) return ctx.error("expected [r, g, b], each a whole number 0-255, got " + jsonKind(j));
    // [255, 128, 0] becomes 1, about 0.502 and 0; alpha is fixed at 1, as the data has no place
    // for it.
    out = {static_cast<float>(c[0]) / 255.0f, static_cast<float>(c[1]) / 255.0f, static_cast<float>(c[2]) / 255.0f, 1};
    return true;
}

bool readPalette(const json& j, CompileContext& ctx, const std::string& at, Palette& out) {
    ctx.field = at;
    if (!j.is_object()) return ctx.error("expected an object of colours (" + std::string(kColourList) + ")");
    bool ok = true;
    for (auto it = j.begin(); it != j.end(); ++it) {
        ctx.field = at + "." + it.key();
        const ColourKey* key = nullptr;
        // The table's keys are distinct, so going on after a match cannot change it.
        for (const ColourKey& k : kColourKeys)
            if (it.key() == k.key) key = &k;
        if (!key)
            ok = ctx.error("unknown colour (a palette has " + std::string(kColourList) + ")");
        else
            ok = readColour(*it, ctx, out.*key->colour) && ok;
    }
    // The walk above sees just the keys that are present; this second pass finds the absent ones,
    // each with an error of its own.
    for (const ColourKey& k : kColourKeys)
        if (!j.contains(k.key)) {
            ctx.field = at + "." + k.key;
            ok = ctx.error("missing (every palette has " + std::string(kColourList) + ")");
        }
    return ok;
}

// "U+1F69A": 4 to 6 hex digits, a Unicode scalar value other than U+0000.
bool readCodePoint(const json& j, char32_t& out) {
    if (!j.is_string()) return false;
    const std::string s = j.get<std::string>();
    // "U+" and 4 to 6 digits make 6 to 8 characters, so "U+41" is refused and must be written
    // "U+0041".
    if (s.size() < 6 || s.size() > 8 || s.compare(0, 2, "U+") != 0) return false;
    unsigned long v = 0;
    for (std::size_t i = 2; i < s.size(); ++i) {
        // The ctype functions are undefined for negative values, which a plain char of a non-ASCII
        // byte may have.
        const unsigned char ch = static_cast<unsigned char>(s[i]);
        if (!std::isxdigit(ch)) return false;
        // For "U+1F69A" v goes 1, 31, 502, 8041, 128666. Six digits reach at most 0xFFFFFF, so v
        // cannot overflow.
        v = v * 16 + static_cast<unsigned long>(std::isdigit(ch) ? ch - '0' : std::toupper(ch) - 'A' + 10);
    }
    if (v == 0 || v > 0x10FFFF || (v >= 0xD800 && v <= 0xDFFF)) return false;
    out = static_cast<char32_t>(v);
    return true;
}

bool readIcon(const json& j, CompileContext& ctx, const std::string& at, IconName& out) {
    ctx.field = at;
    if (!j.is_object()) return ctx.error("expected {\"name\": ..., \"codePoint\": \"U+...\"}, got " + jsonKind(j));
    bool ok = true;
    for (auto it = j.begin(); it != j.end(); ++it) {
        ctx.field = at + "." + it.key();
        if (it.key() == "name") {
            if (!it->is_string() || it->get<std::string>().empty())
                ok = ctx.error("expected the icon's name (a non-empty string), got " + jsonKind(*it));
            else
                out.name = it->get<std::string>();
        } else if (it.key() == "codePoint") {
            // readCodePoint writes its output only on success, so a refused value leaves the
            // icon's code point as it was.
            if (!readCodePoint(*it, out.codePoint))
                ok = ctx.error("expected \"U+\" and 4 to 6 hex digits of a Unicode character, got " + jsonKind(*it));
        } else {
            ok = ctx.error("unknown key (an icon has name and codePoint)");
        }
    }
    for (const char* key : {"name", "codePoint"})
        if (!j.contains(key)) {
            ctx.field = at + "." + key;
            ok = ctx.error("missing");
        }
    return ok;
}

// The context keeps a pointer to the caller's vector, which must outlive it.
CompileContext fileContext(const std::string& file, std::vector<DataError>& errors) {
    CompileContext ctx;
    ctx.file = file;
    ctx.errors = &errors;
    return ctx;
}

}  // namespace

const Palette* PaletteTable::find(std::string_view name) const {
    // The map's transparent comparison lets a string_view be searched without building a string.
    // The pointer returned stays good while other palettes are added.
    auto it = palettes.find(name);
    return it == palettes.end() ? nullptr : &it->second;
}

const Palette& PaletteTable::defaultPalette() const {
    // Returned by reference, so it has to outlive the call; it serves when defaultName is empty or
    // not in the table.
    static const Palette builtIn;
    const Palette* p = find(defaultName);
    return p ? *p : builtIn;
}

std::string PaletteTable::names() const {
    std::string out;
    // The map is sorted, so arena and hub come out as "arena", "hub" whatever their order in the
    // file.
    for (const auto& [name, p] : palettes) out += (out.empty() ? "\"" : ", \"") + name + "\"";
    return out.empty() ? "none" : out;
}

bool readPaletteTable(const json& doc, const std::string& file, PaletteTable& out, std::vector<DataError>& errors) {
    CompileContext ctx = fileContext(file, errors);
    if (!checkFormat(doc, ctx)) return false;
    bool ok = true;
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        ctx.field = it.key();
        if (it.key() == "format" || it.key() == "default") continue;  // the default once the names are known
        if (it.key() != "palettes") {
            ok = ctx.error("unknown key (the palette file has format, default, palettes)");
            continue;
        }
        if (!it->is_object()) {
            ok = ctx.error("expected an object of palettes by name, got " + jsonKind(*it));
            continue;
        }
        for (auto p = it->begin(); p != it->end(); ++p) {
            // Stands for the empty-name error alone; readPalette replaces it with the longer path.
            ctx.field = "palettes";
            Palette palette;
            palette.name = p.key();
            if (p.key().empty())
                ok = ctx.error("a palette needs a name (its key is empty)");
            else if (readPalette(*p, ctx, "palettes." + p.key(), palette))
                out.palettes.emplace(p.key(), std::move(palette));
            else
                ok = false;
        }
    }
    if (auto d = doc.find("default"); d != doc.end()) {
        ctx.field = "default";
        // Against the names as written: a bad palette of that name is said already.
        const auto written = doc.find("palettes");
        // A palette that was written but refused still passes here, so defaultName can name one
        // missing from the table; the function has returned false by then, and defaultPalette
        // would give the built-in look.
        if (!d->is_string())
            ok = ctx.error("expected the name of a palette, got " + jsonKind(*d));
        else if (written == doc.end() || !written->is_object() || !written->contains(d->get<std::string>()))
            ok = ctx.error("no palette \"" + d->get<std::string>() + "\" (the palettes are " + out.names() + ")");
        else
            out.defaultName = d->get<std::string>();
    }
    return ok;
}

char32_t IconTable::codePoint(std::string_view sprite) const {
    // Strips the prefix if there is one, so "icon:truck" and "truck" find the same entry. Zero can
    // mean not found because readCodePoint refuses U+0000.
    const std::string_view name = iconName(sprite);
    for (const IconName& n : icons)
        if (n.name == name) return n.codePoint;
    return 0;
}

bool readIconTable(const json& doc, const std::string& file, IconTable& out, std::vector<DataError>& errors) {
    CompileContext ctx = fileContext(file, errors);
    if (!checkFormat(doc, ctx)) return false;
    bool ok = true;
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        ctx.field = it.key();
        if (it.key() == "format") continue;
        if (it.key() != "icons") {
            ok = ctx.error("unknown key (the icon file has format and icons)");
            continue;
        }
        if (!it->is_array()) {
            ok = ctx.error("expected a list of icons, got " + jsonKind(*it));
            continue;
        }
        std::map<std::string, std::size_t> seen;  // name to its first index
        for (std::size_t i = 0; i < it->size(); ++i) {
            const std::string at = "icons[" + std::to_string(i) + "]";
            IconName icon{};
            // A refused icon never enters seen, so a later good entry of the same name is not
            // called a duplicate.
            if (!readIcon((*it)[i], ctx, at, icon)) {
                ok = false;
                continue;
            }
            // A second entry would be an icon no sprite could reach.
            if (auto [first, fresh] = seen.try_emplace(icon.name, i); !fresh) {
                ctx.field = at + ".name";
                ok = ctx.error("icon \"" + icon.name + "\" is listed twice (first at icons[" +
                               std::to_string(first->second) + "])");
                continue;
            }
            // The name can be moved out, as seen holds a copy of its own.
            out.icons.push_back(std::move(icon));
        }
    }
    return ok;
}

bool isIconSprite(std::string_view sprite) {
    // substr cuts its count to the text's length, so a sprite shorter than the prefix, even an
    // empty one, simply compares unequal.
    return sprite.substr(0, kIconPrefix.size()) == kIconPrefix;
}

// The result views the caller's characters and lives no longer than they do; "icon:" alone gives
// an empty name.
std::string_view iconName(std::string_view sprite) {
    if (isIconSprite(sprite)) sprite.remove_prefix(kIconPrefix.size());
    return sprite;
}

}  // namespace mh
