// The screenshot job fails on the pictures it is there to catch.
#include "tests/render/screenshot_checks.h"

#include <gtest/gtest.h>

namespace mh {
namespace {

// Runs checkScreenshot on a small picture painted in memory and a hand-written widget layout, then
// reads the failure texts it returns; an empty list is a pass. Each test starts from a 100 x 200
// frame of one flat colour and paints over it. Painting and layout are independent, so a test
// chooses where the two disagree.
class ScreenshotChecksTest : public ::testing::Test {
protected:
    void SetUp() override {
        img = {100, 200, {}};
        for (int i = 0; i < 100 * 200; ++i) img.pixels.insert(img.pixels.end(), {90, 160, 240, 255});
    }
    void paint(int x0, int y0, int w, int h, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
        for (int y = y0; y < y0 + h; ++y)
            for (int x = x0; x < x0 + w; ++x) {
                // Rows are 100 pixels of four bytes, so (20, 120) starts at byte (120 * 100 + 20)
                // * 4 = 48080. Nothing checks bounds: a shape has to fit the frame. Alpha keeps
                // its 255.
                auto* p = &img.pixels[(static_cast<std::size_t>(y) * 100 + x) * 4];
                p[0] = r, p[1] = g, p[2] = b;
            }
    }
    nlohmann::json layout(nlohmann::json widgets) { return {{"width", 100}, {"height", 200}, {"widgets", widgets}}; }
    static nlohmann::json widget(const char* kind, const char* text, float x, float y, float w, float h) {
        return {{"kind", kind}, {"path", std::string("Canvas/") + kind}, {"text", text}, {"rect", {x, y, w, h}}};
    }
    RgbaImage img;
};

TEST_F(ScreenshotChecksTest, ABlankFrameFailsAndADrawnOnePasses) {
    auto blank = checkScreenshot(img, layout(nlohmann::json::array()), {});
    ASSERT_EQ(blank.size(), 1u);
    EXPECT_NE(blank[0].find("blank"), std::string::npos);

    paint(20, 120, 60, 30, 255, 170, 40);                              // a button
    // Fourteen strokes, x = 22 to 74, with sky between them, all inside the label's rectangle.
    for (int x = 22; x < 78; x += 4) paint(x, 30, 2, 14, 20, 30, 60);  // strokes of a label
    auto drawn = layout({widget("button", "Play", 20, 120, 60, 30), widget("label", "Level 3", 10, 25, 80, 25)});
    EXPECT_TRUE(checkScreenshot(img, drawn, {1, {"Level"}}).empty());
}

TEST_F(ScreenshotChecksTest, MissingButtonsAndLabelsAreNamed) {
    paint(0, 0, 100, 60, 250, 250, 250);  // something on screen, so not blank
    // The layout claims a button and a label in an empty stretch of sky.
    auto claimed = layout({widget("button", "Play", 20, 120, 60, 30), widget("label", "Level 3", 10, 150, 80, 25)});
    // One button against three wanted; "Level 3" satisfies the prefix "Level" and nothing
    // satisfies "Coins".
    auto fails = checkScreenshot(img, claimed, {3, {"Level", "Coins"}});
    auto mentions = [&](const std::string& s) {
        return std::any_of(fails.begin(), fails.end(),
                           [&](const std::string& f) { return f.find(s) != std::string::npos; });
    };
    EXPECT_TRUE(mentions("Canvas/button (\"Play\"): no button drawn"));
    EXPECT_TRUE(mentions("at least 3 buttons"));
    EXPECT_TRUE(mentions("Canvas/label (\"Level 3\"): no text pixels"));
    EXPECT_TRUE(mentions("no label starting with \"Coins\""));
}

}  // namespace
}  // namespace mh
