/*
 * Connects the shooter's components to the engine and checks the data of the shooter scene.
 * registerShooterTypes maps type names to classes and adds validateShooterContent to the content
 * validators. The validator reads the scene's JSON itself, walks the object trees with
 * forEachComponent, and appends an error for each unusable hazard list, hazard slot or tile
 * length, and one if the scene does not have exactly one controller.
 */
#include "games/shooter/shooter.h"

#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/files.h"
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

namespace mh {

namespace {

using nlohmann::json;

constexpr const char* kScene = "Game2_SpaceShooter";

// Calls f(fields, path) for every component of `type` in a scene-data tree.
template <class F>
void forEachComponent(const json& object, const std::string& parent, const char* type, F&& f) {
    if (!object.is_object()) return;
    const std::string name = object.value("name", std::string());
    // Names are joined from the root down, so a child Gun of a root Enemy is reported as
    // Enemy/Gun.
    const std::string path = parent.empty() ? name : parent + "/" + name;
    if (auto comps = object.find("components"); comps != object.end() && comps->is_array())
        for (const json& c : *comps)
            if (c.is_object() && c.value("type", std::string()) == type) {
                // A component with no fields object still reaches f, with this empty one, so it is
                // counted and its missing values are reported. Being a named object of the same
                // type as the other branch, it is passed on without a copy.
                static const json none = json::object();
                auto fields = c.find("fields");
                f(fields != c.end() && fields->is_object() ? *fields : none, path);
            }
    if (auto kids = object.find("children"); kids != object.end() && kids->is_array())
        for (const json& child : *kids) forEachComponent(child, path, type, f);
}

}  // namespace

void validateShooterContent(ContentLibrary& content, std::vector<DataError>& errors) {
    // A scene that is not in the build list is not checked, and its absence is no error.
    if (content.buildIndexOf(kScene) < 0) return;
    const std::string file = content.contentDir() + "/scenes/" + kScene + ".json";
    std::string text;
    json doc;
    std::vector<DataError> ignored;  // the loader's own pass reports unreadable files
    if (!readTextFile(file, text) || !parseJsonText(text, file, doc, ignored) || !doc.is_object()) return;
    // A missing "objects" entry becomes an empty array, so no controller is found and the count
    // check at the end reports it.
    const json roots = doc.value("objects", json::array());
    int controllers = 0;
    for (const json& root : roots) {
        forEachComponent(root, "", "Done_GameController", [&](const json& fields, const std::string& path) {
            ++controllers;
            const json hazards = fields.value("hazards", json());
            // A missing, non-array or empty list gives a single error; otherwise each null slot
            // gets its own, so a null in the second of three slots is reported as hazards[1].
            if (!hazards.is_array() || hazards.empty())
                errors.push_back({file, path, "Done_GameController", "hazards", "expected at least one hazard template"});
            else
                for (std::size_t i = 0; i < hazards.size(); ++i)
                    if (hazards[i].is_null())
                        errors.push_back({file, path, "Done_GameController", "hazards[" + std::to_string(i) + "]",
                                          "expected a hazard template, got null"});
        });
        forEachComponent(root, "", "Done_BGScroller", [&](const json& fields, const std::string& path) {
            const json tile = fields.value("tileSizeZ", json());
            // The type is tested first because reading a string, say, as a double would throw;
            // zero and negative lengths are rejected too.
            if (!tile.is_number() || !(tile.get<double>() > 0))
                errors.push_back({file, path, "Done_BGScroller", "tileSizeZ", "expected a tile length above 0"});
        });
    }
    // The path stays empty because this error concerns the scene as a whole and not one object.
    if (controllers != 1)
        errors.push_back({file, "", "Done_GameController", "",
                          "expected one controller in the scene, found " + std::to_string(controllers)});
}

void registerShooterTypes() {
    // Lets the function be called again: later calls return before the types or the validator are
    // added a second time.
    static bool done = false;
    if (done) return;
    done = true;
    // The registered names must match the "type" strings in the scene data, which the validator's
    // searches also compare with.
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
    ContentValidators::add("shooter content", validateShooterContent);
}

}  // namespace mh
