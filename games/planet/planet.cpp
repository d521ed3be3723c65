/*
 * Registers the planet components and checks their two scenes by building them, since the track
 * does not exist until wake-up. Each check gets a BuiltScene, looks up components or tags in it
 * and appends its findings to the shared error list. A scene that did not load is passed over
 * without running its checks.
 */
#include "games/planet/planet.h"

#include <string>

#include "engine/core/engine.h"
#include "engine/data/registry.h"
#include "engine/physics/physics.h"
#include "engine/runtime/harness.h"
#include "games/planet/camera_follow_planet.h"
#include "games/planet/force_rocket_planet.h"
#include "games/planet/game_manager_game6_planet.h"
#include "games/planet/planeta_player_controller.h"
#include "shell/level_end.h"
#include "shell/tutorial_hand.h"

namespace mh {

namespace {

// A scene of the build, built in an engine of its own (wake-up steps run, so
// the track exists), for checks on what a player would get.
class BuiltScene {
public:
    // Each early return leaves loaded_ false, which callers must test before they use the scene.
    // The systems and the scene provider go in before loadNow, because loading already runs the
    // wake-up steps.
    BuiltScene(ContentLibrary& content, const std::string& name) : name_(name) {
        if (content.buildIndexOf(name) < 0) return;
        file_ = content.contentDir() + "/scenes/" + name + ".json";
        installEngineSystems(engine_);
        // The engine takes ownership of its provider, so it gets a second library over the same
        // directory and the caller's stays untouched.
        auto library = std::make_unique<ContentLibrary>(content.contentDir());
        std::string error;
        if (!library->loadBuildList(error)) return;
        engine_.setSceneProvider(std::move(library));
        // A scene that does not load is reported by the loader's own check.
        loaded_ = engine_.loadNow(SceneRequest{name, -1});
    }
    bool loaded() const { return loaded_; }
    const std::string& file() const { return file_; }
    Scene& scene() { return engine_.scene(); }

    // Gathers components object by object, with several on one object listed separately, so the
    // size of the result is a true count for the "exactly one" checks.
    template <class T>
    std::vector<T*> all() {
        std::vector<T*> out;
        scene().forEachObject([&](SceneObject& o) {
            for (T* c : o.getComponents<T>()) out.push_back(c);
        });
        return out;
    }

private:
    Engine engine_;
    std::string name_, file_;
    bool loaded_ = false;
};

void checkFlyer(BuiltScene& s, std::vector<DataError>& errors) {
    const auto flyers = s.all<Planeta_PlayerController>();
    // Stops here on none or several, since the checks below need one definite flyer to describe.
    if (flyers.size() != 1) {
        errors.push_back({s.file(), "", "Planeta_PlayerController", "",
                          "expected one flyer, found " + std::to_string(flyers.size())});
        return;
    }
    const Planeta_PlayerController& f = *flyers.front();
    const std::string path = f.object().path();
    // Fills in the scene file, object path and type, so each check below names just the field and
    // the reason. The checks do not stop at the first failure: one run can report several.
    const auto fail = [&](const char* field, const std::string& why) {
        errors.push_back({s.file(), path, "Planeta_PlayerController", field, why});
    };
    if (!f.object().compareTag("Player"))
        fail("", "the flyer must be tagged \"Player\" (the progress bar finds it so)");
    if (!f.getComponent<RigidBody>()) fail("", "the flyer needs a RigidBody on its own object");
    if (!f.joystick()) fail("joystickPlayer", "expected the on-screen stick");
    // Climb and forward speed are both multiplied by speedY, so 0 cancels both. Writing it as a
    // negated comparison also rejects a NaN, as does the height check below.
    if (!(f.climbSpeed() > 0)) fail("speedY", "expected a climb speed above 0 (at 0 the flyer never moves)");
    if (!(f.lowest() < f.highest())) fail("yMax", "expected yMin below yMax");
}

void checkTrackAndManager(BuiltScene& s, std::vector<DataError>& errors) {
    // The finish is looked up by tag, as the flyer's contact handler recognises it, and it needs a
    // collider for that contact to happen at all.
    SceneObject* finish = findByTag("FinishBox");
    if (!finish || !finish->getComponent<Collider>())
        errors.push_back({s.file(), "", "TileGeneratorGame6Planet", "tileFinish",
                          "the finish tile needs a collider tagged \"FinishBox\""});
    const auto managers = s.all<GameManagerGame6Planet>();
    if (managers.size() != 1) {
        // Tested only once there is exactly one manager, because front() needs an entry. The
        // manager fetches the tutorial with getComponent on itself, so one placed on another
        // object would not be found.
        errors.push_back({s.file(), "", "GameManagerGame6Planet", "",
                          "expected one level manager, found " + std::to_string(managers.size())});
    } else if (!managers.front()->getComponent<EducationGame6MovePlanet>()) {
        errors.push_back({s.file(), managers.front()->object().path(), "GameManagerGame6Planet", "",
                          "the tutorial component EducationGame6MovePlanet must sit on the manager's object"});
    }
    if (s.all<NextLevelGame6Planet>().size() != 1 || s.all<RestartLevelGame6Planet>().size() != 1)
        errors.push_back({s.file(), "", "NextLevelGame6Planet", "",
                          "expected one NextLevelGame6Planet and one RestartLevelGame6Planet panel"});
}

void checkRocket(BuiltScene& s, std::vector<DataError>& errors) {
    const auto rockets = s.all<ForceRocketPlanet>();
    if (rockets.empty()) errors.push_back({s.file(), "", "ForceRocketPlanet", "", "expected a rocket"});
    // An empty list has been reported above and simply skips this loop; with several rockets, each
    // one lacking a body gets its own entry.
    for (ForceRocketPlanet* r : rockets)
        if (!r->getComponent<RigidBody>())
            errors.push_back({s.file(), r->object().path(), "ForceRocketPlanet", "", "the rocket needs a RigidBody"});
    bool finish = false;
    // One matching trigger is enough. A solid collider does not count, because the rocket handles
    // its finish in onTriggerEnter.
    for (SceneObject* o : findAllByTag("Finish"))
        if (const Collider* c = o->getComponent<Collider>(); c && c->isTrigger) finish = true;
    if (!finish)
        errors.push_back({s.file(), "", "", "", "the bonus flight needs a trigger collider tagged \"Finish\""});
}

}  // namespace

// The inner block destroys the flight's engine before the bonus scene is built. The tag look-ups
// take no scene argument, so two engines alive at once could leave it unclear which scene they
// search.
void validatePlanetContent(ContentLibrary& content, std::vector<DataError>& errors) {
    {
        BuiltScene flight(content, kPlanetScene);
        if (flight.loaded()) {
            checkFlyer(flight, errors);
            checkTrackAndManager(flight, errors);
        }
    }
    BuiltScene bonus(content, kRocketScene);
    if (bonus.loaded()) checkRocket(bonus, errors);
}

void registerPlanetTypes() {
    // Makes repeated calls harmless: without it the types and the validator would be added again.
    static bool done = false;
    if (done) return;
    done = true;
    registerType<Planeta_PlayerController>("Planeta_PlayerController");
    registerType<ForceRocketPlanet>("ForceRocketPlanet");
    registerType<GameManagerGame6Planet>("GameManagerGame6Planet");
    registerType<CameraFollowPlanet>("CameraFollowPlanet");
    ContentValidators::add("planet content", validatePlanetContent);
}

}  // namespace mh
