// The looks are data: a scene names its palette, content/palettes.json and
// content/icons.json say what the names mean, and a bad name or file is an
// error that says where.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/log.h"
#include "engine/runtime/harness.h"
#include "tests/support/fixture.h"

using ::testing::Contains;
using ::testing::HasSubstr;
using ::testing::Not;

namespace mh {
namespace {

// Every colour of a palette but its sky top, which each case writes (or leaves out).
const std::string kRest = R"("skyBottom": [150, 214, 255], "panel": [255, 255, 255], "button": [255, 170, 40],
    "buttonText": [255, 255, 255], "text": [30, 48, 80], "accent": [255, 210, 60])";
// The second argument is pasted straight after the palettes value, so it must start with a comma.
// By default it names "hub" as the default palette; pass "" for a file without one.
std::string palettesFile(const std::string& palettes, const std::string& more = R"(, "default": "hub")") {
    return R"({"format": 1, "palettes": )" + palettes + more + "}";
}
// Non-empty text must end with a comma, because kRest follows directly. With "" the palette lacks
// its sky top, which is how the tests make a bad palette.
std::string hubWith(const std::string& skyTop) {
    return R"({"hub": {)" + skyTop + kRest + "}}";
}
// The valid file the tests start from. It must stay below kRest: globals in one source file are
// set up in order, and hubWith() reads kRest here.
const std::string kHub = palettesFile(hubWith(R"("skyTop": [72, 152, 236], )"));

// Here error is a std::string, since many of the expected texts contain the path of the test's own
// folder, known only at run time.
struct BadCase {
    const char* what;
    std::string text;
    std::string error;
};

// Offers two ways to a look error. paletteErrors() and iconErrors() read one look file directly
// and return all its errors; load() goes through a scene, as a game would, and returns the first
// one logged. Both write into the same folder, so a look file written earlier in a test is still
// there for later loads.
class LooksTest : public ::testing::Test {
protected:
    // Writes no palette or icon file: each test adds its own, and a folder without them is itself
    // a case.
    void SetUp() override {
        dir = test::freshDir();
        test::writeFile(dir / "build.json", R"({"scenes": ["S"]})");
    }
    std::vector<std::string> texts(const std::vector<DataError>& errors) const {
        std::vector<std::string> out;
        for (const DataError& e : errors) out.push_back(e.text());
        return out;
    }
    // The errors of reading `text` as the look file `name` (palettes or
    // icons), as printed; the table is there exactly when there are none.
    template <class Table>
    std::vector<std::string> fileErrors(const char* name, const std::string& text,
                                        Table (ContentLibrary::*read)(std::vector<DataError>&)) {
        // The file is written before the library is made, and each call makes a new library, so
        // nothing read for an earlier case can answer for this one.
        test::writeFile(dir / name, text);
        std::vector<DataError> errors;
        ContentLibrary content(dir.string());
        const bool loaded = (content.*read)(errors) != nullptr;
        // Checks both directions: a null table without an error fails, and so does a table that
        // comes with errors.
        EXPECT_EQ(loaded, errors.empty());
        return texts(errors);
    }
    // The member function passed here also settles the Table type, so one helper serves both kinds
    // of file.
    std::vector<std::string> paletteErrors(const std::string& text) {
        return fileErrors("palettes.json", text, &ContentLibrary::palettes);
    }
    std::vector<std::string> iconErrors(const std::string& text) {
        return fileErrors("icons.json", text, &ContentLibrary::icons);
    }
    // Loads scene S; the first error logged, or "" when it loaded.
    std::string load(const std::string& scene) {
        test::writeFile(dir / "scenes" / "S.json", scene);
        // Kept in a member, not a local, so tests can look at the scene after the load. Replacing
        // it ends the previous Harness, so pointers and references taken from that one must not be
        // used afterwards.
        h = std::make_unique<Harness>(dir.string());
        // Cleared after the Harness is built, so only errors from loading the scene are seen.
        Log::clear();
        if (h->loadScene("S")) return "";
        return Log::lines().empty() ? "(no error logged)" : Log::lines().front();
    }
    // The look is raw JSON, pasted as it is. A string must bring its own quotes, which lets a case
    // pass a value that is no object at all.
    static std::string sceneWithLook(const std::string& look) {
        return R"({"format": 1, "look": )" + look + R"(, "objects": []})";
    }
    std::filesystem::path dir;
    // Null until load() has run.
    std::unique_ptr<Harness> h;
};

TEST_F(LooksTest, APaletteReadsItsColoursAsExactlyTheirShareOf255) {
    test::writeFile(dir / "palettes.json", kHub);
    // Compared with "" so that a failure prints the error itself.
    ASSERT_EQ(load(sceneWithLook(R"({"palette": "hub"})")), "");
    const Palette& p = h->scene().palette();
    EXPECT_EQ(p.name, "hub");
    // Bit for bit what a table of rgb(r, g, b) = r / 255.0f in code gave.
    EXPECT_EQ(p.skyTop, (Color{72 / 255.0f, 152 / 255.0f, 236 / 255.0f, 1}));
    EXPECT_EQ(p.text, (Color{30 / 255.0f, 48 / 255.0f, 80 / 255.0f, 1}));
    // 255 / 255.0f is exactly 1, so red is written as 1.
    EXPECT_EQ(p.accent, (Color{1, 210 / 255.0f, 60 / 255.0f, 1}));
}

// A scene that names no palette wears the file's default; with no default,
// or no palette file at all (a bare content folder), the built-in look.
TEST_F(LooksTest, ASceneThatNamesNoPaletteGetsTheDefaultLook) {
    const std::string plain = R"({"format": 1, "objects": []})";
    const struct {
        const char* what;
        std::string file;  // empty: no palette file
        const char* palette;
    } cases[] = {
        {"the file's default", kHub, "hub"},
        {"no default", palettesFile(hubWith(R"("skyTop": [72, 152, 236], )"), ""), ""},
        {"no palette file", "", ""},
    };
    for (const auto& c : cases) {
        // The cases share one folder, so the previous file has to go, or the last case would find
        // it. Removing a file that is not there is no error.
        std::filesystem::remove(dir / "palettes.json");
        if (!c.file.empty()) test::writeFile(dir / "palettes.json", c.file);
        ASSERT_EQ(load(plain), "") << c.what;
        EXPECT_EQ(h->scene().palette().name, c.palette) << c.what;
        // An empty name has '\0' as its first character, so those cases expect the sky of a
        // default-made Palette. In "no default" the file does hold a hub, and it must not be
        // picked merely because it is the only one.
        const Color sky = c.palette[0] ? Color{72 / 255.0f, 152 / 255.0f, 236 / 255.0f, 1} : Palette{}.skyTop;
        EXPECT_EQ(h->scene().palette().skyTop, sky) << c.what;
    }
}

TEST_F(LooksTest, EachBadLookGivesItsPreciseError) {
    // Errors print the palette file with its folder, but the scene relative to the content folder,
    // hence the two different prefixes.
    const std::string file = (dir / "palettes.json").string();
    const std::string at = "scenes/S.json: field ";
    test::writeFile(dir / "palettes.json", kHub);
    // The valid palette file is in place for all of these, so each error comes from the look
    // alone. An unknown name is answered with the names that do exist.
    const BadCase cases[] = {
        {"not an object", sceneWithLook(R"("hub")"), at + "'look': expected {\"palette\": NAME}, got the string"},
        {"no palette", sceneWithLook("{}"), at + "'look.palette': missing: the name of a palette"},
        {"palette not a name", sceneWithLook(R"({"palette": 3})"),
         at + "'look.palette': expected the name of a palette, got the number 3"},
        {"empty name", sceneWithLook(R"({"palette": ""})"), at + "'look.palette': expected the name of a palette"},
        {"unknown key", sceneWithLook(R"({"palette": "hub", "font": "serif"})"), at + "'look.font': unknown key"},
        {"unknown palette", sceneWithLook(R"({"palette": "night"})"),
         at + "'look.palette': no palette \"night\" in " + file + " (its palettes: \"hub\")"},
    };
    for (const BadCase& c : cases) EXPECT_THAT(load(c.text), HasSubstr(c.error)) << c.what;

    // A palette file that does not load fails every scene that needs it, naming why.
    test::writeFile(dir / "palettes.json", palettesFile(hubWith("")));
    // This scene names no palette but still needs the file for its default, so it fails too, and
    // its error carries the palette file's own error inside it.
    EXPECT_THAT(load(R"({"format": 1, "objects": []})"), HasSubstr(at + "'look': the palettes did not load: " + file +
                                                                   ": field 'palettes.hub.skyTop': missing"));
    // No file at all is different from a bad one: it counts as a table without palettes, so only a
    // scene that asks for one by name fails.
    std::filesystem::remove(dir / "palettes.json");
    EXPECT_THAT(load(sceneWithLook(R"({"palette": "hub"})")),
                HasSubstr("no palette \"hub\" in " + file + " (its palettes: none)"));
}

TEST_F(LooksTest, EachBadPaletteFileGivesItsPreciseError) {
    const std::string f = (dir / "palettes.json").string() + ": ";
    // The syntax error is at column 28 because the text ends after 27 characters. Colours here are
    // whole numbers up to 255, so 256 is one too many, and 0.5 is refused rather than read on a
    // 0-1 scale. Cases without a hub pass "" so that the default adds no second error.
    const BadCase cases[] = {
        {"syntax", R"({"format": 1, "palettes": {)", f + "line 1, column 28: JSON syntax error"},
        {"no format", R"({"palettes": {}})", f + "field 'format': missing \"format\": 1"},
        {"unknown key", palettesFile("{}", R"(, "colours": {})"), f + "field 'colours': unknown key"},
        {"palettes not an object", palettesFile("[]", ""),
         f + "field 'palettes': expected an object of palettes by name"},
        {"palette not an object", palettesFile(R"({"hub": [1, 2, 3]})", ""),
         f + "field 'palettes.hub': expected an object of colours"},
        {"missing colour", palettesFile(hubWith("")), f + "field 'palettes.hub.skyTop': missing"},
        {"unknown colour", palettesFile(hubWith(R"("skyTop": [1, 2, 3], "sky": [1, 2, 3], )")),
         f + "field 'palettes.hub.sky': unknown colour"},
        {"past 255", palettesFile(hubWith(R"("skyTop": [256, 0, 0], )")),
         f + "field 'palettes.hub.skyTop': expected [r, g, b], each a whole number 0-255, got a list [256,0,0]"},
        {"a 0-1 colour", palettesFile(hubWith(R"("skyTop": [0.5, 0, 0], )")),
         f + "field 'palettes.hub.skyTop': expected [r, g, b], each a whole number 0-255"},
        {"alpha", palettesFile(hubWith(R"("skyTop": [1, 2, 3, 4], )")),
         f + "field 'palettes.hub.skyTop': expected [r, g, b]"},
        {"unknown default", palettesFile(hubWith(R"("skyTop": [1, 2, 3], )"), R"(, "default": "night")"),
         f + "field 'default': no palette \"night\" (the palettes are \"hub\")"},
        {"default not a name", palettesFile(hubWith(R"("skyTop": [1, 2, 3], )"), R"(, "default": 1)"),
         f + "field 'default': expected the name of a palette"},
    };
    // Contains, because one file may give several errors and the case is about one of them.
    for (const BadCase& c : cases) EXPECT_THAT(paletteErrors(c.text), Contains(HasSubstr(c.error))) << c.what;
    // A default naming a palette that is there but bad says only what is wrong with the palette.
    EXPECT_THAT(paletteErrors(palettesFile(hubWith(""))), Not(Contains(HasSubstr("field 'default'"))));
    // The counterpart to the table: the same helpers give no error when the content is right.
    EXPECT_THAT(paletteErrors(kHub), ::testing::IsEmpty());
}

// Takes the entries as one comma-separated text; their order gives the indexes in errors such as
// 'icons[0]'.
std::string iconsFile(const std::string& icons) {
    return R"({"format": 1, "icons": [)" + icons + "]}";
}

TEST_F(LooksTest, IconsAreNamedByTheIconFileInItsOrder) {
    // The last two entries differ only in the case of a hex digit, and both mean 0x25C0.
    test::writeFile(dir / "icons.json", iconsFile(R"({"name": "truck", "codePoint": "U+1F69A"},
        {"name": "back", "codePoint": "U+25C0"}, {"name": "left", "codePoint": "U+25c0"})"));
    std::vector<DataError> errors;
    // The library is a temporary and is gone after this line, so the returned table has to live
    // without it.
    auto icons = ContentLibrary(dir.string()).icons(errors);
    ASSERT_NE(icons, nullptr) << texts(errors).front();
    ASSERT_EQ(icons->icons.size(), 3u);
    EXPECT_EQ(icons->icons[0].name, "truck");
    // Works with or without the "icon:" prefix.
    EXPECT_EQ(icons->codePoint("icon:truck"), 0x1F69Au);
    EXPECT_EQ(icons->codePoint("truck"), 0x1F69Au);
    EXPECT_EQ(icons->codePoint("icon:left"), icons->codePoint("icon:back")) << "two names may share a glyph";
    // 0 stands for "no such icon". That fits the rule tested below that U+0000 is refused as a
    // code point.
    EXPECT_EQ(icons->codePoint("icon:"), 0u);
    EXPECT_EQ(icons->codePoint("icon:unicorn"), 0u);
    // Gets only the text and no icon table, so it tells the kind of sprite and not whether the
    // icon is listed.
    EXPECT_TRUE(isIconSprite("icon:truck"));
    EXPECT_FALSE(isIconSprite("pictures/truck"));
}

TEST_F(LooksTest, EachBadIconFileGivesItsPreciseError) {
    const std::string f = (dir / "icons.json").string() + ": field ";
    const std::string hex = "expected \"U+\" and 4 to 6 hex digits of a Unicode character";
    // 128666 is 0x1F69A, the right character in the wrong form: only the "U+" text is taken.
    // U+110000 is one past the last Unicode character, and U+D800 is a surrogate, which is no
    // character. In "twice" the middle entry is bad as well, yet reading goes on, and the indexes
    // 0 and 2 still count it.
    const BadCase cases[] = {
        {"no format", R"({"icons": []})", f + "'format': missing"},
        {"unknown key", R"({"format": 1, "icon": []})", f + "'icon': unknown key"},
        {"not a list", R"({"format": 1, "icons": {}})", f + "'icons': expected a list of icons"},
        {"not an object", iconsFile(R"("truck")"), f + "'icons[0]': expected {\"name\""},
        {"no U+", iconsFile(R"({"name": "truck", "codePoint": "1F69A"})"), f + "'icons[0].codePoint': " + hex},
        {"a number", iconsFile(R"({"name": "truck", "codePoint": 128666})"), f + "'icons[0].codePoint': " + hex},
        {"past Unicode", iconsFile(R"({"name": "truck", "codePoint": "U+110000"})"),
         f + "'icons[0].codePoint': " + hex},
        {"a surrogate", iconsFile(R"({"name": "truck", "codePoint": "U+D800"})"), f + "'icons[0].codePoint': " + hex},
        {"nul", iconsFile(R"({"name": "truck", "codePoint": "U+0000"})"), f + "'icons[0].codePoint': " + hex},
        {"no name", iconsFile(R"({"codePoint": "U+1F69A"})"), f + "'icons[0].name': missing"},
        {"empty name", iconsFile(R"({"name": "", "codePoint": "U+1F69A"})"), f + "'icons[0].name': expected"},
        {"unknown icon key", iconsFile(R"({"name": "truck", "codePoint": "U+1F69A", "size": 2})"),
         f + "'icons[0].size': unknown key"},
        {"twice", iconsFile(R"({"name": "car", "codePoint": "U+1F697"}, {"name": "bad"},
                               {"name": "car", "codePoint": "U+1F69A"})"),
         f + "'icons[2].name': icon \"car\" is listed twice (first at icons[0])"},
    };
    for (const BadCase& c : cases) EXPECT_THAT(iconErrors(c.text), Contains(HasSubstr(c.error))) << c.what;
}

// `minihaul validate` says what is wrong with a look file once, and names
// the Image whose sprite asks for an icon the icon file does not list (a
// picture it can read is no error).
TEST_F(LooksTest, ValidateNamesTheBadLookFilesAndTheSpriteOfAnUnknownIcon) {
    const std::string icons = (dir / "icons.json").string(), palettes = (dir / "palettes.json").string();
    test::writeFile(dir / "icons.json", iconsFile(R"({"name": "truck", "codePoint": "U+1F69A"})"));
    // Builds one object with a single Image; both arguments go into the JSON unescaped.
    const auto image = [](const char* name, const char* sprite) {
        return std::string(R"({"name": ")") + name + R"(", "components": [{"type": "Image", "fields": {"sprite": ")" +
               sprite + R"("}}]})";
    };
    test::writeFile(dir / "scenes" / "S.json",
                    R"({"format": 1, "look": {"palette": "hub"}, "objects": [{"name": "Canvas", "children": [)" +
                        image("Truck", "icon:truck") + ", " + image("Horn", "icon:unicorn") + ", " +
                        image("Photo", "pictures/unicorn") + "]}]}");
    // Each call makes a new Harness, so files rewritten between two calls are read again. The
    // texts are copied out before it goes away.
    const auto validate = [&] { return texts(Harness(dir.string()).content().validateAll()); };

    test::writeFile(dir / "palettes.json", palettesFile(hubWith(""), ""));
    std::vector<std::string> errors = validate();
    // Counts whole strings, not parts, so the scene's error about the same file is not counted as
    // a second report.
    EXPECT_EQ(std::count(errors.begin(), errors.end(),
                         palettes + ": field 'palettes.hub.skyTop': missing (every palette has skyTop, skyBottom, "
                                    "panel, button, buttonText, text and accent)"),
              1);
    EXPECT_THAT(errors, Contains(HasSubstr("scenes/S.json: field 'look.palette': the palettes did not load")));

    // With the palettes in order, the second round is about sprites only.
    test::writeFile(dir / "palettes.json", kHub);
    // The picture's header, found as the renderer finds it: with ".png" added.
    test::writeFile(dir / "pictures" / "unicorn.png",
                    std::string("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\0\x10\0\0\0\x10\x08\x06\0\0\0", 29));
    // The header just written is 29 bytes: 8 of signature, 4 of length, 4 of chunk type and 13 of
    // data. Its size is given because the text contains NUL bytes, at which a plain literal would
    // end.
    errors = validate();
    // Horn and Photo both end in "unicorn"; only the "icon:" prefix sends Horn to the icon file.
    EXPECT_THAT(errors, Contains(HasSubstr("scenes/S.json: object 'Canvas/Horn', component 'Image', field 'sprite': "
                                           "no icon \"unicorn\" in " +
                                           icons)));
    EXPECT_THAT(errors, Not(Contains(HasSubstr("'Canvas/Truck'"))));
    EXPECT_THAT(errors, Not(Contains(HasSubstr("'Canvas/Photo'"))));
}

}  // namespace
}  // namespace mh
