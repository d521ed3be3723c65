/*
 * Reads and writes pictures as four-byte pixels, and measures how uniform a region of one is.
 * Files pass through memory in both directions, so the size checks and the checked writer surround
 * the stb codec. The measuring functions first clip their region to the picture, then walk its
 * pixels; the dominant share is built from the dominant colour and the share that differs from it.
 */
#include "engine/render/image.h"

#include <stb_image.h>
#include <stb_image_write.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <string>

#include "engine/core/files.h"
#include "engine/ui/image.h"

namespace mh {

RgbaImage::Rgb RgbaImage::at(int x, int y) const {
    // Four bytes a pixel, rows from the top without gaps: in a picture 10 wide, (3, 2) starts at
    // byte 92. The caller keeps x and y inside the picture; alpha is left out.
    std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4;
    return {pixels[i], pixels[i + 1], pixels[i + 2]};
}

bool writePng(const std::string& path, const RgbaImage& image, std::string& error) {
    if (image.empty()) {
        error = "no picture to write to " + path;
        return false;
    }
    stbi_flip_vertically_on_write(0);  // the image is already top row first
    // Encoded in memory, then written through the checked writer: stb's own
    // file writer ignores a failed write or close (a full disk).
    std::string png;
    // Appends because the encoder may deliver its output in pieces. It captures nothing, so it
    // converts to the plain function pointer stb takes; the string arrives through `out`.
    const auto append = [](void* out, void* data, int size) {
        static_cast<std::string*>(out)->append(static_cast<const char*>(data), static_cast<std::size_t>(size));
    };
    if (!stbi_write_png_to_func(append, &png, image.width, image.height, 4, image.pixels.data(), image.width * 4)) {
        error = "cannot encode the picture for " + path;
        return false;
    }
    return writeWholeFile(path, png, error);
}

bool readImageFile(const std::string& path, RgbaImage& out, std::string& error) {
    // A regular file of bounded size (no FIFO, no /dev/zero), whose decoded
    // size is bounded too: 1 MB of PNG can claim 16384 x 16384 pixels.
    std::string bytes;
    if (std::string why; !readRegularFile(path, bytes, why)) {
        error = "cannot read the picture: " + why;
        return false;
    }
    const auto* encoded = reinterpret_cast<const stbi_uc*>(bytes.data());
    const int length = static_cast<int>(bytes.size());
    int w = 0, h = 0, n = 0;
    // Reads only the header, so the side limit below is applied before memory for the pixels is
    // allocated.
    if (!stbi_info_from_memory(encoded, length, &w, &h, &n)) {
        error = "cannot read the picture " + path + ": " + (stbi_failure_reason() ? stbi_failure_reason() : "not a picture");
        return false;
    }
    if (w > kMaxPictureSide || h > kMaxPictureSide) {
        error = "the picture " + path + " is " + std::to_string(w) + " x " + std::to_string(h) + " pixels, over the limit of " +
                std::to_string(kMaxPictureSide) + " a side";
        return false;
    }
    // The final 4 asks for RGBA whatever the file holds; `n` still receives the file's own channel
    // count.
    unsigned char* data = stbi_load_from_memory(encoded, length, &w, &h, &n, 4);
    if (!data) {
        error = "cannot read the picture " + path + ": " + (stbi_failure_reason() ? stbi_failure_reason() : "unknown");
        return false;
    }
    // `out` is first touched here, so a failed read leaves the caller's picture as it was.
    out.width = w;
    out.height = h;
    out.pixels.assign(data, data + static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
    stbi_image_free(data);
    return true;
}

namespace {

// Clamps both edges, not the size: x -10 with width 30 becomes 0 with width 20. A region wholly
// outside ends up with zero width or height, so the loops over it do nothing.
PixelRect clip(const RgbaImage& image, PixelRect r) {
    int x0 = std::clamp(r.x, 0, image.width), y0 = std::clamp(r.y, 0, image.height);
    int x1 = std::clamp(r.x + r.width, 0, image.width), y1 = std::clamp(r.y + r.height, 0, image.height);
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

// The largest difference in a single channel, not a sum: (10, 20, 30) and (12, 20, 25) are 5
// apart.
int channelDistance(RgbaImage::Rgb a, RgbaImage::Rgb b) {
    return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
}

}  // namespace

RgbaImage::Rgb dominantColour(const RgbaImage& image, const PixelRect& region) {
    PixelRect r = clip(image, region);
    // Counted in 4-bit bins so a gradient's neighbours vote together.
    std::map<int, std::pair<int, RgbaImage::Rgb>> bins;
    for (int y = r.y; y < r.y + r.height; ++y)
        for (int x = r.x; x < r.x + r.width; ++x) {
            auto c = image.at(x, y);
            // The top four bits of each channel side by side: (200, 100, 50) gives 12, 6 and 3,
            // key 3171.
            int key = (c.r >> 4) << 8 | (c.g >> 4) << 4 | (c.b >> 4);
            auto& bin = bins[key];
            // The bin's first pixel stands for it, so the result is a colour really present in the
            // picture, not an average.
            if (bin.first++ == 0) bin.second = c;
        }
    RgbaImage::Rgb best{0, 0, 0};
    int count = -1;
    // Bins come in rising key order and only a larger count replaces the best, so a tie goes to
    // the lower key. An empty region has no bins and yields black.
    for (const auto& [key, bin] : bins)
        if (bin.first > count) {
            count = bin.first;
            best = bin.second;
        }
    return best;
}

float dominantShare(const RgbaImage& image, const PixelRect& region, int tolerance) {
    PixelRect r = clip(image, region);
    // An empty region counts as wholly uniform.
    if (r.width == 0 || r.height == 0) return 1;
    auto d = dominantColour(image, r);
    return 1 - shareDifferentFrom(image, r, d, tolerance);
}

float shareDifferentFrom(const RgbaImage& image, const PixelRect& region, RgbaImage::Rgb colour, int distance) {
    PixelRect r = clip(image, region);
    // Nothing differs in an empty region, and returning here avoids dividing by zero.
    if (r.width == 0 || r.height == 0) return 0;
    long differ = 0;
    for (int y = r.y; y < r.y + r.height; ++y)
        for (int x = r.x; x < r.x + r.width; ++x)
            if (channelDistance(image.at(x, y), colour) > distance) ++differ;
    // A pixel exactly `distance` away still counted as the same. With 25 of 100 pixels differing
    // this gives 0.25.
    return static_cast<float>(differ) / static_cast<float>(static_cast<long>(r.width) * r.height);
}

}  // namespace mh
