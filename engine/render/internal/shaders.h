#pragma once
// The renderer's GLSL programs and how they are built. GL stays inside
// engine/render; this header carries no GL types.
#include <string>

namespace mh::shaders {

extern const char* const kWorldVertex;
extern const char* const kWorldFragment;
extern const char* const kShadowVertex;
extern const char* const kShadowFragment;
extern const char* const kUiVertex;
extern const char* const kUiFragment;

// A linked program from a vertex and a fragment source, or 0 with `error`
// filled (the driver's log). Returns a GLuint.
unsigned link(const char* vertex, const char* fragment, std::string& error);

// The same in two halves. start() issues the compiles and the link without
// asking how they went, so a driver that compiles in the background works on
// every program started before the first finish(); finish() asks, and returns
// the program or 0 with `error` filled (the program is then deleted).
// `defines` (lines of #define) pick a variant of the same sources.
unsigned start(const char* vertex, const char* fragment, const char* defines = "");
unsigned finish(unsigned program, std::string& error);

}  // namespace mh::shaders
