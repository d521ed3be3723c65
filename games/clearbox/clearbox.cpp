/*
 * Registers the component types of the box-clearing game together with two content checks, and
 * implements those checks. The level check reads the scene as raw JSON to find its one controller,
 * then loads the templates named in that controller's table and inspects their objects. The
 * gravity check goes through the build scenes and wants a stated gravity wherever it finds
 * physics, in the scene's own objects or in templates it names. Both append to the caller's error
 * list and pass over files that fail to load.
 */
#include "games/clearbox/clearbox.h"

#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "engine/core/files.h"
#include "engine/data/registry.h"
#include "engine/data/scene_data.h"
#include "games/clearbox/camera_control.h"
#include "games/clearbox/clear_box.h"
#include "games/clearbox/draw_point.h"
#include "games/clearbox/level_controller.h"
#include "games/clearbox/loader_contact.h"
#include "games/clearbox/loader_player.h"
#include "games/clearbox/moving_playr.h"
#include "games/clearbox/scroll_down_btn.h"

namespace mh {

namespace {

using nlohmann::json;

// Serves both as the name looked up in the build and as the scene's file name under scenes/.
constexpr const char* kScene = "Game5_ClearBox";
constexpr const char* kController = "LevelController";

// Visits a parent before its children and hands f the path from the root, such as "Truck/Box"; an
// empty parent gives no leading slash. f is passed on by reference, so counters it captures add up
// over the tree.
template <class F>
void walk(const ObjectDesc& o, const std::string& parent, F&& f) {
    const std::string path = parent.empty() ? o.name : parent + "/" + o.name;
    f(o, path);
    for (const ObjectDesc& c : o.children) walk(c, path, f);
}

// A component with a null type matches nothing.
bool hasComponent(const ObjectDesc& o, const char* type) {
    for (const ComponentDesc& c : o.components)
        if (c.type && c.type->name == type) return true;
    return false;
}

bool hasPhysics(const ObjectDesc& root) {
    // MovingPlayr counts as physics by itself, even on an object with no body or collider.
    static const char* const kTypes[] = {"RigidBody",       "BoxCollider",   "SphereCollider",
                                         "CapsuleCollider", "WheelCollider", "MovingPlayr"};
    bool found = false;
    walk(root, "", [&](const ObjectDesc& o, const std::string&) {
        for (const char* t : kTypes) found = found || hasComponent(o, t);
    });
    return found;
}

// True only for a document whose root is a JSON object, which the callers rely on when they look
// up keys in it.
bool readJson(const std::string& file, json& doc) {
    std::string text;
    std::vector<DataError> ignored;  // the loader's own pass reports unreadable files
    return readTextFile(file, text) && parseJsonText(text, file, doc, ignored) && doc.is_object();
}

// Every {"template": PATH} anywhere in a scene document.
void collectTemplates(const json& j, std::set<std::string>& out) {
    if (j.is_object()) {
        // Only an object whose sole key is "template" counts as a reference; one with further keys
        // is not collected, but its values are still searched.
        if (auto t = j.find("template"); t != j.end() && t->is_string() && j.size() == 1) out.insert(*t);
        for (const auto& [key, value] : j.items()) collectTemplates(value, out);
    } else if (j.is_array()) {
        for (const json& v : j) collectTemplates(v, out);
    }
}

// One level template: its boxes and its loader.
void checkLevelTemplate(ContentLibrary& content, const std::string& path, const DataError& where,
                        std::vector<DataError>& errors) {
    std::vector<DataError> loadErrors;  // reported by the loader's own pass
    auto prefab = content.templateByPath(path, loadErrors);
    if (!prefab) return;
    int boxes = 0, loaders = 0;
    walk(prefab->root, "", [&](const ObjectDesc& o, const std::string& objectPath) {
        const bool box = hasComponent(o, "clearBox");
        const bool tagged = o.tag == clearBox::kTag;
        if (box && tagged) ++boxes;
        // Tag and component must agree because the controller collects boxes by tag while a tap on
        // clearBox lowers the count. A mismatched object is reported here and also left out of
        // boxes.
        if (box != tagged)
            errors.push_back({prefab->file, objectPath, box ? "clearBox" : "", "tag",
                              "every removable box carries clearBox and is tagged \"BoxRemov\", and nothing else"});
        if (!hasComponent(o, "LoaderPlayer")) return;
        ++loaders;
        // CameraControl finds the loader by this name when it wakes; under another name the camera
        // would have nothing to follow.
        if (o.name != "LoaderPlayer")
            errors.push_back({prefab->file, objectPath, "LoaderPlayer", "", "the loader is named \"LoaderPlayer\""});
        if (!hasComponent(o, "RigidBody"))
            errors.push_back({prefab->file, objectPath, "LoaderPlayer", "rbGO", "the loader needs its RigidBody"});
    });
    // The two count errors point at the table element in the scene, while the errors above point
    // at the object inside the template's file.
    if (boxes < 1)
        errors.push_back(
            {where.file, where.object, where.component, where.field, "template \"" + path + "\" has no removable box"});
    if (loaders != 1)
        errors.push_back({where.file, where.object, where.component, where.field,
                          "template \"" + path + "\" has " + std::to_string(loaders) + " loaders, expected 1"});
}

void checkController(ContentLibrary& content, const std::string& file, const std::string& path, const json& fields,
                     std::vector<DataError>& errors) {
    for (const char* name : {"_platforma", "_doroga", "_buildPoint"})
        if (!fields.contains(name))
            errors.push_back({file, path, kController, name, "expected a reference to the scene object"});
    // A missing table reads as an empty array, so it is reported as 0 templates and the loop below
    // does nothing.
    const json table = fields.value("_levelGame", json::array());
    const std::size_t needed = LevelController::kLastLevel + 1;
    if (table.size() != needed)
        errors.push_back({file, path, kController, "_levelGame",
                          "expected " + std::to_string(needed) + " templates (element 0 and levels 1-20), got " +
                              std::to_string(table.size())});
    std::set<std::string> checked;  // a template named twice is reported once
    // Runs even when the size is wrong, so the elements present are still checked. Element 0 must
    // name a template too, although it is no level.
    for (std::size_t i = 0; i < table.size(); ++i) {
        const DataError where{file, path, kController, "_levelGame[" + std::to_string(i) + "]", {}};
        if (!table[i].is_object() || !table[i].contains("template") || !table[i]["template"].is_string()) {
            DataError e = where;
            e.message = "expected a level template";
            errors.push_back(e);
            continue;
        }
        const std::string levelPath = table[i]["template"].get<std::string>();
        // insert().second is true only the first time a path is seen: if elements 0 and 1 share a
        // template, its count errors name _levelGame[0].
        if (checked.insert(levelPath).second) checkLevelTemplate(content, levelPath, where, errors);
    }
}

// Collects each controller's object path and fields, depth first. A controller without fields
// yields an empty object, so checkController then reports its references and table as missing.
void findControllers(const json& object, const std::string& parent, std::vector<std::pair<std::string, json>>& out) {
    if (!object.is_object()) return;
    const std::string path = parent.empty() ? object.value("name", "") : parent + "/" + object.value("name", "");
    for (const json& c : object.value("components", json::array()))
        if (c.is_object() && c.value("type", "") == kController)
            out.emplace_back(path, c.value("fields", json::object()));
    for (const json& child : object.value("children", json::array())) findControllers(child, path, out);
}

}  // namespace

void validateClearBoxLevels(ContentLibrary& content, std::vector<DataError>& errors) {
    // A build without this scene has no levels to check, so that is not an error.
    if (content.buildIndexOf(kScene) < 0) return;
    const std::string file = content.contentDir() + "/scenes/" + kScene + ".json";
    json doc;
    if (!readJson(file, doc)) return;
    std::vector<std::pair<std::string, json>> controllers;
    for (const json& root : doc.value("objects", json::array())) findControllers(root, "", controllers);
    // Must return for none as well as for several: the call below reads controllers[0].
    if (controllers.size() != 1) {
        errors.push_back(
            {file, "", kController, "", "expected one LevelController, found " + std::to_string(controllers.size())});
        return;
    }
    checkController(content, file, controllers[0].first, controllers[0].second, errors);
}

void validateSceneGravity(ContentLibrary& content, std::vector<DataError>& errors) {
    for (const std::string& name : content.buildScenes()) {
        std::vector<DataError> loadErrors;  // reported by the loader's own pass
        auto scene = content.sceneByName(name, loadErrors);
        // A stated gravity settles the scene, so the searches below run only for scenes without
        // one.
        if (!scene || scene->gravity) continue;
        bool physics = false;
        for (const ObjectDesc& root : scene->roots) physics = physics || hasPhysics(root);
        json doc;
        std::set<std::string> templates;
        // Templates named by the scene can bring physics its own objects lack. The JSON is read
        // again only if those objects showed none.
        if (!physics && readJson(scene->file, doc)) collectTemplates(doc, templates);
        for (const std::string& path : templates) {
            // One template with physics is enough, so the rest are not loaded.
            if (physics) break;
            if (auto prefab = content.templateByPath(path, loadErrors)) physics = hasPhysics(prefab->root);
        }
        if (physics)
            errors.push_back({scene->file, "", "", "physics.gravity",
                              "a scene with physics states its gravity (a scene before it may have changed it)"});
    }
}

void registerClearBoxTypes() {
    // Later calls return before registering, so neither the types nor the validators are added
    // twice.
    static bool done = false;
    if (done) return;
    done = true;
    // These strings are matched by hasComponent and findControllers above; a name changed here
    // must change there too, or the checks stop finding the component.
    registerType<LevelController>("LevelController");
    registerType<clearBox>("clearBox");
    registerType<Platforma>("Platforma");
    registerType<Doroga>("Doroga");
    registerType<LoaderPlayer>("LoaderPlayer");
    registerType<CameraControl>("CameraControl");
    registerType<MovingPlayr>("MovingPlayr");
    registerType<ScrollDownBtn>("ScrollDownBtn");
    registerType<DrawPoint>("DrawPoint");
    ContentValidators::add("box-clearing levels", validateClearBoxLevels);
    ContentValidators::add("scene gravity", validateSceneGravity);
}

}  // namespace mh
