/*
 * Decides whether a font file may go to stb_truetype, and answers with an empty string or the
 * first problem met, worded to follow the font's name in a message. trueTypeProblem works on the
 * raw bytes: it finds the tables first, then checks sizes, glyphs, composite nesting, metrics and
 * the character map, each step reading at places found by the ones before it. glyphOutlineProblem
 * needs a font that stb has already opened, so it comes second. No state is kept between calls.
 */
#include "engine/render/font_check.h"

#include <stb_truetype.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

namespace mh {
namespace {

// The offset counts from the start of the file. Both numbers mean something only once `found` is
// set, which happens after the bounds test.
struct Table {
    std::size_t offset = 0, length = 0;
    bool found = false;
};

// Big-endian access to a buffer it does not own, so the bytes must outlive it. u16, u32 and at do
// no bounds check: test the range with has, or against a table's length, before reading.
class Reader {
public:
    Reader(const unsigned char* data, std::size_t size) : data_(data), size_(size) {}
    // Written as a subtraction after the first test, so that a huge offset plus length cannot wrap
    // round and seem to fit.
    bool has(std::size_t at, std::size_t n) const { return at <= size_ && n <= size_ - at; }
    std::uint32_t u16(std::size_t at) const { return static_cast<std::uint32_t>(data_[at] << 8 | data_[at + 1]); }
    std::uint32_t u32(std::size_t at) const { return u16(at) << 16 | u16(at + 2); }
    const unsigned char* at(std::size_t offset) const { return data_ + offset; }

private:
    const unsigned char* data_;
    std::size_t size_;
};

// Fills `tables` in the order of `tags`, so a caller can index the result by a tag's position.
std::string tableDirectory(const Reader& r, std::size_t size, Table (&tables)[7], const char* const (&tags)[7]) {
    if (size < 12) return "too short for a font header (" + std::to_string(size) + " bytes)";
    const std::uint32_t version = r.u32(0);
    if (version != 0x00010000u && version != 0x74727565u)  // 1.0 or 'true': TrueType outlines
        return "not a TrueType font (no TrueType header)";
    const std::size_t count = r.u16(4);
    // The header takes 12 bytes and each entry 16, so 10 tables need 172 bytes. Once this holds,
    // the entries below can be read without further tests.
    if (!r.has(12, count * 16)) return "its table directory runs past the end of the file";
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t entry = 12 + i * 16;
        const std::size_t offset = r.u32(entry + 8), length = r.u32(entry + 12);
        for (std::size_t t = 0; t < 7; ++t) {
            // The rasteriser reads the first table of a name: so does the check.
            if (std::memcmp(r.at(entry), tags[t], 4) != 0 || tables[t].found) continue;
            if (!r.has(offset, length))
                return std::string("its table '") + tags[t] + "' lies outside the file";
            tables[t] = {offset, length, true};
        }
    }
    for (std::size_t t = 0; t < 7; ++t)
        if (!tables[t].found) return std::string("it has no '") + tags[t] + "' table";
    return {};
}

// A format 4 subtable at `at`: the rasteriser's binary search steps by the
// subtable's own search fields and reads the glyph array where each range
// points, so the fields must be the ones its segment count implies and every
// range must point inside the subtable.
std::string format4Problem(const Reader& r, std::size_t at, std::size_t length) {
    // The file stores twice the segment count, hence the halving.
    const std::size_t segments = r.u16(at + 6) / 2;
    if (segments == 0) return "a 'cmap' format 4 subtable has no segments";
    // Ends with `power` as the largest power of two not above the segment count and `log` as its
    // exponent.
    std::size_t power = 1, log = 0;
    while (power * 2 <= segments) power *= 2, ++log;
    // For 39 segments, power is 32 and log is 5, so the three fields must be 64, 5 and 78 - 64 =
    // 14.
    if (r.u16(at + 8) != 2 * power || r.u16(at + 10) != log || r.u16(at + 12) != 2 * segments - 2 * power)
        return "a 'cmap' format 4 subtable's search fields do not match its segments";
    // The end codes are followed by two bytes of padding, then the start codes, the deltas and the
    // range offsets. Start codes and deltas take 2 bytes a segment each, hence the step of 4 *
    // segments.
    const std::size_t ends = at + 14, starts = ends + 2 * segments + 2, offsets = starts + 4 * segments;
    for (std::size_t i = 0; i < segments; ++i) {
        const std::size_t first = r.u16(starts + 2 * i), last = r.u16(ends + 2 * i);
        const std::size_t rangeOffset = r.u16(offsets + 2 * i);
        if (first > last) return "a 'cmap' format 4 segment ends before it starts";
        // A range offset counts from its own position in the file, and 0 means the glyph comes
        // from the delta alone. With 2 segments the offsets begin at at + 28; a first offset of 4
        // for codes 65 to 90 ends at 28 + 4 + 50 + 2 = 84, so the subtable must be at least 84
        // bytes long.
        if (rangeOffset != 0 && offsets + 2 * i + rangeOffset + 2 * (last - first) + 2 > at + length)
            return "a 'cmap' format 4 segment points past its subtable";
    }
    return {};
}

// The cmap subtables the rasteriser may pick, each inside the cmap table.
std::string cmapProblem(const Reader& r, const Table& cmap) {
    if (cmap.length < 4) return "its 'cmap' table is too short";
    const std::size_t count = r.u16(cmap.offset + 2);
    if (4 + count * 8 > cmap.length) return "its 'cmap' directory runs past the table";
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t sub = r.u32(cmap.offset + 4 + i * 8 + 4);
        if (sub + 4 > cmap.length) return "a 'cmap' subtable lies outside the table";
        const std::uint32_t format = r.u16(cmap.offset + sub);
        // Formats 0, 4 and 6 carry their length in 16 bits, 12 and 13 in 32.
        std::size_t length = format >= 8 ? (sub + 8 <= cmap.length ? r.u32(cmap.offset + sub + 4) : 0)
                                         : r.u16(cmap.offset + sub + 2);
        // A length of 0, set above when a long header does not fit, is refused here as well.
        if (length < 4 || sub + length > cmap.length) return "a 'cmap' subtable runs past the table";
        if (format == 4 && (length < 14 || 16 + 4 * (r.u16(cmap.offset + sub + 6) / 2) > length))
            return "a 'cmap' format 4 subtable has more segments than room";
        // A 16-byte header and 12 bytes a group: 100 groups need 1216 bytes. The product is taken
        // in 64 bits because the 32-bit group count could overflow it.
        if ((format == 12 || format == 13) &&
            (length < 16 || 16 + static_cast<std::uint64_t>(r.u32(cmap.offset + sub + 12)) * 12 > length))
            return "a 'cmap' format 12 subtable has more groups than room";
        if (format == 6 && (length < 10 || 10 + 2 * static_cast<std::size_t>(r.u16(cmap.offset + sub + 8)) > length))
            return "a 'cmap' format 6 subtable has more entries than room";
        if (format == 4)
            if (std::string p = format4Problem(r, cmap.offset + sub, length); !p.empty()) return p;
    }
    // The subtable the rasteriser maps with: the last Unicode one, as it picks.
    std::size_t chosen = 0;
    bool found = false;
    // No break on a match, because the last match must win. Stopping at the first could approve
    // one subtable while the rasteriser maps with another.
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t record = cmap.offset + 4 + i * 8;
        const std::uint32_t platform = r.u16(record), encoding = r.u16(record + 2);
        if (platform == 0 || (platform == 3 && (encoding == 1 || encoding == 10)))
            chosen = r.u32(record + 4), found = true;
    }
    if (!found) return "it has no Unicode 'cmap' subtable";
    // This read needs no test of its own: the first loop has already placed every listed subtable
    // inside the table.
    const std::uint32_t format = r.u16(cmap.offset + chosen);
    if (format != 0 && format != 4 && format != 6 && format != 12 && format != 13)
        return "its Unicode 'cmap' subtable has format " + std::to_string(format) + " (0, 4, 6, 12 or 13 is read)";
    return {};
}

