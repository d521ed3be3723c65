#pragma once
// A look at a TrueType file before the rasteriser gets it: the rasteriser
// trusts every offset in the file and reads past its buffer on a truncated
// or random one.
#include <cstddef>
#include <string>

namespace mh {

// Empty when the file's header, table directory and the tables the
// rasteriser walks (head, maxp, hhea, hmtx, loca, glyf, cmap) all lie inside
// the file and agree with each other; otherwise what is wrong.
std::string trueTypeProblem(const unsigned char* data, std::size_t size);

}  // namespace mh
