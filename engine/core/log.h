#pragma once
// The debug log: plain lines, captured for tests and the state dump, echoed
// to stderr when asked (the desktop build and `minihaul run --verbose`).
#include <string>
#include <string_view>
#include <vector>

namespace mh {

class Log {
public:
    static void debug(std::string_view line);
    static void error(std::string_view line);  // also goes to stderr always
    static const std::vector<std::string>& lines();
    static void clear();  // the captured lines only; the error count stays
    // Error lines since the process started, and the latest one: a long run
    // (the soak) fails on any error without keeping every line it logged.
    static long errorCount();
    static const std::string& lastError();
    static void setEcho(bool echo);
};

}  // namespace mh
