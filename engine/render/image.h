#pragma once
// Pictures in memory: what a screenshot reads back, what a sprite file
// holds, and the checks the screenshot job makes on a frame.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/math/math.h"

namespace mh {

struct RgbaImage {
    int width = 0, height = 0;
    std::vector<std::uint8_t> pixels;  // RGBA, 8 bits each, top row first

    bool empty() const { return width <= 0 || height <= 0; }
    struct Rgb {
        int r, g, b;
    };
    Rgb at(int x, int y) const;
};

bool writePng(const std::string& path, const RgbaImage& image, std::string& error);
bool readImageFile(const std::string& path, RgbaImage& out, std::string& error);

// A pixel region, clipped to the image by the checks.
struct PixelRect {
    int x = 0, y = 0, width = 0, height = 0;
};

// The share of the region's pixels that sit within `tolerance` (per channel,
// 0-255) of its most common colour. A blank frame is 1; a drawn one is less.
float dominantShare(const RgbaImage& image, const PixelRect& region, int tolerance = 8);
RgbaImage::Rgb dominantColour(const RgbaImage& image, const PixelRect& region);
// The share of the region's pixels further than `distance` (the largest
// channel difference) from `colour`: text or a widget over a background.
float shareDifferentFrom(const RgbaImage& image, const PixelRect& region, RgbaImage::Rgb colour, int distance = 40);

}  // namespace mh
