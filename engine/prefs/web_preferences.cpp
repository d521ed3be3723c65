// The browser build's saved progress: the same store interface, kept in the
// page's local storage as one JSON object per store name, written through on
// every set so a reload (or a closed tab) keeps it.
#include <emscripten/emscripten.h>

#include <cstdlib>
#include <string>

#include "engine/prefs/preferences.h"

namespace {

// 0: read into the lines below; 1: no storage (blocked, private mode);
// 2: the stored text is not a store of integers.
EM_JS(int, mh_web_prefs_load, (const char* name, char** out), {
    let text;
    try { text = window.localStorage.getItem(UTF8ToString(name)); } catch (e) { return 1; }
    let values = {};
    if (text !== null) {
        try { values = JSON.parse(text); } catch (e) { return 2; }
        if (typeof values !== "object" || values === null || Array.isArray(values)) return 2;
        for (const k in values) if (!Number.isInteger(values[k]) || values[k] < -2147483648 || values[k] > 2147483647) return 2;
    }
    let lines = "";
    for (const k in values) lines += encodeURIComponent(k) + " " + values[k] + "\n";
    const size = lengthBytesUTF8(lines) + 1;
    const p = _malloc(size);
    stringToUTF8(lines, p, size);
    HEAP32[out >> 2] = p;
    return 0;
});

EM_JS(void, mh_web_prefs_store, (const char* name, const char* key, int value, int erase), {
    try {
        const n = UTF8ToString(name);
        if (erase) { window.localStorage.removeItem(n); return; }
        const values = JSON.parse(window.localStorage.getItem(n) || "{}");
        values[UTF8ToString(key)] = value;
        window.localStorage.setItem(n, JSON.stringify(values));
    } catch (e) { console.error("minihaul: progress not saved: " + e); }
});

std::string decodeUri(const std::string& s) {
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '%' && i + 2 < s.size()) {
            out += static_cast<char>(std::strtol(s.substr(i + 1, 2).c_str(), nullptr, 16));
            i += 2;
        } else {
            out += s[i];
        }
    }
    return out;
}

class WebPreferences final : public mh::PreferencesStore {
public:
    explicit WebPreferences(std::string name) : name_(std::move(name)) {}
    int getInt(std::string_view key) const override { return memory_.getInt(key); }
    void setInt(std::string_view key, int value) override {
        memory_.setInt(key, value);
        mh_web_prefs_store(name_.c_str(), std::string(key).c_str(), value, 0);
    }
    bool hasKey(std::string_view key) const override { return memory_.hasKey(key); }
    std::vector<std::pair<std::string, int>> all() const override { return memory_.all(); }
    void deleteAll() override {
        memory_.deleteAll();
        mh_web_prefs_store(name_.c_str(), "", 0, 1);
    }
    // Fills the memory copy from the page's storage; false when there is none.
    bool load(std::string& error) {
        char* lines = nullptr;
        int rc = mh_web_prefs_load(name_.c_str(), &lines);
        if (rc == 1) error = "the browser gives this page no local storage for \"" + name_ + "\"";
        if (rc == 2) error = "the saved progress \"" + name_ + "\" in local storage is not a store of integers";
        if (rc != 0) return false;
        std::string text = lines;
        std::free(lines);
        for (std::size_t at = 0; at < text.size();) {
            std::size_t end = text.find('\n', at), space = text.find(' ', at);
            memory_.setInt(decodeUri(text.substr(at, space - at)),
                           static_cast<int>(std::strtol(text.c_str() + space + 1, nullptr, 10)));
            at = end + 1;
        }
        return true;
    }

private:
    std::string name_;
    mh::MemoryPreferences memory_;
};

}  // namespace

namespace mh {

// `path` names the store in local storage; a store that cannot be read is
// left as it was (it may be the player's only copy of their progress).
PrefsOpenResult openPreferencesFile(const std::string& path) {
    auto store = std::make_unique<WebPreferences>(path);
    PrefsOpenResult r;
    if (!store->load(r.error)) return r;
    r.store = std::move(store);
    return r;
}

std::string defaultPreferencesPath(std::string*) { return "minihaul/prefs"; }

}  // namespace mh
