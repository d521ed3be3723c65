#include "games/assembly/assembly.h"

#include <nlohmann/json.hpp>

#include "engine/core/files.h"
#include "engine/data/registry.h"
#include "games/assembly/game_manager_game1.h"
#include "games/assembly/game_manager_game2.h"
#include "games/assembly/part_bottom.h"
#include "games/assembly/wheel_rotate.h"

namespace mh {

namespace {

using nlohmann::json;

struct LevelScene {
    const char* scene;
    const char* manager;
    const AssemblyVariant& variant;
};

// Calls f(object, path) for every object of a scene-data tree.
template <class F>
void walkObjects(const json& object, const std::string& parentPath, F&& f) {
    if (!object.is_object()) return;
    const std::string name = object.value("name", std::string());
    const std::string path = parentPath.empty() ? name : parentPath + "/" + name;
    f(object, path);
    if (auto kids = object.find("children"); kids != object.end() && kids->is_array())
        for (const json& child : *kids) walkObjects(child, path, f);
}

template <class F>
void forEachComponent(const json& object, const char* type, F&& f) {
    auto comps = object.find("components");
    if (comps == object.end() || !comps->is_array()) return;
    for (const json& c : *comps)
        if (c.is_object() && c.value("type", std::string()) == type) {
            static const json none = json::object();
            auto fields = c.find("fields");
            f(fields != c.end() && fields->is_object() ? *fields : none);
        }
}

bool readJson(const std::string& file, json& doc, std::vector<DataError>& errors) {
    std::string text;
    if (!readTextFile(file, text)) return false;
    return parseJsonText(text, file, doc, errors);
}

void checkTemplate(const std::string& contentDir, const std::string& path, int endPart, const DataError& where,
                   std::vector<DataError>& errors) {
    const std::string file = contentDir + "/templates/" + path + ".json";
    json doc;
    std::vector<DataError> parseErrors;
    // A missing or broken template is already reported by the loader's own check.
    if (!readJson(file, doc, parseErrors) || !doc.is_object() || !doc.contains("root")) return;
    int parts = 0;
    walkObjects(doc["root"], "", [&](const json& object, const std::string& objectPath) {
        forEachComponent(object, "PartBottom", [&](const json& fields) {
            ++parts;
            auto top = fields.find("partTop");
            if (top == fields.end() || !top->is_object() || !top->contains("ref"))
                errors.push_back({file, objectPath, "PartBottom", "partTop", "every part needs its target"});
        });
    });
    if (parts != endPart)
        errors.push_back({where.file, where.object, where.component, where.field,
                          "template \"" + path + "\" has " + std::to_string(parts) +
                              " parts, expected _endPart = " + std::to_string(endPart)});
}

void checkScene(ContentLibrary& content, const LevelScene& level, std::vector<DataError>& errors) {
    if (content.buildIndexOf(level.scene) < 0) return;
    const std::string file = content.contentDir() + "/scenes/" + level.scene + ".json";
    json doc;
    std::vector<DataError> parseErrors;
    if (!readJson(file, doc, parseErrors) || !doc.is_object()) return;  // the loader reports those
    int managers = 0;
    for (const json& root : doc.value("objects", json::array())) {
        walkObjects(root, "", [&](const json& object, const std::string& path) {
            forEachComponent(object, level.manager, [&](const json& fields) {
                ++managers;
                const int endPart = fields.value("_endPart", 0);
                if (endPart < 1)
                    errors.push_back({file, path, level.manager, "_endPart", "expected at least 1 part per truck"});
                const json table = fields.value("_levelGame", json::array());
                const std::size_t needed = static_cast<std::size_t>(level.variant.lastLevel) + 1;
                if (table.size() != needed)
                    errors.push_back({file, path, level.manager, "_levelGame",
                                      "expected " + std::to_string(needed) + " templates (element 0 and levels 1-" +
                                          std::to_string(level.variant.lastLevel) + "), got " +
                                          std::to_string(table.size())});
                for (std::size_t i = 0; i < table.size(); ++i) {
                    const DataError where{file, path, level.manager, "_levelGame[" + std::to_string(i) + "]", {}};
                    if (!table[i].is_object() || !table[i].contains("template") || !table[i]["template"].is_string()) {
                        DataError e = where;
                        e.message = "expected a truck template";
                        errors.push_back(e);
                        continue;
                    }
                    checkTemplate(content.contentDir(), table[i]["template"].get<std::string>(), endPart, where,
                                  errors);
                }
            });
        });
    }
    if (managers != 1)
        errors.push_back({file, "", level.manager, "",
                          "expected one " + std::string(level.manager) + ", found " + std::to_string(managers)});
}

}  // namespace

void validateAssemblyLevels(ContentLibrary& content, std::vector<DataError>& errors) {
    const LevelScene scenes[] = {{"Game1Level", "GameManagerGame1", GameManagerGame1::kVariant},
                                 {"Game2Level", "GameManagerGame2", GameManagerGame2::kVariant}};
    for (const LevelScene& s : scenes) checkScene(content, s, errors);
}

void registerAssemblyTypes() {
    static bool done = false;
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
