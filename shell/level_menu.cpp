/*
 * Opens a level menu on the page that holds its stored counter, colours the level buttons by
 * progress, and starts levels after a short delay. The chosen level reaches the level scene only
 * through the stored key: LevelStart writes it, ContinueLevel leaves it alone, and both schedule
 * LoadLevelGame1. Panel switching, at start and from buttons, goes through setPanel.
 */
#include "shell/level_menu.h"

#include <cstdlib>
#include <string>
#include <utility>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/data/content.h"
#include "engine/ui/image.h"
#include "shell/level_store.h"
#include "shell/sound_manager.h"
#include "engine/data/registry.h"

namespace mh {

void LevelMenuBase::onStart() {
    // Must come before the reads below: a counter never stored reads 0 and becomes 1 here, which
    // opens page 0.
    applyFirstStart(row_.key);
    int n = readKey(row_.key);
    setPanel(0, n <= row_.firstPageLast);
    n = readKey(row_.key);
    // Both pages can end up hidden: in ButtonManagerMenu2 a counter of 21 is past 10 and also past
    // 20, so only ContinueLevel leads on.
    setPanel(1, n > row_.firstPageLast && n <= row_.secondPageLast);
    showProgress(readKey(row_.key));
}

void LevelMenuBase::showProgress(int counter) {
    if (continueText) continueText->setText("Continue: level " + std::to_string(counter));
    for (std::size_t page = 0; page < _panelMenu.size() && page < 2; ++page) {
        SceneObject* panel = _panelMenu[page].get();
        if (!panel) continue;
        for (SceneObject* button : panel->transform().children()) {
            const std::string& name = button->name();
            Image* face = button->getComponent<Image>();
            // Needs at least one character after the five of "Level". A suffix that is not a
            // number gives 0 from atoi, which matches neither colour test; levels above the
            // counter keep their scene colour.
            if (!face || name.rfind("Level", 0) != 0 || name.size() == 5) continue;
            const int level = std::atoi(name.c_str() + 5);
            if (level > 0 && level < counter) face->color = doneColor;
            if (level == counter) face->color = currentColor;
        }
    }
}

void LevelMenuBase::ContinueLevel() {
    SoundManager::play(FxTypes::BUTTONPRESS);
    // The loader is found by its registered name, so this string must match the one in
    // describeMenu.
    invokeLater(this, "LoadLevelGame1", 0.1f);
}

void LevelMenuBase::LevelStart(int numLevel) {
    // A level the game does not have would be stored and then built as
    // nothing: such a press is refused, and the menu stays as it was.
    const int last = lastLevelOf(row_.key);
    if (numLevel < 1 || numLevel > last) {
        Log::error("LevelStart " + std::to_string(numLevel) + " refused: " + std::string(row_.key) +
                   " has levels 1 to " + std::to_string(last));
        return;
    }
    // Stored before the delay, so it is in place when the level scene starts.
    storeKey(row_.key, numLevel);
    SoundManager::play(FxTypes::BUTTONPRESS);
    invokeLater(this, "LoadLevelGame1", 0.1f);
}

void LevelMenuBase::LoadLevelGame1() {
    SceneManager::loadScene(row_.levelScene);
}

void LevelMenuBase::MenuStart(int menuStart) {
    // The sound plays whenever the panel exists, even if it was already showing.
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
    // One registration per row of kLevelMenus, so a new row needs no change here.
    registerAll(std::make_index_sequence<std::size(kLevelMenus)>{});
    ContentValidators::add("level menus", validateLevelMenus);
}

}  // namespace mh
