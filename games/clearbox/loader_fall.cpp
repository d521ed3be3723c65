#include "games/clearbox/loader_fall.h"

#include "engine/core/engine.h"
#include "engine/data/registry.h"
#include "games/clearbox/camera_control.h"
#include "games/clearbox/level_controller.h"

namespace mh {

void LoaderFall::describe(TypeInfo<LoaderFall>& t) {
    t.field("levelController", &LoaderFall::levelController);
    t.field("fallHeight", &LoaderFall::fallHeight);
}

// The loader is built in the controller's wake-up step and detaches itself,
// so by the start step it is a top-level object with its name.
void LoaderFall::onStart() {
    loader_ = findByName("LoaderPlayer");
    fell_ = false;
}

// Decided like the controller's own losses: the restart panel at once and
// the outcome closed, so nothing decides the level a second time.
void LoaderFall::onPhysicsStep() {
    if (LevelController::_levelPobeda || !loader_ || !levelController) return;
    if (loader_->transform().position().y >= fallHeight) return;
    fell_ = true;
    levelController->LevelRestart();
    LevelController::_levelPobeda = true;
}

LoaderLoss LoaderFall::loss() const {
    if (fell_) return LoaderLoss::Fall;
    if (levelController && levelController->roadSteps() >= 1) return LoaderLoss::Road;
    if (CameraControl::PlayerMoveX) return LoaderLoss::Band;
    return LoaderLoss::None;
}

}  // namespace mh
