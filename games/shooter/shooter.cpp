/*
 * Makes the shooter's component types known to the engine by name and adds its two content checks,
 * all through one function that the game's module entry holds as its registerTypes hook.
 */
#include "games/shooter/shooter.h"

#include "engine/data/registry.h"
#include "games/shooter/done_bg_scroller.h"
#include "games/shooter/done_destroy_by_boundary.h"
#include "games/shooter/done_destroy_by_contact.h"
#include "games/shooter/done_destroy_by_time.h"
#include "games/shooter/done_evasive_maneuver.h"
#include "games/shooter/done_game_controller.h"
#include "games/shooter/done_mover.h"
#include "games/shooter/done_player_controller.h"
#include "games/shooter/done_random_rotator.h"
#include "games/shooter/done_weapon_controller.h"
#include "games/shooter/shooter_content_check.h"
#include "games/shooter/wave_hardener.h"
#include "shell/content_checks.h"

namespace mh {

void registerShooterTypes() {
    // The flag outlives the call, so a second call returns before anything is registered or added
    // twice.
    static bool done = false;
    if (done) return;
    done = true;
    // validateShooterContent finds components by these same strings, so a renamed type must be
    // renamed there too.
    registerType<Done_GameController>("Done_GameController");
    registerType<Done_BGScroller>("Done_BGScroller");
    registerType<Done_DestroyByBoundary>("Done_DestroyByBoundary");
    registerType<Done_DestroyByTime>("Done_DestroyByTime");
    registerType<Done_Mover>("Done_Mover");
    registerType<Done_RandomRotator>("Done_RandomRotator");
    registerType<Done_PlayerController>("Done_PlayerController");
    registerType<Done_WeaponController>("Done_WeaponController");
    registerType<Done_EvasiveManeuver>("Done_EvasiveManeuver");
    registerType<Done_DestroyByContact>("Done_DestroyByContact");
    registerType<WaveHardener>("WaveHardener");
    ContentValidators::add("shooter content", validateShooterContent);
    // The lambda fits checkLossReasons to the two-argument validator form by fixing the component
    // and its one reason field, destroyedReason.
    ContentValidators::add("shooter loss reasons", [](ContentLibrary& content, std::vector<DataError>& errors) {
        checkLossReasons(content, "Done_GameController", {"destroyedReason"}, errors);
    });
}

}  // namespace mh
