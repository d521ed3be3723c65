#pragma once
// A look at a TrueType file before the rasteriser gets it: the rasteriser
// trusts every offset in the file and reads past its buffer on a truncated
// or random one.
#include <cstddef>
#include <string>
#include <vector>

struct stbtt_fontinfo;

namespace mh {

// Empty when the file's header, table directory and the tables the
// rasteriser walks (head, maxp, hhea, hmtx, loca, glyf, cmap) all lie inside
// the file and agree with each other; otherwise what is wrong.
std::string trueTypeProblem(const unsigned char* data, std::size_t size);

// Empty when every glyph that `codePoints` (and the missing-glyph glyph)
// would be drawn with keeps its outline, control points included, inside the
// box its header gives. The rasteriser sizes a glyph's bitmap from that box
// and aborts on an outline that leaves it.
std::string glyphOutlineProblem(const stbtt_fontinfo& font, const std::vector<int>& codePoints);

}  // namespace mh
