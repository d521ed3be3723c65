#include "engine/core/log.h"

#include <cstdio>

namespace mh {

namespace {
std::vector<std::string> captured;
bool echo = false;
long errors = 0;
std::string latestError;
}  // namespace

void Log::debug(std::string_view line) {
    captured.emplace_back(line);
    if (echo) std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
}

void Log::error(std::string_view line) {
    captured.emplace_back(line);
    ++errors;
    latestError = line;
    std::fprintf(stderr, "error: %.*s\n", static_cast<int>(line.size()), line.data());
}

const std::vector<std::string>& Log::lines() { return captured; }
void Log::clear() { captured.clear(); }
long Log::errorCount() { return errors; }
const std::string& Log::lastError() { return latestError; }
void Log::setEcho(bool on) { echo = on; }

}  // namespace mh
