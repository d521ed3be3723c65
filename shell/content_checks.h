#pragma once
// Content checks of the shell's components for `minihaul validate`. The
// scene loader checks each field on its own; these check what the fields
// point at, which only the whole content shows.
#include <functional>
#include <string>
#include <vector>

namespace mh {

class ContentLibrary;
class ContentQuery;
struct DataError;
struct FoundComponent;
struct LevelMenuRow;

// Every scene that a hub entry (ButtonManager) or a MoveMenu opens is in the
// build's scene list, in its exact case: the loader refuses anything else at
// the click, and the hub entry then just clicks.
void checkSceneNames(ContentLibrary& content, std::vector<DataError>& errors);

// Every level number that a level button of `menu` stores (a Button binding
// to the menu's LevelStart) is a level of its game, 1 to `lastLevel`: the
// game's level table has no element beyond it.
void checkLevelButtons(ContentQuery& query, const LevelMenuRow& menu, int lastLevel, std::vector<DataError>& errors);

// A level template table, `field` of `holder`: element 0 and levels 1 to
// `lastLevel`, each a template (the level is built from element [counter]).
// Reports a length other than lastLevel + 1, then goes through the elements
// in order: one that is not a template is reported, a template is handed to
// level(index, path) for the game's own rules.
using LevelCheck = std::function<void(std::size_t index, const std::string& path)>;
void checkLevelTable(const FoundComponent& holder, const std::string& field, int lastLevel,
                     std::vector<DataError>& errors, const LevelCheck& level);

}  // namespace mh
