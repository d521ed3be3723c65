// The pixel checks behind the screenshot job.
#include "engine/render/image.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>

#include "tests/support/fixture.h"

namespace mh {
namespace {

// Pictures are made in memory from one flat colour with rectangles painted over it, so the
// expected shares can be counted by hand. One test sends such a picture through a PNG file and
// back; the other measures how much of a region is background.
RgbaImage filled(int w, int h, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    RgbaImage img{w, h, {}};
    for (int i = 0; i < w * h; ++i) img.pixels.insert(img.pixels.end(), {r, g, b, 255});
    return img;
}

// Writes the three colour channels and leaves alpha at 255. There is no clipping, so the rectangle
// must lie inside the image.
void paint(RgbaImage& img, PixelRect r, std::uint8_t v) {
    for (int y = r.y; y < r.y + r.height; ++y)
        for (int x = r.x; x < r.x + r.width; ++x)
            for (int c = 0; c < 3; ++c) img.pixels[(static_cast<std::size_t>(y) * img.width + x) * 4 + c] = v;
}

TEST(ImageTest, PngKeepsEveryPixelAndTheTopRowFirst) {
    RgbaImage img = filled(8, 4, 10, 20, 30);
    // A marked top row makes the picture asymmetric, so a vertical flip in writing or reading
    // would fail the pixel comparison.
    paint(img, {0, 0, 8, 1}, 250);  // the top row only
    std::string path = (test::freshDir() / "shot.png").string();
    std::string error;
    ASSERT_TRUE(writePng(path, img, error)) << error;
    RgbaImage back;
    ASSERT_TRUE(readImageFile(path, back, error)) << error;
    EXPECT_EQ(back.width, 8);
    EXPECT_EQ(back.height, 4);
    EXPECT_EQ(back.pixels, img.pixels);
    EXPECT_FALSE(readImageFile(path + ".missing", back, error));
    EXPECT_NE(error.find("missing"), std::string::npos);
}

TEST(ImageTest, BlankAndDrawnRegionsTellApart) {
    RgbaImage img = filled(100, 100, 40, 120, 220);
    EXPECT_FLOAT_EQ(dominantShare(img, {0, 0, 100, 100}), 1);  // blank
    paint(img, {10, 10, 20, 10}, 255);
    // The patch covers 20 * 10 = 200 of 10000 pixels, a share of 0.02.
    EXPECT_NEAR(dominantShare(img, {0, 0, 100, 100}), 1 - 0.02f, 1e-4f);
    auto bg = dominantColour(img, {0, 0, 100, 100});
    EXPECT_EQ(bg.b, 220);
    EXPECT_NEAR(shareDifferentFrom(img, {10, 10, 20, 10}, bg), 1, 1e-6f);
    EXPECT_NEAR(shareDifferentFrom(img, {0, 0, 40, 20}, bg), 200.0f / 800, 1e-6f);
    // A region reaching past the picture is clipped, not read out of bounds.
    EXPECT_NEAR(shareDifferentFrom(img, {90, 90, 50, 50}, bg), 0, 1e-6f);
    // No pixels remain after clipping, and the share is then 0 and not the result of dividing by
    // zero.
    EXPECT_EQ(shareDifferentFrom(img, {200, 200, 5, 5}, bg), 0);
}

}  // namespace
}  // namespace mh

namespace mh {
namespace {

// Pictures come from content: a pipe or a device is never opened for a
// read that blocks, a picture whose header claims 16384 x 16384 is not
// decoded, and a write that does not reach the disk is an error.
TEST(ImageTest, HostilePicturesAreRefusedAndAFailedWriteIsReported) {
    const auto dir = test::freshDir();
    const std::string fifo = (dir / "pipe.png").string();
    std::filesystem::remove(fifo);
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // A PNG header of 16384 x 16384, with nothing after it.
    std::string huge("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\x40\0\0\0\x40\0\x08\x06\0\0\0", 29);
    huge += std::string(4, '\0');
    const std::string big = test::writeFile(dir / "big.png", huge);
    const std::string junk = test::writeFile(dir / "junk.png", "not a picture");
    struct Case {
        std::string path, error;
    } cases[] = {
        {fifo, "'" + fifo + "' is a pipe, not a regular file"},
        {"/dev/zero", "'/dev/zero' is a character device"},
        {big, "the picture " + big + " is 16384 x 16384 pixels, over the limit of 4096 a side"},
        {junk, "cannot read the picture " + junk + ": "},
    };
    for (const Case& c : cases) {
        RgbaImage img;
        std::string error;
        EXPECT_FALSE(readImageFile(c.path, img, error)) << c.path;
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
    RgbaImage picture;
    picture.width = picture.height = 2;
    picture.pixels.assign(16, 255);
    std::string error;
    EXPECT_FALSE(writePng("/dev/full", picture, error));
    EXPECT_EQ(error, "cannot write '/dev/full' (No space left on device)");
}

}  // namespace
}  // namespace mh
