#include "shell/level_end.h"

#include <string>
#include <utility>

#include "engine/core/engine.h"
#include "shell/sound_manager.h"
#include "engine/data/registry.h"

namespace mh {

void LevelEndButton::onStart() {
    // The panel is hidden until the level ends, so this is the level's end.
    if (row_.completeLabel && levelCauntText)
        levelCauntText->setText("Level " + std::to_string(readKey(row_.key)) + " Complete");
    SoundManager::play(row_.shownSound);
}

void LevelEndButton::press() {
    if (row_.buttonSound) SoundManager::play(FxTypes::BUTTONPRESS);
    if (!row_.key.empty()) {
        advanceLevel(row_.key, row_.lastLevel);
        if (row_.advert) requestAdvert();
        SceneManager::loadScene(SceneManager::activeSceneIndex());
        return;
    }
    // A restart: the same level again; the shooter's also asks for an advert
    // after asking for the reload.
    SceneManager::loadScene(SceneManager::activeSceneIndex());
    if (row_.advert) requestAdvert();
}

void LevelEndButton::requestAdvert() {
    // The service holds the advert until it has loaded or failed, so the
    // reload that destroys this panel does not cancel it.
    ad = InterstitialAd::create(adUnitId());
    ad->load(AdRequest::Builder().build());
    ad->onAdLoaded.subscribe(&LevelEndButton::OnAdLoaded);
}

void LevelEndButton::OnAdLoaded(InterstitialAd& sender, const AdEventArgs&) {
    sender.show();
}

namespace {
template <std::size_t... I>
void registerAll(std::index_sequence<I...>) {
    (registerType<LevelEnd<I>>(std::string(kLevelEndRows[I].type)), ...);
}
}  // namespace

void registerLevelEndButtons() {
    registerAll(std::make_index_sequence<std::size(kLevelEndRows)>{});
}

}  // namespace mh
