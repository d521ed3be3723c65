// The content check of the level menus: no counter value the game can store
// leaves the player in a menu with nothing to press.
#include <map>
#include <optional>
#include <set>
#include <string>

#include "engine/data/content_query.h"
#include "shell/level_menu.h"

namespace mh {

namespace {

// What the menu scene offers: the LevelStart(n) buttons under each path, and
// the buttons that call ContinueLevel.
struct MenuButtons {
    std::map<std::string, std::set<int>> levelStarts;  // by the path of the button's object
    std::vector<std::string> continuePaths;
    std::vector<std::string> pages;      // the menu's _panelMenu references
    std::optional<FoundComponent> menu;  // the last one in scene order
};

MenuButtons readMenu(ContentQuery& query, const LevelMenuRow& row) {
    MenuButtons m;
    for (const FoundComponent& menu : query.inScene(std::string(row.menuScene), row.type)) {
        m.menu = menu;
        const nlohmann::json& pages = menu.value("_panelMenu");
        if (pages.is_array())
            for (const nlohmann::json& ref : pages)
                if (const std::string page = refOf(ref); !page.empty()) m.pages.push_back(page);
    }
    for (const FoundComponent& button : query.inScene(std::string(row.menuScene), "Button")) {
        if (!button.clicks(row.type, "ContinueLevel").empty()) m.continuePaths.push_back(button.objectPath);
        for (const FoundClick& click : button.clicks(row.type, "LevelStart"))
            if (click.arg.is_number_integer()) m.levelStarts[button.objectPath].insert(click.arg.get<int>());
    }
    return m;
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

void checkMenu(ContentQuery& query, const LevelMenuRow& row, std::vector<DataError>& errors) {
    const MenuButtons m = readMenu(query, row);
    if (!m.menu) return;  // a menu scene without its menu (or that does not load) has nothing to reach
    const int last = lastLevelOf(row.key);
    std::vector<int> stranded;
    for (int level = 1; level <= last; ++level)
        if (!onItsPage(m, row, level) && !hasContinue(m)) stranded.push_back(level);
    if (stranded.empty()) return;
    std::string list;
    for (int level : stranded) list += (list.empty() ? "" : ", ") + std::to_string(level);
    errors.push_back(m.menu->error("_panelMenu", std::string(row.key) + " can be " + list +
                                                     " but no page shows a level button for it and no button "
                                                     "calls ContinueLevel"));
}

}  // namespace

void validateLevelMenus(ContentLibrary& content, std::vector<DataError>& errors) {
    ContentQuery query(content);
    for (const LevelMenuRow& row : kLevelMenus) checkMenu(query, row, errors);
}

}  // namespace mh
