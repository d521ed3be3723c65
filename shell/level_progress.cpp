#include "shell/level_progress.h"

#include <string>
#include <utility>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/data/registry.h"

namespace mh {

namespace {
SceneObject* findBy(FindBy by, std::string_view what) {
    switch (by) {
        case FindBy::Name:
            return findByName(what);
        case FindBy::Tag:
            return findByTag(what);
        case FindBy::SceneData:
            break;
    }
    return nullptr;
}
}  // namespace

void LevelProgressBar::onStart() {
    if (row_.finishBy != FindBy::SceneData) endLineTransform = findBy(row_.finishBy, row_.finish);
    if (row_.playerBy != FindBy::SceneData) playerTransform = findBy(row_.playerBy, row_.player);
    // Without both ends there is no distance to show: the bar stays as the
    // scene data left it, and says why once.
    if (!endLineTransform || !playerTransform) {
        Log::debug(std::string(row_.type) + ": no " + (endLineTransform ? "player" : "finish") + " to measure");
    } else {
        endLinePosition = endLineTransform->transform().position();  // the finish does not move
        fullDistance = GetDistance();
        ready_ = true;
    }
    if (!row_.labelKey.empty()) SetLevelTexts();
}

void LevelProgressBar::onFrame() {
    if (!ready_ || !playerTransform) return;
    // The track runs towards +z; past the finish the bar keeps its last fill.
    if (playerTransform->transform().position().z > endLinePosition.z) return;
    const float d = GetDistance();
    float fill = 0;
    if (fullDistance != 0) {
        const float t = (d - fullDistance) / (0 - fullDistance);
        fill = t < 0 ? 0 : (t > 1 ? 1 : t);
    }
    if (uiFillImage) uiFillImage->setFillAmount(fill);
}

// Squared, as the bar's curve relies on: halfway along it shows 0.75.
float LevelProgressBar::GetDistance() const {
    const Vec3 d = playerTransform->transform().position() - endLinePosition;
    return d.x * d.x + d.y * d.y + d.z * d.z;
}

void LevelProgressBar::SetLevelTexts() {
    if (row_.labelKey.empty()) return;
    const int n = readLevel(row_.labelKey);
    if (uiStartText) uiStartText->setText(std::to_string(n));
    const int again = readKey(row_.labelKey);
    if (uiEndText) uiEndText->setText(std::to_string(static_cast<long long>(again) + 1));
}

void LevelProgressBar::SetLevelTexts(int level) {
    if (uiStartText) uiStartText->setText(std::to_string(level));
    if (uiEndText) uiEndText->setText(std::to_string(static_cast<long long>(level) + 1));
}

namespace {
template <std::size_t... I>
void registerAll(std::index_sequence<I...>) {
    (registerType<LevelProgress<I>>(std::string(kLevelProgressRows[I].type)), ...);
}
}  // namespace

void registerLevelProgressBars() {
    registerAll(std::make_index_sequence<std::size(kLevelProgressRows)>{});
}

}  // namespace mh
