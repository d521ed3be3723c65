#include "shell/hub_progress.h"

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/data/content_query.h"
#include "engine/data/registry.h"
#include "shell/level_store.h"

namespace mh {

namespace {

std::string replaced(std::string text, std::string_view placeholder, int value) {
    const std::string number = std::to_string(value);
    for (std::size_t at = text.find(placeholder); at != std::string::npos;
         at = text.find(placeholder, at + number.size()))
        text.replace(at, placeholder.size(), number);
    return text;
}

// What a hub button shows for a stored value of its game's key.
struct GameProgress {
    bool played = false;
    std::string text;
};

// The texts' placeholders: {done} and {last} for a level counter, {score}
// for a high score. A counter of 0 or less has never been through its
// first-start rule: not played. One past the last level is played again
// from level 1 (readLevel's rule), so it shows none done; the hub only
// reads, the game itself stores the 1.
GameProgress progressOf(const StoredKey& key, int stored, std::string_view levelText, std::string_view scoreText) {
    if (key.kind == KeyKind::HighScore)
        return {stored > 0, replaced(std::string(scoreText), "{score}", stored > 0 ? stored : 0)};
    // The counter is the level to play next: the ones before it are done.
    const int level = stored > key.lastLevel ? 1 : stored;
    const int done = level > 1 ? level - 1 : 0;
    return {stored > 0, replaced(replaced(std::string(levelText), "{done}", done), "{last}", key.lastLevel)};
}

}  // namespace

bool HubProgress::showsKey(std::string_view key) {
    const StoredKey* k = mh::storedKey(key);
    return k && (k->kind == KeyKind::LevelCounter || k->kind == KeyKind::HighScore);
}

void HubProgress::describe(TypeInfo<HubProgress>& t) {
    t.field("storedKey", &HubProgress::storedKey);
    t.field("label", &HubProgress::label);
    t.field("newMark", &HubProgress::newMark);
    t.field("levelText", &HubProgress::levelText);
    t.field("scoreText", &HubProgress::scoreText);
}

void HubProgress::onStart() {
    if (!showsKey(storedKey)) {
        Log::error("HubProgress on '" + object().path() + "' needs a level counter or high score as storedKey, not \"" +
                   storedKey + "\"");
        return;
    }
    if (!label) {
        Log::error("HubProgress on '" + object().path() + "' needs the label that shows the progress");
        return;
    }
    const GameProgress p = progressOf(*mh::storedKey(storedKey), readKey(storedKey), levelText, scoreText);
    label->setText(p.text);
    if (newMark) newMark->setActive(!p.played);
}

void checkHubProgress(ContentLibrary& content, std::vector<DataError>& errors) {
    for (const FoundComponent& c : ContentQuery(content).everywhere("HubProgress")) {
        const nlohmann::json& key = c.value("storedKey");
        if (!key.is_string() || !HubProgress::showsKey(key.get<std::string>()))
            errors.push_back(
                c.error("storedKey", "expected a level counter or high score of the stored keys, got " + key.dump()));
        if (refOf(c.value("label")).empty())
            errors.push_back(c.error("label", "expected the TextLabel that shows the progress"));
    }
}

void registerHubProgress() {
    registerType<HubProgress>("HubProgress");
}

}  // namespace mh
