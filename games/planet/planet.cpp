/*
 * Registers the planet components under their names and adds two content validators, one for the
 * scenes and one for the loss reason.
 */
#include "games/planet/planet.h"

#include "engine/data/registry.h"
#include "games/planet/camera_follow_planet.h"
#include "games/planet/force_rocket_planet.h"
#include "games/planet/game_manager_game6_planet.h"
#include "games/planet/planet_content_check.h"
#include "games/planet/planeta_player_controller.h"
#include "shell/content_checks.h"

namespace mh {

void registerPlanetTypes() {
    static bool done = false;
    if (done) return;
    // Set before the work, so a repeated call adds no type or validator twice.
    done = true;
    registerType<Planeta_PlayerController>("Planeta_PlayerController");
    registerType<ForceRocketPlanet>("ForceRocketPlanet");
    registerType<GameManagerGame6Planet>("GameManagerGame6Planet");
    registerType<CameraFollowPlanet>("CameraFollowPlanet");
    ContentValidators::add("planet content", validatePlanetContent);
    // The lambda fits checkLossReasons to the validator signature; "crashReason" is the name the
    // manager's describe() gives the field.
    ContentValidators::add("planet loss reasons", [](ContentLibrary& content, std::vector<DataError>& errors) {
        checkLossReasons(content, "GameManagerGame6Planet", {"crashReason"}, errors);
    });
}

}  // namespace mh
