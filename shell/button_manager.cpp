#include "shell/button_manager.h"

#include "engine/core/engine.h"
#include "shell/sound_manager.h"
#include "engine/data/registry.h"

namespace mh {

void ButtonManager::describe(TypeInfo<ButtonManager>& t) {
    t.field("_menuGame", &ButtonManager::_menuGame);
    t.method("LoadMenuGame", &ButtonManager::LoadMenuGame);
    t.method("MenuGame", &ButtonManager::MenuGame);
}

void ButtonManager::LoadMenuGame() {
    SoundManager::play(FxTypes::BUTTONPRESS);
    invokeLater(this, "MenuGame", 0.1f);
}

void ButtonManager::MenuGame() {
    // Exact names only: a value that differs in case is a data slip, and the
    // button then just clicks.
    for (const char* scene : kMenuGames)
        if (_menuGame == scene) {
            SceneManager::loadScene(scene);
            return;
        }
}

}  // namespace mh
