/*
 * Compares a picture with the layout saved beside it and collects a message for each mismatch. It
 * first rules out an empty or one-coloured picture, then scales each widget's rect to picture
 * pixels and judges it by its colours: a button must stand out from its surroundings, and a label
 * must hold pixels unlike its background. Only an empty picture ends the check early; other
 * failures add up. The layout must be valid JSON with a four-number rect for each button and each
 * matched label, since a missing rect throws.
 */
#include "tests/render/screenshot_checks.h"

#include <algorithm>
#include <cmath>

namespace mh {

namespace {

// Scales a rect from layout units to pixels, rounding the position down and the size up. At scale
// 1, x = 10.5 and width = 20.2 become 10 and 21.
PixelRect rectOf(const nlohmann::json& w, float sx, float sy) {
    const auto& r = w.at("rect");
    return {static_cast<int>(std::floor(r[0].get<float>() * sx)), static_cast<int>(std::floor(r[1].get<float>() * sy)),
            static_cast<int>(std::ceil(r[2].get<float>() * sx)), static_cast<int>(std::ceil(r[3].get<float>() * sy))};
}

// Names a widget for a message, with "?" for a missing kind or path.
std::string describe(const nlohmann::json& w) {
    std::string text = w.value("text", "");
    return w.value("kind", "?") + " " + w.value("path", "?") + (text.empty() ? "" : " (\"" + text + "\")");
}

}  // namespace

std::vector<std::string> checkScreenshot(const RgbaImage& img, const nlohmann::json& layout,
                                         const ScreenshotExpectations& expect) {
    std::vector<std::string> fails;
    if (img.empty()) return {"the picture is empty"};
    const PixelRect whole{0, 0, img.width, img.height};
    if (dominantShare(img, whole, 12) > 0.97f) fails.push_back("the picture is blank (one colour covers it)");

    // The layout may use another size than the picture: 450 units across a 900 pixel picture gives
    // a scale of 2. Without a stored size the units count as pixels.
    const float sx = layout.contains("width") ? static_cast<float>(img.width) / layout["width"].get<float>() : 1;
    const float sy = layout.contains("height") ? static_cast<float>(img.height) / layout["height"].get<float>() : 1;
    const auto widgets = layout.value("widgets", nlohmann::json::array());

    int buttons = 0;
    for (const auto& w : widgets) {
        if (w.value("kind", "") != "button") continue;
        ++buttons;
        PixelRect r = rectOf(w, sx, sy);
        // A drawn button is its own colour, set off from what lies around it.
        PixelRect ring{r.x - 6, r.y - 6, r.width + 12, 4};
        // The face colour comes from the middle half of the rect, away from borders. The strip it
        // is compared with is 4 pixels high and ends 2 pixels above the button, so a soft edge
        // does not count as surroundings.
        auto face = dominantColour(img, {r.x + r.width / 4, r.y + r.height / 4, r.width / 2, r.height / 2});
        if (shareDifferentFrom(img, ring, face, 30) < 0.5f)
            fails.push_back(describe(w) + ": no button drawn at its rect (its face matches what is around it)");
        // 30% is enough because text and shading may take up the rest of the face.
        if (dominantShare(img, r, 20) < 0.3f) fails.push_back(describe(w) + ": its rect holds no face of one colour");
    }
    if (buttons < expect.minButtons)
        fails.push_back("expected at least " + std::to_string(expect.minButtons) + " buttons on screen, found " +
                        std::to_string(buttons));

    for (const std::string& prefix : expect.labels) {
        bool found = false;
        for (const auto& w : widgets) {
            // rfind() with position 0 matches only at the start of the text, so "Level" accepts
            // "Level 3" but not "Next Level".
            if (w.value("kind", "") != "label" || w.value("text", "").rfind(prefix, 0) != 0) continue;
            // The loop goes on after a match, so every label with this prefix must show text.
            found = true;
            PixelRect r = rectOf(w, sx, sy);
            auto bg = dominantColour(img, r);
            if (shareDifferentFrom(img, r, bg, 50) < 0.02f)
                fails.push_back(describe(w) + ": no text pixels where the layout puts it");
        }
        if (!found) fails.push_back("no label starting with \"" + prefix + "\" on screen");
    }
    return fails;
}

}  // namespace mh