// One glyph's bytes [at, end) inside glyf: the outline reader trusts its
// counts, so they must fit. Composite parts are checked for index only;
// `parts` collects them so nesting depth can be bounded by the caller.
std::string glyphProblem(const Reader& r, std::size_t at, std::size_t end, std::size_t glyphs,
                         std::vector<std::size_t>& parts) {
    if (end - at < 10) return "a glyph is shorter than its header";
    // The count is signed: a negative one marks a composite glyph, which is handled after this
    // block.
    const int contours = static_cast<std::int16_t>(r.u16(at));
    const auto sgn = [&](std::size_t o) { return static_cast<std::int16_t>(r.u16(at + o)); };
    if (sgn(2) > sgn(6) || sgn(4) > sgn(8)) return "a glyph's box is upside down";
    std::size_t p = at + 10;
    if (contours >= 0) {
        // Two bytes for each contour's end point, plus two for the instruction length read further
        // down.
        if (p + 2 * static_cast<std::size_t>(contours) + 2 > end) return "a glyph's contours run past it";
        // The outline reader sizes its buffer from the last end point: they must rise.
        for (int c = 1; c < contours; ++c)
            if (r.u16(p + 2 * c) <= r.u16(p + 2 * (c - 1))) return "a glyph's contour ends do not rise";
        // End points are indices from 0, so the last one plus 1 is the number of points: ends of 3
        // and 7 give 8 points.
        const std::size_t points = contours == 0 ? 0 : r.u16(p + 2 * (contours - 1)) + 1;
        p += 2 * static_cast<std::size_t>(contours);
        // May step past the glyph's end when the instruction length is too large; the tests on `p`
        // below catch that before another byte is read.
        p += 2 + r.u16(p);  // instructions
        // The flags come first and the coordinates follow them, so their size is only summed here
        // and compared with the glyph's end once all flags are read.
        std::size_t coords = 0;
        for (std::size_t n = 0; n < points;) {
            if (p >= end) return "a glyph's points run past it";
            const unsigned flags = r.at(p)[0];
            std::size_t repeat = 1;
            ++p;
            // Bit 8 says that the next byte holds how many more points share these flags.
            if (flags & 8) {
                if (p >= end) return "a glyph's points run past it";
                repeat += r.at(p)[0];
                ++p;
            }
            // A short coordinate takes one byte, an unchanged one none, and any other two. Flags
            // of 42 (2 + 8 + 32) with a repeat byte of 3 cover 4 points with 1 byte of x and none
            // of y, which adds 4.
            const std::size_t x = (flags & 2) ? 1 : (flags & 16) ? 0 : 2;
            const std::size_t y = (flags & 4) ? 1 : (flags & 32) ? 0 : 2;
            coords += (x + y) * repeat;
            n += repeat;
        }
        if (p + coords > end) return "a glyph's coordinates run past it";
        return {};
    }
    // Bit 32 means another part follows; starting with it set makes the loop read the first part.
    for (unsigned flags = 32; flags & 32;) {
        if (p + 4 > end) return "a composite glyph runs past it";
        flags = r.u16(p);
        const std::size_t part = r.u16(p + 2);
        if (part >= glyphs) return "a composite glyph names a glyph that is not there";
        // Without bit 2 the arguments are point numbers to match instead of an x and y offset.
        if (!(flags & 2)) return "a composite glyph places a part by matching points (not read)";
        parts.push_back(part);
        // Steps over the flags and part index, the arguments as words or bytes, and a transform of
        // one, two or four 2-byte numbers. Flags of 43 (1 + 2 + 8 + 32) give 4 + 4 + 2 = 10 bytes.
        p += 4 + ((flags & 1) ? 4 : 2) + ((flags & 8) ? 2 : (flags & 64) ? 4 : (flags & 128) ? 8 : 0);
        if (p > end) return "a composite glyph runs past it";
    }
    return {};
}

