/*
 * Holds the integers in an ordered map that can be searched by string_view without building a
 * string; the file and browser stores answer their reads from this class, and a missing key reads
 * 0.
 */
#include "engine/prefs/preferences.h"

namespace mh {

int MemoryPreferences::getInt(std::string_view key) const {
    const auto it = values_.find(key);
    return it == values_.end() ? 0 : it->second;
}

void MemoryPreferences::setInt(std::string_view key, int value) {
    const auto it = values_.find(key);
    if (it == values_.end()) {
        values_.emplace(std::string(key), value);
    } else {
        it->second = value;
    }
}

bool MemoryPreferences::hasKey(std::string_view key) const {
    return values_.find(key) != values_.end();
}

std::vector<std::pair<std::string, int>> MemoryPreferences::all() const {
    return {values_.begin(), values_.end()};
}

void MemoryPreferences::deleteAll() {
    values_.clear();
}

}  // namespace mh
