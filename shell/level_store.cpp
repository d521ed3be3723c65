/*
 * Reads and writes the integer counters in preferences, keeps level counters within their range,
 * and builds a level object from a template table.
 */
#include "shell/level_store.h"

#include <cstdint>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/prefs/preferences.h"

namespace mh {

int readKey(std::string_view key) {
    return prefs().getInt(key);
}

void storeKey(std::string_view key, int value) {
    prefs().setInt(key, value);
}

int readLevel(std::string_view key) {
    const int n = readKey(key);
    const int last = lastLevelOf(key);
    // Keys that are not level counters have a last level of 0 and come back unchanged.
    if (last <= 0 || n <= last) return n;
    Log::debug(std::string(key) + " was " + std::to_string(n) + ", past the last level " + std::to_string(last) +
               ": level 1");
    storeKey(key, 1);
    return 1;
}

int applyFirstStart(std::string_view key) {
    // readLevel has already turned a counter past the end into 1, so only 0 or less is left to
    // replace here.
    if (readLevel(key) <= 0) storeKey(key, 1);
    return readKey(key);
}

int advanceLevel(std::string_view key, int lastLevel) {
    // Widened so a counter at the top of the int range wraps instead of
    // overflowing: anything past the last level becomes 1.
    const std::int64_t next = static_cast<std::int64_t>(readKey(key)) + 1;
    // With a last level of 32, 31 becomes 32 and 32 becomes 1.
    storeKey(key, next > lastLevel ? 1 : static_cast<int>(next));
    return readKey(key);
}

SceneObject* buildLevelFromTable(std::span<const Template> table, int counter, SceneObject* buildPoint) {
    if (!buildPoint) {
        Log::debug("No build point for level " + std::to_string(counter));
        return nullptr;
    }
    // The counter is the index itself, with nothing subtracted: level 1 is element 1, so a table
    // for 32 levels needs 33 elements.
    if (counter < 0 || static_cast<std::size_t>(counter) >= table.size() || !table[static_cast<std::size_t>(counter)]) {
        Log::debug("No level template for level " + std::to_string(counter) + " (the table has " +
                   std::to_string(table.size()) + ")");
        return nullptr;
    }
    return instantiate(table[static_cast<std::size_t>(counter)], buildPoint->transform().position(), Quat::identity(),
                       buildPoint);
}

}  // namespace mh
