#pragma once
// The nesting limit of every JSON file the game reads, checked on the text
// before it is parsed: what reads, compiles and reports a document recurses
// into it, and input must not be able to drive that past the stack.
#include <cstddef>
#include <functional>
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

// A long path in a message: `count` parts joined by `separator`, only the
// first and last four of them when there are more than eight, with `gap`
// standing for those left out ("/a/b/c/d/…/w/x/y/z", "a → b → … → z").
std::string pathEnds(std::size_t count, const std::function<std::string(std::size_t)>& part,
                     std::string_view separator, std::string_view gap);

}  // namespace mh
