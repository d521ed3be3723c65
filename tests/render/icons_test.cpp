// Button icons come from the Symbola font by name.
#include "engine/render/icons.h"

#include <gtest/gtest.h>

#include <set>

namespace mh {
namespace {

TEST(IconsTest, EveryNamedIconHasAGlyphAndPlacesInsideItsBox) {
    std::string error;
    auto atlas = IconAtlas::load({}, error);
    ASSERT_NE(atlas, nullptr) << error;
    std::set<std::string> names;
    const ScreenRect box{10, 20, 80, 40};
    for (const IconName& n : iconNames()) {
        EXPECT_TRUE(names.insert(n.name).second) << n.name << " is listed twice";
        Vec2 min, max, uvMin, uvMax;
        ASSERT_TRUE(atlas->place(std::string("icon:") + n.name, box, min, max, uvMin, uvMax)) << n.name;
        EXPECT_GE(min.x, box.x) << n.name;
        EXPECT_GE(min.y, box.y) << n.name;
        EXPECT_LE(max.x, box.x + box.width) << n.name;
        EXPECT_LE(max.y, box.y + box.height) << n.name;
        EXPECT_LT(uvMin.x, uvMax.x) << n.name;
    }
    Vec2 a, b, c, d;
    EXPECT_FALSE(atlas->place("icon:unicorn", box, a, b, c, d));
    EXPECT_TRUE(isIconSprite("icon:truck"));
    EXPECT_FALSE(isIconSprite("pictures/truck"));
    EXPECT_EQ(iconCodePoint("truck"), iconCodePoint("icon:truck"));
    EXPECT_EQ(iconCodePoint("icon:"), 0u);
}

TEST(IconsTest, AMissingIconFontIsAnErrorThatSaysWhatToInstall) {
    std::string error;
    EXPECT_EQ(IconAtlas::load("/nonexistent/Symbola.ttf", error), nullptr);
    EXPECT_NE(error.find("fonts-symbola"), std::string::npos) << error;
}

}  // namespace
}  // namespace mh
