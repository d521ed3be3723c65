// Any bytes as a font: the check must refuse what the rasteriser cannot read
// safely, and what it lets through must rasterise without reading out of bounds.
#include <stb_truetype.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "engine/render/font_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // A copy of exactly `size` bytes, so a read past the end is caught.
    std::vector<unsigned char> ttf(data, data + size);
    if (!mh::trueTypeProblem(ttf.data(), ttf.size()).empty()) return 0;
    stbtt_fontinfo info{};
    if (!stbtt_InitFont(&info, ttf.data(), 0)) return 0;
    const std::vector<int> codePoints{0x41, 0x67, 0x3F, 0x20, 0xE9, 0x416};  // A g ? space é Ж
    if (!mh::glyphOutlineProblem(info, codePoints).empty()) return 0;
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
    const float scale = stbtt_ScaleForPixelHeight(&info, 16);
    // What Font::load and the text layout touch: glyph lookup, metrics, outlines.
    for (int c : codePoints) {
        int advance = 0, bearing = 0;
        stbtt_GetCodepointHMetrics(&info, c, &advance, &bearing);
        int w = 0, h = 0, x = 0, y = 0;
        unsigned char* bitmap = stbtt_GetCodepointBitmap(&info, scale, scale, c, &w, &h, &x, &y);
        stbtt_FreeBitmap(bitmap, nullptr);
    }
    return 0;
}
