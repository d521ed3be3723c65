// The content check of the level menus: no counter value the game can store
// leaves the player in a menu with nothing to press.
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "engine/core/files.h"
#include "engine/data/content.h"
#include "shell/level_menu.h"

namespace mh {

namespace {

using nlohmann::json;

// What the menu scene offers: the LevelStart(n) buttons under each top-level
// path, and whether a button anywhere outside the pages calls ContinueLevel.
struct MenuButtons {
    std::map<std::string, std::set<int>> levelStarts;  // by the path of the object under which they sit
    std::vector<std::string> continuePaths;
    std::vector<std::string> pages;  // the menu's _panelMenu references
    std::string menuPath;
};

void readBindings(const json& object, const std::string& path, const LevelMenuRow& row, MenuButtons& out) {
    for (const json& c : object.value("components", json::array())) {
        if (!c.is_object()) continue;
        const std::string type = c.value("type", std::string());
        const json fields = c.value("fields", json::object());
        if (type == row.type) {
            out.menuPath = path;
            for (const json& ref : fields.value("_panelMenu", json::array()))
                if (ref.is_object() && ref.value("ref", json()).is_string()) out.pages.push_back(ref["ref"]);
        }
        if (type != "Button") continue;
        for (const json& b : fields.value("onClick", json::array())) {
            if (!b.is_object() || b.value("component", std::string()) != row.type) continue;
            const std::string method = b.value("method", std::string());
            if (method == "ContinueLevel") out.continuePaths.push_back(path);
            if (method == "LevelStart" && b.value("arg", json()).is_number_integer())
                out.levelStarts[path].insert(b["arg"].get<int>());
        }
    }
    for (const json& child : object.value("children", json::array()))
        if (child.is_object()) readBindings(child, path + "/" + child.value("name", std::string()), row, out);
}

bool under(const std::string& path, const std::string& page) {
    return path.size() > page.size() && path.compare(0, page.size(), page) == 0 && path[page.size()] == '/';
}

// Levels on the page the menu's start step would show for them.
bool onItsPage(const MenuButtons& m, const LevelMenuRow& row, int level) {
    const std::size_t page = level <= row.firstPageLast ? 0 : 1;
    if (level > row.secondPageLast || page >= m.pages.size()) return false;
    for (const auto& [path, levels] : m.levelStarts)
        if (under(path, m.pages[page]) && levels.count(level)) return true;
    return false;
}

bool hasContinue(const MenuButtons& m) {
    for (const std::string& path : m.continuePaths) {
        bool inPage = false;
        for (const std::string& page : m.pages) inPage = inPage || under(path, page);
        if (!inPage) return true;
    }
    return false;
}

void checkMenu(ContentLibrary& content, const LevelMenuRow& row, std::vector<DataError>& errors) {
    if (content.buildIndexOf(row.menuScene) < 0) return;
    const std::string file = content.contentDir() + "/scenes/" + std::string(row.menuScene) + ".json";
    std::string text;
    json doc;
    std::vector<DataError> parseErrors;
    // An unreadable scene is the loader's own error.
    if (!readTextFile(file, text) || !parseJsonText(text, file, doc, parseErrors) || !doc.is_object()) return;
    MenuButtons m;
    for (const json& root : doc.value("objects", json::array()))
        if (root.is_object()) readBindings(root, root.value("name", std::string()), row, m);
    if (m.menuPath.empty()) return;  // a menu scene without its menu has nothing to reach
    const int last = lastLevelOf(row.key);
    std::vector<int> stranded;
    for (int level = 1; level <= last; ++level)
        if (!onItsPage(m, row, level) && !hasContinue(m)) stranded.push_back(level);
    if (stranded.empty()) return;
    std::string list;
    for (int level : stranded) list += (list.empty() ? "" : ", ") + std::to_string(level);
    errors.push_back({file, m.menuPath, std::string(row.type), "_panelMenu",
                      std::string(row.key) + " can be " + list +
                          " but no page shows a level button for it and no button calls ContinueLevel"});
}

}  // namespace

void validateLevelMenus(ContentLibrary& content, std::vector<DataError>& errors) {
    for (const LevelMenuRow& row : kLevelMenus) checkMenu(content, row, errors);
}

}  // namespace mh
