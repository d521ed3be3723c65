/*
 * Checks that the content of the two assembly games fits their code, and registers their
 * components. The validator goes from the outside in: each level scene, the manager in it, the
 * manager's table of truck templates, and the parts in each template. One ContentQuery is shared
 * along the way, and every step appends to the same error list and carries on where it can, so one
 * run shows as many problems as possible. The menu's level buttons are checked against the table's
 * size as well.
 */
#include "games/assembly/assembly.h"

#include <nlohmann/json.hpp>

#include "engine/data/content_query.h"
#include "shell/content_checks.h"
#include "shell/level_menu.h"
#include "engine/data/registry.h"
#include "games/assembly/game_manager_game1.h"
#include "games/assembly/game_manager_game2.h"
#include "games/assembly/part_bottom.h"
#include "games/assembly/wheel_rotate.h"

namespace mh {

namespace {

using nlohmann::json;

// Ties a scene to the manager component it must hold. The variant is held by reference, so it has
// to outlive this entry; the entries below refer to static members.
struct LevelScene {
    const char* scene;
    const char* manager;
    const AssemblyVariant& variant;
};

// A part without a target is reported at the part itself, but a wrong part count is reported at
// where, the manager's table entry, because the count is judged against that manager's _endPart.
void checkTemplate(ContentQuery& query, const std::string& path, int endPart, const DataError& where,
                   std::vector<DataError>& errors) {
    std::vector<DataError> loadErrors;  // a missing or broken template is reported by the loader's own pass
    if (!query.content().templateByPath(path, loadErrors)) return;
    const auto parts = query.inTemplate(path, "PartBottom");
    for (const FoundComponent& part : parts) {
        const json& top = part.value("partTop");
        if (!top.is_object() || !top.contains("ref")) errors.push_back(part.error("partTop", "every part needs its target"));
    }
    // The match must be exact: with _endPart 5, a template of 4 parts and one of 6 are both
    // errors.
    if (static_cast<int>(parts.size()) != endPart)
        errors.push_back({where.file, where.object, where.component, where.field,
                          "template \"" + path + "\" has " + std::to_string(parts.size()) +
                              " parts, expected _endPart = " + std::to_string(endPart)});
}

void checkManager(ContentQuery& query, const LevelScene& level, const FoundComponent& manager,
                  std::vector<DataError>& errors) {
    const json& endField = manager.value("_endPart");
    // A missing or non-integer value becomes 0, which the next line reports as too small.
    const int endPart = endField.is_number_integer() ? endField.get<int>() : 0;
    if (endPart < 1) errors.push_back(manager.error("_endPart", "expected at least 1 part per truck"));
    const json& tableField = manager.value("_levelGame");
    // Anything but an array is treated as an empty table, so it is reported through the size check
    // and the loop below has nothing to visit.
    const json table = tableField.is_array() ? tableField : json::array();
    // Element 0 takes a slot without being a level, so a lastLevel of 10 needs 11 elements.
    const std::size_t needed = static_cast<std::size_t>(level.variant.lastLevel) + 1;
    if (table.size() != needed)
        errors.push_back(manager.error("_levelGame", "expected " + std::to_string(needed) +
                                                         " templates (element 0 and levels 1-" +
                                                         std::to_string(level.variant.lastLevel) + "), got " +
                                                         std::to_string(table.size())));
    for (std::size_t i = 0; i < table.size(); ++i) {
        // Made with an empty message, this serves only as a location, which is either completed
        // just below or handed to checkTemplate.
        const DataError where = manager.error("_levelGame[" + std::to_string(i) + "]", {});
        if (!table[i].is_object() || !table[i].contains("template") || !table[i]["template"].is_string()) {
            DataError e = where;
            e.message = "expected a truck template";
            errors.push_back(e);
            // Skipping the entry matters, since reading the template path from a value of another
            // type would throw.
            continue;
        }
        checkTemplate(query, table[i]["template"].get<std::string>(), endPart, where, errors);
    }
    // The menu's level buttons pick an element of this table (element 0 is never a level).
    for (const LevelMenuRow& menu : kLevelMenus)
        if (menu.levelScene == level.scene && !table.empty())
            checkLevelButtons(query, menu, static_cast<int>(table.size()) - 1, errors);
}

void checkScene(ContentQuery& query, const LevelScene& level, std::vector<DataError>& errors) {
    std::vector<DataError> loadErrors;  // the loader reports those
    // The build index is looked up first, so a scene that is not in the build is passed over
    // without an error from here.
    auto scene = query.content().buildIndexOf(level.scene) >= 0 ? query.content().sceneByName(level.scene, loadErrors)
                                                                 : nullptr;
    if (!scene) return;
    const auto managers = query.inScene(level.scene, level.manager);
    // Every manager found is checked before the count is judged, so a scene with two of them gets
    // the errors of both as well as the count error.
    for (const FoundComponent& manager : managers) checkManager(query, level, manager, errors);
    if (managers.size() != 1)
        errors.push_back({scene->file, "", level.manager, "",
                          "expected one " + std::string(level.manager) + ", found " + std::to_string(managers.size())});
}

}  // namespace

void validateAssemblyLevels(ContentLibrary& content, std::vector<DataError>& errors) {
    const LevelScene scenes[] = {{"Game1Level", "GameManagerGame1", GameManagerGame1::kVariant},
                                 {"Game2Level", "GameManagerGame2", GameManagerGame2::kVariant}};
    ContentQuery query(content);
    for (const LevelScene& s : scenes) checkScene(query, s, errors);
}

void registerAssemblyTypes() {
    static bool done = false;
    // Later calls stop here, which keeps the level validator from being added again.
    if (done) return;
    done = true;
    registerEnum<WheelRotate::RotAxis>({{"XAxis", WheelRotate::RotAxis::XAxis},
                                        {"YAxis", WheelRotate::RotAxis::YAxis},
                                        {"ZAxis", WheelRotate::RotAxis::ZAxis}});
    registerType<PartBottom>("PartBottom");
    registerType<WheelRotate>("WheelRotate");
    registerType<GameManagerGame1>("GameManagerGame1");
    registerType<GameManagerGame2>("GameManagerGame2");
    ContentValidators::add("assembly levels", validateAssemblyLevels);
}

}  // namespace mh
