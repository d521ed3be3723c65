/*
 * Finds the first place where a text nests too deep, in one pass over its bytes and with a list of
 * open levels instead of recursion. That list doubles as the path for the message, which pathEnds
 * shortens. Brackets inside strings do not count, and malformed text is not reported.
 */
#include "engine/data/json_depth.h"

#include <vector>

namespace mh {
namespace {

struct Level {
    bool array = false;
    std::size_t index = 0;  // arrays: the element being read
    std::string key;        // objects: the latest key
};

// A short JSON pointer: the first and last few steps of a deep path.
std::string pointer(const std::vector<Level>& levels) {
    auto step = [&](std::size_t i) {
        const Level& l = levels[i];
        return "/" + (l.array ? std::to_string(l.index) : l.key);
    };
    // Each step brings its own slash, so the separator is empty and the gap carries one too.
    const std::string out = pathEnds(levels.size(), step, "", "/…");
    return out.empty() ? "/" : out;
}

}  // namespace

std::string pathEnds(std::size_t count, const std::function<std::string(std::size_t)>& part,
                     std::string_view separator, std::string_view gap) {
    constexpr std::size_t kEnds = 4;
    std::string out;
    for (std::size_t i = 0; i < count; ++i) {
        if (i > 0) out += separator;
        if (count > 2 * kEnds && i == kEnds) {
            out += gap;
            // Lands just before the last four, since the loop adds one. With 10 parts, 0 to 3 are
            // written, the gap takes the turn of 4, i becomes 5 and the loop goes on with 6 to 9.
            i = count - kEnds - 1;
            continue;
        }
        out += part(i);
    }
    return out;
}

std::string jsonNestingError(std::string_view text, std::size_t limit) {
    std::vector<Level> levels;
    std::size_t line = 1, column = 1;
    // True after an opening brace or a comma in an object, which tells a key from a string value.
    bool expectKey = false;
    for (std::size_t i = 0; i < text.size(); ++i, ++column) {
        const char c = text[i];
        if (c == '\n') {
            ++line;
            column = 0;
        } else if (c == '"') {
            const std::size_t start = i + 1;
            // A backslash skips the byte after it, so an escaped quote does not end the string.
            for (++i; i < text.size() && text[i] != '"'; ++i)
                if (text[i] == '\\') ++i;
            if (expectKey && !levels.empty()) levels.back().key = std::string(text.substr(start, i - start));
            expectKey = false;
            // Moves to the closing quote: "ab" opening at column 5 gives 8, and the loop then
            // steps to 9.
            column += i - start + 1;
        } else if (c == '{' || c == '[') {
            // Tested before the push, so levels never outgrows the limit: with a limit of 2, the
            // third open bracket is reported.
            if (levels.size() == limit) {
                return "line " + std::to_string(line) + ", column " + std::to_string(column) + ", at " +
                       pointer(levels) + ": nested deeper than " + std::to_string(limit) +
                       " levels of lists and objects (the limit)";
            }
            levels.push_back({c == '[', 0, {}});
            expectKey = c == '{';
        } else if (c == '}' || c == ']') {
            // A stray closing bracket is ignored, and its kind is not compared with the opening
            // one.
            if (!levels.empty()) levels.pop_back();
            expectKey = false;
        } else if (c == ',' && !levels.empty()) {
            if (levels.back().array) ++levels.back().index;
            expectKey = !levels.back().array;
        }
    }
    return {};
}

}  // namespace mh
