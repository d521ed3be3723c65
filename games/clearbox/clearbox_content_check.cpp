/*
 * Checks the box-clearing scene's data and appends what it finds to the caller's error list, so
 * one run can report several faults. The level check goes from the scene to its single controller,
 * then through the controller's table to each level template, and last to the fall detector. The
 * gravity check is separate and covers the scenes of the build. Both read through a ContentQuery
 * and share no other state.
 */
#include "games/clearbox/clearbox_content_check.h"

#include <set>
#include <string>

#include "engine/data/content_query.h"
#include "games/clearbox/clear_box.h"
#include "games/clearbox/level_controller.h"
#include "shell/content_checks.h"

namespace mh {

namespace {

constexpr const char* kScene = "Game5_ClearBox";
constexpr const char* kController = "LevelController";

// One listed component on one object is enough, so the search stops at the first match.
bool hasPhysics(const std::vector<FoundObject>& objects) {
    static const char* const kTypes[] = {"RigidBody",       "BoxCollider",   "SphereCollider",
                                         "CapsuleCollider", "WheelCollider", "MovingPlayr"};
    for (const FoundObject& o : objects)
        for (const char* t : kTypes)
            if (o.has(t)) return true;
    return false;
}

// In the scene itself or in a template that its fields name.
bool usesPhysics(ContentQuery& query, const std::string& scene) {
    if (hasPhysics(query.objectsInScene(scene))) return true;
    for (const std::string& path : query.templatesNamedIn(scene))
        if (hasPhysics(query.objectsInTemplate(path))) return true;
    return false;
}

// One level template, element `field` of the controller's table: its boxes and its loader.
void checkLevelTemplate(ContentQuery& query, const std::string& path, const FoundComponent& controller,
                        const std::string& field, std::vector<DataError>& errors) {
    const std::vector<FoundObject> objects = query.objectsInTemplate(path);
    if (objects.empty()) return;  // a template that does not load is the loader's own error
    int boxes = 0, loaders = 0;
    for (const FoundObject& o : objects) {
        // An object counts as a box only with both component and tag. A template whose one box
        // lacks the tag therefore gets two errors: the mismatch here and "no removable box" below.
        const bool box = o.has("clearBox");
        const bool tagged = o.object->tag == clearBox::kTag;
        if (box && tagged) ++boxes;
        if (box != tagged)
            errors.push_back(
                o.error(box ? "clearBox" : "", "tag",
                        "every removable box carries clearBox and is tagged \"BoxRemov\", and nothing else"));
        if (!o.has("LoaderPlayer")) continue;
        // Counted before the name and body are checked, so a misnamed loader gets its own error
        // and not a false "0 loaders" as well.
        ++loaders;
        // LoaderFall looks the loader up by this name in its start step; under another name it
        // finds none, and a fall is never turned into a loss.
        if (o.object->name != "LoaderPlayer")
            errors.push_back(o.error("LoaderPlayer", "", "the loader is named \"LoaderPlayer\""));
        if (!o.has("RigidBody")) errors.push_back(o.error("LoaderPlayer", "rbGO", "the loader needs its RigidBody"));
    }
    // A body free to move in depth can tumble off the road's side and fall for ever.
    for (const FoundComponent& body : query.inTemplate(path, "RigidBody"))
        if (body.value("lockDepth") != true)
            errors.push_back(body.error("lockDepth", "every body of a level keeps its depth (true)"));
    // Count errors belong to no single object, so they are reported on the controller's table
    // element that names the template.
    if (boxes < 1) errors.push_back(controller.error(field, "template \"" + path + "\" has no removable box"));
    if (loaders != 1)
        errors.push_back(controller.error(
            field, "template \"" + path + "\" has " + std::to_string(loaders) + " loaders, expected 1"));
}

void checkController(ContentQuery& query, const FoundComponent& controller, std::vector<DataError>& errors) {
    for (const char* name : {"_platforma", "_doroga", "_buildPoint"})
        if (!controller.writes(name))
            errors.push_back(controller.error(name, "expected a reference to the scene object"));
    std::set<std::string> checked;  // a template named twice is reported once
    checkLevelTable(
        controller, "_levelGame", LevelController::kLastLevel, errors, [&](std::size_t i, const std::string& path) {
            // Errors name the element through which a path was first met: if elements 3 and 7
            // share a template and 3 comes first, only _levelGame[3] is reported.
            if (checked.insert(path).second)
                checkLevelTemplate(query, path, controller, "_levelGame[" + std::to_string(i) + "]", errors);
        });
}

}  // namespace

void validateClearBoxLevels(ContentLibrary& content, std::vector<DataError>& errors) {
    ContentQuery query(content);
    const auto scene = query.scene(kScene);
    if (!scene) return;
    const std::vector<FoundComponent> controllers = query.inScene(kScene, kController);
    // With none or several there is no one controller to check or to report against, so the
    // remaining checks are skipped.
    if (controllers.size() != 1) {
        errors.push_back({scene->file, "", kController, "",
                          "expected one LevelController, found " + std::to_string(controllers.size())});
        return;
    }
    checkController(query, controllers.front(), errors);
    // The game's own loss beside the controller's: a loader below the road.
    const std::vector<FoundComponent> falls = query.inScene(kScene, "LoaderFall");
    if (falls.size() != 1)
        errors.push_back(controllers.front().error(
            "", "expected one LoaderFall in the scene (a fallen loader loses), found " + std::to_string(falls.size())));
    // Runs even when the count is wrong: two detectors give the count error plus one for each
    // field either leaves unwritten.
    for (const FoundComponent& fall : falls)
        for (const char* name : {"levelController", "fallHeight"})
            if (!fall.writes(name)) errors.push_back(fall.error(name, "expected in the scene data"));
}

void validateSceneGravity(ContentLibrary& content, std::vector<DataError>& errors) {
    ContentQuery query(content);
    for (const std::string& name : content.buildScenes()) {
        const auto scene = query.scene(name);
        // Gravity is tested before physics, so templates are searched only for scenes that don't
        // state it.
        if (scene && !scene->gravity && usesPhysics(query, name))
            errors.push_back({scene->file, "", "", "physics.gravity",
                              "a scene with physics states its gravity (a scene before it may have changed it)"});
    }
}

}  // namespace mh
