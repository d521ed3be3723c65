#pragma once
// What CI looks for in a screenshot of `minihaul play --screenshot`: a real
// picture (not one flat colour), the buttons drawn where the layout file says
// they are, and the labels' text pixels inside their rects.
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/render/image.h"

namespace mh {

struct ScreenshotExpectations {
    int minButtons = 0;
    std::vector<std::string> labels;  // each: some label's text starts with this
};

// The failures, one line each; empty when the picture passes.
std::vector<std::string> checkScreenshot(const RgbaImage& image, const nlohmann::json& layout,
                                         const ScreenshotExpectations& expect);

}  // namespace mh
