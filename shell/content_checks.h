#pragma once
// Content checks of the shell's components for `minihaul validate`. The
// scene loader checks each field on its own; these check what the fields
// point at, which only the whole content shows.
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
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

// Every `manager` of the build's scenes says why each of its losses happened:
// each of `reasonFields` is a text of its own, and the restart panel it names
// (`panelField`) has the child "Reason" with a TextLabel that shows it.
void checkLossReasons(ContentLibrary& content, std::string_view manager,
                      std::initializer_list<std::string_view> reasonFields, std::vector<DataError>& errors,
                      std::string_view panelField = "_levelRestart");

}  // namespace mh