// Composites made of composites: the outline reader recurses into them, so
// a loop (or a long chain) in the file must not reach it.
std::string compositeDepthProblem(const std::vector<std::vector<std::size_t>>& parts) {
    constexpr int kMaxDepth = 8;
    std::vector<int> depth(parts.size(), 0);  // 0: not yet known
    // Repeats until no depth changes. Glyphs without parts settle at 1, and a composite at one
    // more than its deepest part. Depths in a loop never settle: a glyph that names itself goes 1,
    // 2, 3 and so on until the rounds run out.
    for (int round = 1; round <= kMaxDepth + 1; ++round) {
        bool changed = false;
        for (std::size_t g = 0; g < parts.size(); ++g) {
            int d = 1;
            for (std::size_t p : parts[g]) d = std::max(d, depth[p] + 1);
            if (d != depth[g]) depth[g] = d, changed = true;
        }
        if (!changed) return {};
    }
    return "its composite glyphs nest deeper than 8 (or in a loop)";
}

// Pads to at least four digits, so 0x41 becomes 0041; the longest result, eight digits, fits the
// buffer.
std::string hex(int codePoint) {
    char text[16];
    std::snprintf(text, sizeof text, "%04X", static_cast<unsigned>(codePoint));
    return text;
}

}  // namespace

