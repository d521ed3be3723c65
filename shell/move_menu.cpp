#include "shell/move_menu.h"

#include "engine/core/engine.h"
#include "shell/sound_manager.h"
#include "engine/data/registry.h"

namespace mh {

void MoveMenu::describe(TypeInfo<MoveMenu>& t) {
    t.field("nameMenu", &MoveMenu::nameMenu);
    t.method("MenuStart", &MoveMenu::MenuStart);
    t.method("LoadMenu", &MoveMenu::LoadMenu);
}

void MoveMenu::MenuStart() {
    SoundManager::play(FxTypes::BUTTONPRESS);
    invokeLater(this, "LoadMenu", 0.1f);
}

// A name outside the build list is refused (and logged) by the scene loader.
void MoveMenu::LoadMenu() {
    SceneManager::loadScene(nameMenu);
}

}  // namespace mh
