/*
 * Checks on content that add a DataError for each problem found and carry on, so one run lists
 * them all. Each check finds components through the content query and compares their values with
 * something outside the component: the build's scene list, a game's last level, or the objects
 * under a panel. checkLevelTable also hands each template it finds to the caller's own check.
 */
#include "shell/content_checks.h"

#include <algorithm>
#include <cctype>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/data/content_query.h"
#include "shell/level_menu.h"

namespace mh {

namespace {

using nlohmann::json;

// The fields that name a scene to open.
struct SceneNameField {
    const char* type;
    const char* field;
};
// checkSceneNames walks this table, so a further component that opens a scene by name needs only a
// row here.
constexpr SceneNameField kSceneNameFields[] = {{"ButtonManager", "_menuGame"}, {"MoveMenu", "nameMenu"}};

// Compares without regard to case. The sizes are tested first because std::equal reads as many
// characters of b as a has, and the casts are needed because std::tolower is undefined for a
// negative char.
bool sameLetters(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// Words the error for a name already known to be missing. With "Game1Menu" in the list,
// "game1menu" gets the message about case, while "Game9" gets the plain one.
std::string notInBuildList(const ContentLibrary& content, const std::string& name) {
    for (const std::string& scene : content.buildScenes())
        if (sameLetters(scene, name))
            return "scene \"" + name + "\" differs in case from \"" + scene +
                   "\" of the build's scene list; names are exact";
    return "scene \"" + name + "\" is not in the build's scene list";
}

}  // namespace

void checkSceneNames(ContentLibrary& content, std::vector<DataError>& errors) {
    ContentQuery query(content);
    for (const SceneNameField& f : kSceneNameFields)
        for (const FoundComponent& c : query.everywhere(f.type)) {
            const json& name = c.value(f.field);
            // The type is tested before get<std::string>(), which throws on anything but a string;
            // the branch below relies on this.
            if (!name.is_string() || name.get<std::string>().empty())
                errors.push_back(c.error(f.field, "expected the name of a scene of the build list"));
            else if (content.buildIndexOf(name.get<std::string>()) < 0)
                errors.push_back(c.error(f.field, notInBuildList(content, name.get<std::string>())));
        }
}

void checkLevelButtons(ContentQuery& query, const LevelMenuRow& menu, int lastLevel, std::vector<DataError>& errors) {
    for (const FoundComponent& button : query.everywhere("Button"))
        for (const FoundClick& click : button.clicks(menu.type, "LevelStart")) {
            // An argument that is not a whole number becomes 0 and so fails the range test below:
            // with lastLevel 10, the values 0, 11 and "3" in quotes are reported, while 1 and 10
            // pass.
            const int level = click.arg.is_number_integer() ? click.arg.get<int>() : 0;
            if (level < 1 || level > lastLevel)
                errors.push_back(button.error("onClick[" + std::to_string(click.index) + "].arg",
                                              "level " + click.arg.dump() + " is outside " + std::string(menu.type) +
                                                  "'s levels 1-" + std::to_string(lastLevel) + " (its table in " +
                                                  std::string(menu.levelScene) + ")"));
        }
}

void checkLevelTable(const FoundComponent& holder, const std::string& field, int lastLevel,
                     std::vector<DataError>& errors, const LevelCheck& level) {
    const json& table = holder.value(field);
    // A field that is not an array counts as length 0: it gets the length error and the loop below
    // has nothing to visit.
    const std::size_t length = table.is_array() ? table.size() : 0;
    // Element 0 comes on top of the levels, so lastLevel 10 needs 11 elements. lastLevel must not
    // be negative, since the cast would turn it into a huge number.
    const std::size_t needed = static_cast<std::size_t>(lastLevel) + 1;
    if (length != needed)
        errors.push_back(holder.error(field, "expected " + std::to_string(needed) +
                                                 " templates (element 0 and levels 1-" + std::to_string(lastLevel) +
                                                 "), got " + std::to_string(length)));
    // Goes by the actual length even when that is wrong, so with 12 elements where 11 are needed,
    // level() may also be called with index 11, above lastLevel.
    for (std::size_t i = 0; i < length; ++i) {
        const std::string path = templateOf(table[i]);
        if (path.empty())
            errors.push_back(holder.error(field + "[" + std::to_string(i) + "]", "expected a level template"));
        else
            level(i, path);
    }
}

void checkLossReasons(ContentLibrary& content, std::string_view manager,
                      std::initializer_list<std::string_view> reasonFields, std::vector<DataError>& errors,
                      std::string_view panelField) {
    ContentQuery query(content);
    for (const FoundComponent& c : query.inScenes(manager)) {
        // Each field is judged by itself, so a manager with two empty reasons gets two errors.
        for (std::string_view field : reasonFields) {
            const json& text = c.value(field);
            if (!text.is_string() || text.get<std::string>().empty())
                errors.push_back(c.error(
                    std::string(field), "expected the text the restart panel shows for this loss, got " + text.dump()));
        }
        const std::string panel = refOf(c.value(panelField));
        if (panel.empty()) continue;  // the loader reports a missing panel
        const std::vector<FoundObject> objects = query.objectsInScene(c.scene);
        // The path must match in full, so the label has to be a direct child: for the panel
        // "Canvas/Restart", "Canvas/Restart/Reason" passes and "Canvas/Restart/Box/Reason" does
        // not. Only objects of the manager's own scene are searched.
        const bool shown = std::any_of(objects.begin(), objects.end(), [&](const FoundObject& o) {
            return o.objectPath == panel + "/Reason" && o.has("TextLabel");
        });
        if (!shown)
            errors.push_back(c.error(std::string(panelField),
                                     "expected a child \"Reason\" with a TextLabel on the restart panel \"" + panel +
                                         "\", for the loss's text"));
    }
}

}  // namespace mh
