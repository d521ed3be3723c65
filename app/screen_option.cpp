/*
 * Splits a size at its first x or X, leaving both outputs untouched on failure.
 */
#include "app/screen_option.h"

#include <cstdlib>

bool parseScreenSize(const std::string& s, int& width, int& height) {
    auto x = s.find_first_of("xX");
    if (x == std::string::npos) return false;
    char* end = nullptr;
    long a = std::strtol(s.c_str(), &end, 10);
    // "x800" gets past this with a = 0, which the lower bound below rejects.
    if (end != s.c_str() + x) return false;
    long b = std::strtol(s.c_str() + x + 1, &end, 10);
    if (*end != '\0' || a < 64 || b < 64 || a > 8192 || b > 8192) return false;
    width = static_cast<int>(a);
    height = static_cast<int>(b);
    return true;
}
