#pragma once
// The shortest text that reads back as the same float, in the form
// std::to_chars(float) gives: the fewest significant digits, written plain
// ("30", "0.25", "16777216") unless the exponent form is shorter ("1e+20",
// "1.5e-07"). The same code runs on every build, so a number the game shows
// reads the same on the desktop and in the browser, whose libc++ has no
// floating-point to_chars. The digits come from printf's "%e" and "%.0f"
// (correctly rounded by both C libraries), read back with strtof from a text
// that has no decimal point: no locale takes part.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace mh {

namespace number_text_detail {

// `digits` (no sign, no point) times ten to the power of `exponent` of the
// first digit, read back as a float: "31415927" and 0 read 3.1415927.
inline float readBack(const std::string& digits, int exponent) {
    const std::string text = digits + "e" + std::to_string(exponent - static_cast<int>(digits.size()) + 1);
    return std::strtof(text.c_str(), nullptr);
}

// `digits` plus `step` in its last place (a carry may lengthen it: "99" + 1
// is "100", and the exponent of its first digit then rises by one).
inline std::string stepLastDigit(std::string digits, int step, int& exponent) {
    int i = static_cast<int>(digits.size()) - 1;
    if (step > 0) {
        while (i >= 0 && digits[i] == '9') digits[i--] = '0';
        if (i < 0) {
            digits.insert(digits.begin(), '1');
            digits.pop_back();
            ++exponent;
        } else {
            ++digits[i];
        }
    } else {
        while (i >= 0 && digits[i] == '0') digits[i--] = '9';
        if (i < 0) return {};
        --digits[i];
        if (digits[0] == '0') return {};  // fewer significant digits: an earlier count had it
    }
    return digits;
}

// The fewest significant digits that read back as `magnitude` (finite, > 0),
// and the power of ten of the first one. Of equally short ones, the nearest.
inline std::string shortestDigits(float magnitude, int& exponent) {
    for (int count = 1; count <= 9; ++count) {
        char buffer[48];
        std::snprintf(buffer, sizeof buffer, "%.*e", count - 1, static_cast<double>(magnitude));
        std::string digits;
        const char* p = buffer;
        for (; *p && *p != 'e'; ++p)
            if (*p >= '0' && *p <= '9') digits += *p;
        exponent = std::atoi(p + 1);
        if (readBack(digits, exponent) == magnitude) return digits;
        // The nearest `count`-digit decimal can fall just outside the float's
        // rounding interval where that interval is lopsided (at a power of
        // two) while its neighbour is inside.
        for (int step : {1, -1}) {
            int e = exponent;
            std::string other = stepLastDigit(digits, step, e);
            if (!other.empty() && readBack(other, e) == magnitude) {
                exponent = e;
                return other;
            }
        }
    }
    return {};  // not reached: nine digits identify any float
}

}  // namespace number_text_detail

inline std::string shortestText(float value) {
    if (std::isnan(value)) return std::signbit(value) ? "-nan" : "nan";
    const std::string sign = std::signbit(value) ? "-" : "";
    if (std::isinf(value)) return sign + "inf";
    if (value == 0) return sign + "0";
    int exponent = 0;
    const std::string digits = number_text_detail::shortestDigits(std::fabs(value), exponent);
    const int count = static_cast<int>(digits.size());

    std::string scientific = digits.substr(0, 1);
    if (count > 1) scientific += "." + digits.substr(1);
    const int shown = exponent < 0 ? -exponent : exponent;
    scientific += (exponent < 0 ? "e-" : "e+") + std::string(shown < 10 ? "0" : "") + std::to_string(shown);

    std::string plain;
    if (exponent < 0) {
        plain = "0." + std::string(-exponent - 1, '0') + digits;
    } else if (exponent < count - 1) {
        plain = digits.substr(0, exponent + 1) + "." + digits.substr(exponent + 1);
    } else {
        // A whole number is written with all its digits, as the float holds it exactly.
        char buffer[64];
        std::snprintf(buffer, sizeof buffer, "%.0f", static_cast<double>(std::fabs(value)));
        plain = buffer;
    }
    return sign + (scientific.size() < plain.size() ? scientific : plain);
}

}  // namespace mh
