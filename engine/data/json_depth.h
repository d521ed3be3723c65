#pragma once
// The nesting limit of every JSON file the game reads, checked on the text
// before it is parsed: what reads, compiles and reports a document recurses
// into it, and input must not be able to drive that past the stack.
#include <cstddef>
#include <string>
#include <string_view>

namespace mh {

// Arrays and objects inside each other; a scene's objects nest two levels a
// generation (an object, its "children" list), so about 60 generations.
constexpr std::size_t kMaxJsonDepth = 128;

// Empty when `text` nests no deeper than `limit`; otherwise the place where it
// first goes deeper: "line L, column C, at /children/0/…/children/0: ...".
// Reads anything without recursing; text that is not JSON is left for the parser.
std::string jsonNestingError(std::string_view text, std::size_t limit = kMaxJsonDepth);

}  // namespace mh
