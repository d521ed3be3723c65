#include "shell/level_menu.h"

#include <string>
#include <utility>

#include "engine/core/engine.h"
#include "shell/level_store.h"
#include "shell/sound_manager.h"
#include "engine/data/registry.h"

namespace mh {

void LevelMenuBase::onStart() {
    applyFirstStart(row_.key);
    int n = readKey(row_.key);
    setPanel(0, n <= row_.firstPageLast);
    n = readKey(row_.key);
    setPanel(1, n > row_.firstPageLast && n <= row_.secondPageLast);
}

void LevelMenuBase::LevelStart(int numLevel) {
    // Stored before the delay, so it is in place when the level scene starts.
    storeKey(row_.key, numLevel);
    SoundManager::play(FxTypes::BUTTONPRESS);
    invokeLater(this, "LoadLevelGame1", 0.1f);
}

void LevelMenuBase::LoadLevelGame1() {
    SceneManager::loadScene(row_.levelScene);
}

void LevelMenuBase::MenuStart(int menuStart) {
    if (setPanel(menuStart, true)) SoundManager::play(FxTypes::BUTTONPRESS);
}

void LevelMenuBase::MenuFinish(int menuFinish) {
    if (setPanel(menuFinish, false)) SoundManager::play(FxTypes::BUTTONPRESS);
}

bool LevelMenuBase::setPanel(int index, bool active) {
    if (index < 0 || static_cast<std::size_t>(index) >= _panelMenu.size()) return false;
    // A slot the scene data left empty changes nothing, like a bad index.
    SceneObject* panel = _panelMenu[static_cast<std::size_t>(index)].get();
    if (!panel) return false;
    panel->setActive(active);
    return true;
}

namespace {
template <std::size_t... I>
void registerAll(std::index_sequence<I...>) {
    (registerType<LevelMenu<I>>(std::string(kLevelMenus[I].type)), ...);
}
}  // namespace

void registerLevelMenus() {
    registerAll(std::make_index_sequence<std::size(kLevelMenus)>{});
}

}  // namespace mh
