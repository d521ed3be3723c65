// Button icons come from the Symbola font by the names content/icons.json
// gives them.
#include "engine/render/icons.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/data/content.h"

namespace mh {
namespace {

TEST(IconsTest, EveryIconTheContentNamesHasAGlyphAndPlacesInsideItsBox) {
    ContentLibrary content(MINIHAUL_CONTENT_DIR);
    std::vector<DataError> errors;
    auto icons = content.icons(errors);
    // The message is evaluated only on failure, so errors.front() is not touched when loading
    // succeeds with no errors.
    ASSERT_NE(icons, nullptr) << errors.front().text();
    // An empty table would let the loop below pass without checking anything, and front() at the
    // end needs an element.
    ASSERT_FALSE(icons->icons.empty());
    std::string error;
    auto atlas = IconAtlas::load({}, *icons, error);
    ASSERT_NE(atlas, nullptr) << error;
    // Off the origin and twice as wide as tall, so a forgotten offset or swapped axes would show:
    // x must stay within 10 to 90 and y within 20 to 60.
    const ScreenRect box{10, 20, 80, 40};
    for (const IconName& n : icons->icons) {
        Vec2 min, max, uvMin, uvMax;
        ASSERT_TRUE(atlas->place("icon:" + n.name, box, min, max, uvMin, uvMax)) << n.name;
        EXPECT_GE(min.x, box.x) << n.name;
        EXPECT_GE(min.y, box.y) << n.name;
        EXPECT_LE(max.x, box.x + box.width) << n.name;
        EXPECT_LE(max.y, box.y + box.height) << n.name;
        EXPECT_LT(uvMin.x, uvMax.x) << n.name;
    }
    Vec2 a, b, c, d;
    // An unknown name is reported by the return value; the four vectors are only there to fill the
    // parameters.
    EXPECT_FALSE(atlas->place("icon:unicorn", box, a, b, c, d));
    EXPECT_FALSE(atlas->knows("icon:unicorn"));
    EXPECT_TRUE(atlas->knows("icon:" + icons->icons.front().name));
}

TEST(IconsTest, AnIconTheFontHasNoGlyphForIsRefusedByItsName) {
    IconTable icons;
    // The drawable icon comes first, so the error has to pick out the failing entry rather than
    // the first one. One missing glyph refuses the whole atlas.
    icons.icons = {{"truck", 0x1F69A}, {"nowhere", 0x10FFFD}};  // the last private-use character: no font draws it
    std::string error;
    EXPECT_EQ(IconAtlas::load({}, icons, error), nullptr);
    EXPECT_THAT(error, ::testing::HasSubstr("has no glyph for \"nowhere\""));
}

TEST(IconsTest, AMissingIconFontIsAnErrorThatSaysWhatToInstall) {
    std::string error;
    // The table is empty, so no icon can be at fault and the failure comes from the font path.
    EXPECT_EQ(IconAtlas::load("/nonexistent/Symbola.ttf", IconTable{}, error), nullptr);
    EXPECT_NE(error.find("fonts-symbola"), std::string::npos) << error;
}

}  // namespace
}  // namespace mh
