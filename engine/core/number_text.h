#pragma once
// The shortest text that reads back as the same float (std::to_chars), also
// on a standard library without floating-point to_chars (the web build's
// libc++), where the fewest %g digits that read back the same stand in.
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace mh {

// The fewest %g digits (up to 9, enough for any float) that read back as `value`.
inline std::string shortestTextByDigits(float value) {
    char buffer[32];
    for (int digits = 1; digits <= 9; ++digits) {
        std::snprintf(buffer, sizeof buffer, "%.*g", digits, static_cast<double>(value));
        if (std::strtof(buffer, nullptr) == value) break;
    }
    return buffer;
}

inline std::string shortestText(float value) {
#if defined(__cpp_lib_to_chars)
    char buffer[32];
    return std::string(buffer, std::to_chars(buffer, buffer + sizeof buffer, value).ptr);
#else
    return shortestTextByDigits(value);
#endif
}

}  // namespace mh
