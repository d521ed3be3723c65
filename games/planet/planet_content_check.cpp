/*
 * Validates the two planet scenes by loading them in a headless harness and inspecting the live
 * objects. The entry point finds which scenes the content has, loads each in turn and hands it to
 * the check functions, which append to one shared error list. Nothing is stepped after a load, so
 * the checks see what loading alone has built.
 */
#include "games/planet/planet_content_check.h"

#include <string>

#include "engine/data/content_query.h"
#include "engine/physics/physics.h"
#include "engine/runtime/harness.h"
#include "games/planet/force_rocket_planet.h"
#include "games/planet/game_manager_game6_planet.h"
#include "games/planet/planet.h"
#include "games/planet/planeta_player_controller.h"
#include "shell/level_end.h"
#include "shell/tutorial_hand.h"

namespace mh {

namespace {

// Every T of the loaded scene, in scene order.
template <class T>
std::vector<T*> all(const Scene& scene) {
    // An object carrying several T gives one entry for each, so the counts below are of
    // components, not objects. The list holds plain pointers that the scene owns.
    std::vector<T*> out;
    scene.forEachObject([&](SceneObject& o) {
        for (T* c : o.getComponents<T>()) out.push_back(c);
    });
    return out;
}

void checkFlyer(const Scene& scene, const std::string& file, std::vector<DataError>& errors) {
    const auto flyers = all<Planeta_PlayerController>(scene);
    if (flyers.size() != 1) {
        errors.push_back(
            {file, "", "Planeta_PlayerController", "", "expected one flyer, found " + std::to_string(flyers.size())});
        // Stops here because front() needs an entry, and with two flyers it is unclear which one
        // to check. Later faults do not stop the function, so one run can report several.
        return;
    }
    const Planeta_PlayerController& f = *flyers.front();
    const std::string path = f.object().path();
    const auto fail = [&](const char* field, const std::string& why) {
        errors.push_back({file, path, "Planeta_PlayerController", field, why});
    };
    if (!f.object().compareTag("Player"))
        fail("", "the flyer must be tagged \"Player\" (the progress bar finds it so)");
    if (!f.getComponent<RigidBody>()) fail("", "the flyer needs a RigidBody on its own object");
    if (!f.joystick()) fail("joystickPlayer", "expected the on-screen stick");
    // Negated rather than written as <= 0, so a NaN fails too. The height band works the same way:
    // yMin 2 with yMax 2 is an error.
    if (!(f.climbSpeed() > 0)) fail("speedY", "expected a climb speed above 0 (at 0 the flyer never moves)");
    if (!(f.lowest() < f.highest())) fail("yMax", "expected yMin below yMax");
}

// The track exists only once the tile generator's wake-up step has built it.
void checkTrackAndManager(const Scene& scene, const std::string& file, std::vector<DataError>& errors) {
    SceneObject* finish = scene.findByTag("FinishBox");
    if (!finish || !finish->getComponent<Collider>())
        errors.push_back({file, "", "TileGeneratorGame6Planet", "tileFinish",
                          "the finish tile needs a collider tagged \"FinishBox\""});
    // The tutorial component is looked for only when there is exactly one manager; otherwise just
    // the count is reported.
    const auto managers = all<GameManagerGame6Planet>(scene);
    if (managers.size() != 1) {
        errors.push_back({file, "", "GameManagerGame6Planet", "",
                          "expected one level manager, found " + std::to_string(managers.size())});
    } else if (!managers.front()->getComponent<EducationGame6MovePlanet>()) {
        errors.push_back({file, managers.front()->object().path(), "GameManagerGame6Planet", "",
                          "the tutorial component EducationGame6MovePlanet must sit on the manager's object"});
    }
    // One error covers both panels, filed under NextLevelGame6Planet whichever count is off.
    if (all<NextLevelGame6Planet>(scene).size() != 1 || all<RestartLevelGame6Planet>(scene).size() != 1)
        errors.push_back({file, "", "NextLevelGame6Planet", "",
                          "expected one NextLevelGame6Planet and one RestartLevelGame6Planet panel"});
}

void checkRocket(const Scene& scene, const std::string& file, std::vector<DataError>& errors) {
    const auto rockets = all<ForceRocketPlanet>(scene);
    if (rockets.empty()) errors.push_back({file, "", "ForceRocketPlanet", "", "expected a rocket"});
    for (ForceRocketPlanet* r : rockets)
        if (!r->getComponent<RigidBody>())
            errors.push_back({file, r->object().path(), "ForceRocketPlanet", "", "the rocket needs a RigidBody"});
    // One trigger is enough: other objects tagged "Finish" may lack a collider or have a solid
    // one.
    bool finish = false;
    for (SceneObject* o : scene.findAllByTag("Finish"))
        if (const Collider* c = o->getComponent<Collider>(); c && c->isTrigger) finish = true;
    if (!finish) errors.push_back({file, "", "", "", "the bonus flight needs a trigger collider tagged \"Finish\""});
}

}  // namespace

void validatePlanetContent(ContentLibrary& content, std::vector<DataError>& errors) {
    ContentQuery query(content);
    // A scene that does not load is reported by the loader's own pass.
    const auto flight = query.scene(kPlanetScene);
    const auto bonus = query.scene(kRocketScene);
    // Gives up only when both scenes are missing; with one present, that one is still checked.
    if (!flight && !bonus) return;
    // A headless game of its own, so the check sees the scenes as a player gets them.
    Harness h(content.contentDir());
    if (!h.ok()) return;
    // The flight's checks end before the bonus scene is loaded into the same harness, so no
    // pointer found in the flight is used after that load.
    if (flight && h.loadScene(kPlanetScene)) {
        checkFlyer(h.scene(), flight->file, errors);
        checkTrackAndManager(h.scene(), flight->file, errors);
    }
    if (bonus && h.loadScene(kRocketScene)) checkRocket(h.scene(), bonus->file, errors);
}

}  // namespace mh
