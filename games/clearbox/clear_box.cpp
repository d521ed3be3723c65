#include "games/clearbox/clear_box.h"

#include "engine/core/engine.h"
#include "engine/data/registry.h"
#include "games/clearbox/level_controller.h"
#include "shell/sound_manager.h"

namespace mh {

void clearBox::describe(TypeInfo<clearBox>& t) {
    t.field("explosionShot", &clearBox::explosionShot);
}

// Boxes come inside the level template; detached, each is a body of its own
// at the top of the scene, which the controller then collects by tag.
void clearBox::onWake() {
    object().transform().setParent(nullptr, true);
}

void clearBox::onClick() {
    if (cleared_) return;
    cleared_ = true;
    SoundManager::play(FxTypes::BUTTONPRESS);
    if (explosionShot) {
        cloneexplosionShot = instantiate(explosionShot, transform().position(), transform().rotation());
        destroy(cloneexplosionShot.get(), kBurstLifetime);
    }
    ClearBox.raise();
    LevelController::_cauntBox = LevelController::_cauntBox - 1;
    destroy(&object());
}

}  // namespace mh
