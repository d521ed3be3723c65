#include "engine/core/log.h"

#include <cstdio>
#include <mutex>

namespace mh {

namespace {
// The desktop build loads its first scene on a worker thread while the window
// comes up, so a line may arrive from either thread.
std::mutex lock;
std::vector<std::string> captured;
bool echo = false;
long errors = 0;
std::string latestError;
}  // namespace

void Log::debug(std::string_view line) {
    std::lock_guard<std::mutex> hold(lock);
    captured.emplace_back(line);
    if (echo) std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
}

void Log::error(std::string_view line) {
    std::lock_guard<std::mutex> hold(lock);
    captured.emplace_back(line);
    ++errors;
    latestError = line;
    std::fprintf(stderr, "error: %.*s\n", static_cast<int>(line.size()), line.data());
}

const std::vector<std::string>& Log::lines() {
    return captured;
}
void Log::clear() {
    std::lock_guard<std::mutex> hold(lock);
    captured.clear();
}
long Log::errorCount() {
    std::lock_guard<std::mutex> hold(lock);
    return errors;
}
const std::string& Log::lastError() {
    return latestError;
}
void Log::setEcho(bool on) {
    std::lock_guard<std::mutex> hold(lock);
    echo = on;
}

}  // namespace mh
