#pragma once
// Content checks of the shell's components for `minihaul validate`. The
// scene loader checks each field on its own; these check what the fields
// point at, which only the whole content shows.
#include <vector>

namespace mh {

class ContentLibrary;
class ContentQuery;
struct DataError;
struct LevelMenuRow;

// Every scene that a hub entry (ButtonManager) or a MoveMenu opens is in the
// build's scene list, in its exact case: the loader refuses anything else at
// the click, and the hub entry then just clicks.
void checkSceneNames(ContentLibrary& content, std::vector<DataError>& errors);

// Every level number that a level button of `menu` stores (a Button binding
// to the menu's LevelStart) is a level of its game, 1 to `lastLevel`: the
// game's level table has no element beyond it.
void checkLevelButtons(ContentQuery& query, const LevelMenuRow& menu, int lastLevel, std::vector<DataError>& errors);

}  // namespace mh
