#include "games/shooter/done_destroy_by_contact.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/data/registry.h"
#include "engine/physics/physics.h"
#include "games/shooter/done_game_controller.h"

namespace mh {

void Done_DestroyByContact::describe(TypeInfo<Done_DestroyByContact>& t) {
    t.field("explosion", &Done_DestroyByContact::explosion);
    t.field("playerExplosion", &Done_DestroyByContact::playerExplosion);
    t.field("scoreValue", &Done_DestroyByContact::scoreValue);
}

void Done_DestroyByContact::onStart() {
    if (SceneObject* holder = findByTag("GameController")) gameController = holder->getComponent<Done_GameController>();
    if (!gameController) Log::debug("Cannot find 'GameController' script");
}

void Done_DestroyByContact::onTriggerEnter(Collider& other) {
    SceneObject& hit = other.object();
    if (hit.compareTag("Boundary") || hit.compareTag("Enemy")) return;
    // Destruction waits for the end of the frame: a hazard (or a bolt) that
    // has already died in this step must not die, explode and score again.
    if (object().destroyRequested() || hit.destroyRequested()) return;
    if (explosion) instantiate(explosion, transform().position(), transform().rotation());
    if (hit.compareTag("Player")) {
        if (playerExplosion) instantiate(playerExplosion, hit.transform().position(), hit.transform().rotation());
        if (gameController) gameController->GameOver();
    }
    if (gameController) gameController->AddScore(scoreValue);
    destroy(&hit);
    destroy(&object());
}

}  // namespace mh
