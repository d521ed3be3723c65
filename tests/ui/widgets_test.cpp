// Texts and fill images as the state dump and a progress bar see them.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "tests/ui/ui_fixture.h"

namespace mh {
namespace {

class WidgetsTest : public test::UiSceneTest {
protected:
    // Takes a fresh dump on each call, so a setter run just before is visible in the result. An
    // unmatched path gives a null value, on which a key lookup yields null rather than throwing.
    nlohmann::json dumped(const std::string& path) {
        // Held in a named local because the loop below iterates over a reference into it.
        const nlohmann::json state = h.dump();
        for (const auto& o : state["objects"])
            if (o["path"] == path) return o;
        return nlohmann::json();
    }
};

TEST_F(WidgetsTest, FillAmountStaysWithinZeroAndOne) {
    // These values arrive through scene loading, a separate route from the setter calls further
    // down; 1.5 must read back as 1 and -0.5 as 0.
    ASSERT_TRUE(load(test::canvas(
        R"({"name": "Over", "components": [{"type": "Image", "fields": {"fillAmount": 1.5}}]},
           {"name": "Under", "components": [{"type": "Image", "fields": {"fillAmount": -0.5, "fillDirection": "Radial"}}]},
           {"name": "Bar", "components": [{"type": "Image"}]})")));
    EXPECT_EQ(get<Image>("Canvas/Over")->fillAmount(), 1.0f);
    EXPECT_EQ(get<Image>("Canvas/Under")->fillAmount(), 0.0f);
    Image* bar = get<Image>("Canvas/Bar");
    EXPECT_EQ(bar->fillAmount(), 1.0f) << "full unless told otherwise";
    // NaN needs its own row: every ordered comparison with it is false, so a plain min/max clamp
    // could let it through; here it must become 0.
    const struct {
        float set, expected;
    } cases[] = {{0.75f, 0.75f}, {0, 0}, {1, 1}, {1.0001f, 1}, {-3, 0}, {std::numeric_limits<float>::quiet_NaN(), 0}};
    for (const auto& c : cases) {
        bar->setFillAmount(c.set);
        EXPECT_EQ(bar->fillAmount(), c.expected) << c.set;
    }
}

TEST_F(WidgetsTest, TheDumpShowsTextsAndFills) {
    ASSERT_TRUE(load(test::canvas(
        R"({"name": "LevelText", "components": [{"type": "TextLabel", "fields": {"text": "Level 5", "align": "UpperLeft"}}]},
           {"name": "Bar", "components": [{"type": "Image", "fields": {"fillAmount": 0.875}}]},
           {"name": "Plain"})")));
    EXPECT_EQ(dumped("Canvas/LevelText")["text"], "Level 5");
    // Exact equality works because 0.875 is 7/8, which float and double both hold exactly; 0.9
    // would differ after widening.
    EXPECT_EQ(dumped("Canvas/Bar")["fill"], 0.875);
    EXPECT_FALSE(dumped("Canvas/Plain").contains("text"));
    EXPECT_FALSE(dumped("Canvas/Plain").contains("fill"));

    get<TextLabel>("Canvas/LevelText")->setText("Level 6");
    // The dump must show the clamped 1.0, not the 2 passed in.
    get<Image>("Canvas/Bar")->setFillAmount(2);
    EXPECT_EQ(dumped("Canvas/LevelText")["text"], "Level 6");
    EXPECT_EQ(dumped("Canvas/Bar")["fill"], 1.0);
}

TEST_F(WidgetsTest, ATextCanBeSetByName) {
    ASSERT_TRUE(load(test::canvas(R"({"name": "Label", "components": [{"type": "TextLabel"}]})")));
    // Component and method are given as strings, so a rename shows up here at run time, not at
    // compile time.
    ASSERT_TRUE(h.call("Canvas/Label", "TextLabel", "SetText", std::string("7")));
    EXPECT_EQ(get<TextLabel>("Canvas/Label")->text(), "7");
}

}  // namespace
}  // namespace mh
