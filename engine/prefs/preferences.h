#pragma once
// The key-value store that keeps level counters, coin totals, the selected
// car and the high score across scene loads and restarts of the game.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace mh {

// 32-bit signed integers by string key. A key that was never stored reads 0,
// which is what every first-start rule of the game relies on.
class PreferencesStore {
public:
    virtual ~PreferencesStore() = default;
    virtual int getInt(std::string_view key) const = 0;
    // The file store has committed the value to disk once this returns.
    virtual void setInt(std::string_view key, int value) = 0;
    virtual bool hasKey(std::string_view key) const = 0;
    // Every stored key, zeros included, in byte order of the key (the state dump).
    virtual std::vector<std::pair<std::string, int>> all() const = 0;
    virtual void deleteAll() = 0;
    // Tries again to write what the disk refused (a lock held too long, a
    // full disk); true once nothing is waiting. The harness calls it every
    // frame, on every scene load and at exit.
    virtual bool flush() { return true; }
    // The keys whose latest value is not on disk yet, in byte order.
    virtual std::vector<std::string> unsavedKeys() const { return {}; }
    // Where the values go, for messages; empty for a store in memory.
    virtual std::string location() const { return {}; }
};

// Lives only as long as the object: tests and headless runs.
class MemoryPreferences final : public PreferencesStore {
public:
    int getInt(std::string_view key) const override;
    void setInt(std::string_view key, int value) override;
    bool hasKey(std::string_view key) const override;
    std::vector<std::pair<std::string, int>> all() const override;
    void deleteAll() override;

private:
    std::map<std::string, int, std::less<>> values_;
};

// `error` is empty on success; otherwise it names the path and what is wrong,
// and `store` is empty.
struct PrefsOpenResult {
    std::unique_ptr<PreferencesStore> store;
    std::string error;
};

// Opens the SQLite store at `path`, creating the file and its parent folders
// if missing. A file that is not a usable preferences store is reported and
// left exactly as it was: it may be the player's only copy of their progress.
PrefsOpenResult openPreferencesFile(const std::string& path);

// $XDG_DATA_HOME/minihaul/prefs.sqlite3, else ~/.local/share/minihaul/prefs.sqlite3;
// empty when neither variable gives a place, with the reason in `why`. A
// relative XDG_DATA_HOME is ignored, as the XDG rules say, with a note in `why`.
std::string defaultPreferencesPath(std::string* why = nullptr);

}  // namespace mh
