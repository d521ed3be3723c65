#include "games/clearbox/loader_player.h"

#include "engine/data/registry.h"
#include "games/clearbox/level_controller.h"

namespace mh {

void LoaderPlayer::describe(TypeInfo<LoaderPlayer>& t) {
    t.field("rbGO", &LoaderPlayer::rbGO);
}

// The loader comes inside the level template; as a top-level object the
// camera finds it by name and nothing it was built under can move it.
void LoaderPlayer::onWake() {
    object().transform().setParent(nullptr, true);
    PlayerPokoi = false;
}

// Velocity of this step only: a body that passes through zero counts as
// resting in that step, wherever it is.
void LoaderPlayer::onPhysicsStep() {
    const bool still = rbGO && atRest(rbGO->velocity());
    PlayerPokoi = still && !LevelController::_levelPobeda;
}

}  // namespace mh