std::string trueTypeProblem(const unsigned char* data, std::size_t size) {
    // The order is relied on below, where t[0] is 'head' and t[6] is 'cmap'.
    static const char* const tags[7] = {"head", "maxp", "hhea", "hmtx", "loca", "glyf", "cmap"};
    Table t[7];
    const Reader r(data, size);
    if (std::string p = tableDirectory(r, size, t, tags); !p.empty()) return p;
    const Table &head = t[0], &maxp = t[1], &hhea = t[2], &hmtx = t[3], &loca = t[4], &glyf = t[5];
    // These lengths cover the fixed fields read below, the furthest being at byte 50 of 'head', 4
    // of 'maxp' and 34 of 'hhea'.
    if (head.length < 54 || maxp.length < 6 || hhea.length < 36) return "its 'head', 'maxp' or 'hhea' table is too short";
    const std::size_t glyphs = r.u16(maxp.offset + 4);
    const std::uint32_t locFormat = r.u16(head.offset + 50);
    if (locFormat > 1) return "its 'head' table names an unknown 'loca' format";
    const std::size_t entry = locFormat == 0 ? 2 : 4;
    // One entry more than there are glyphs, since a glyph ends where the next one starts: 100
    // glyphs in the 2-byte format need 202 bytes.
    if ((glyphs + 1) * entry > loca.length) return "its 'loca' table is shorter than its glyph count";
    // The format's own range; a tiny em would blow a glyph's box up to huge bitmaps.
    if (const std::uint32_t em = r.u16(head.offset + 18); em < 16 || em > 16384)
        return "its 'head' table gives " + std::to_string(em) + " units per em (16 to 16384)";
    // The 2-byte format stores half the offset, so a stored 16 means byte 32 of 'glyf'. Valid for
    // g up to and including the glyph count.
    auto locaAt = [&](std::size_t g) {
        const std::size_t at = loca.offset + g * entry;
        return locFormat == 0 ? static_cast<std::size_t>(r.u16(at)) * 2 : static_cast<std::size_t>(r.u32(at));
    };
    std::vector<std::vector<std::size_t>> parts(glyphs);
    for (std::size_t g = 0; g < glyphs; ++g) {
        const std::size_t start = locaAt(g), end = locaAt(g + 1);
        if (start > end || end > glyf.length) return "a glyph of its 'loca' table lies outside 'glyf'";
        // Equal offsets mean a glyph without an outline, such as a space, which has no header to
        // check.
        if (start == end) continue;
        if (std::string p = glyphProblem(r, glyf.offset + start, glyf.offset + end, glyphs, parts[g]); !p.empty())
            return p + " (glyph " + std::to_string(g) + ")";
    }
    if (std::string p = compositeDepthProblem(parts); !p.empty()) return p;
    // The first `metrics` glyphs have 4 bytes each and the rest only a 2-byte side bearing: 90
    // metrics for 100 glyphs need 360 + 20 = 380 bytes.
    const std::size_t metrics = r.u16(hhea.offset + 34);
    if (metrics == 0 || metrics > glyphs || metrics * 4 + (glyphs - metrics) * 2 > hmtx.length)
        return "its 'hmtx' table is shorter than 'hhea' says";
    return cmapProblem(r, t[6]);
}

std::string glyphOutlineProblem(const stbtt_fontinfo& font, const std::vector<int>& codePoints) {
    // stb takes the font by pointer to non-const but only reads it here.
    auto* info = const_cast<stbtt_fontinfo*>(&font);
    // Glyph 0 is the missing-glyph shape, which stb also returns for a code point the font does
    // not map.
    std::vector<int> glyphs{0};
    for (int c : codePoints) {
        // The metrics reader indexes 'hmtx' by whatever the cmap says, with no
        // bound of its own: a glyph past the font's count reads past the table.
        const int g = stbtt_FindGlyphIndex(info, c);
        if (g >= info->numGlyphs)
            return "U+" + hex(c) + " maps to glyph " + std::to_string(g) + " of " + std::to_string(info->numGlyphs);
        glyphs.push_back(g);
    }
    // Several code points can share a glyph; sorting first lets unique drop the repeats so each
    // outline is read once.
    std::sort(glyphs.begin(), glyphs.end());
    glyphs.erase(std::unique(glyphs.begin(), glyphs.end()), glyphs.end());
    for (int g : glyphs) {
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        if (!stbtt_GetGlyphBox(info, g, &x0, &y0, &x1, &y1)) continue;  // no outline: nothing is drawn
        stbtt_vertex* v = nullptr;
        const int n = stbtt_GetGlyphShape(info, g, &v);
        auto inside = [&](int x, int y) { return x >= x0 && x <= x1 && y >= y0 && y <= y1; };
        int bad = -1;
        for (int i = 0; i < n && bad < 0; ++i) {
            const stbtt_vertex& p = v[i];
            // Control points are compared only for the vertex types that use them: one for a
            // quadratic curve, two for a cubic.
            bool ok = inside(p.x, p.y);
            if (p.type == STBTT_vcurve || p.type == STBTT_vcubic) ok = ok && inside(p.cx, p.cy);
            if (p.type == STBTT_vcubic) ok = ok && inside(p.cx1, p.cy1);
            if (!ok) bad = i;
        }
        // The message quotes the offending vertex, so it must be built before the shape is freed.
        std::string problem;
        if (bad >= 0)
            problem = "glyph " + std::to_string(g) + " has a point at (" + std::to_string(v[bad].x) + ", " +
                      std::to_string(v[bad].y) + ") outside its box (" + std::to_string(x0) + ", " +
                      std::to_string(y0) + ")-(" + std::to_string(x1) + ", " + std::to_string(y1) + ")";
        stbtt_FreeShape(info, v);
        if (!problem.empty()) return problem;
    }
    return {};
}

}  // namespace mh
