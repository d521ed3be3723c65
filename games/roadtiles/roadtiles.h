#pragma once
// The road-tile rotation puzzle: tappable road tiles, the level controller
// that counts the right ones, the route truck and its engine sound.
#include <string_view>
#include <vector>

#include "engine/data/content.h"

namespace mh {

inline constexpr std::string_view kRoadTilesScene = "Game4_petnashki";
inline constexpr int kRoadTilesLastLevel = 16;

// Registers every road-tile component type and the content check (once per
// process).
void registerRoadTilesTypes();

// The content check `minihaul validate` runs: the level scene's controller
// has a template table of 17 (element 0 and levels 1-16), every level has
// route tiles and markers, its route can be driven (route_check.h), and no
// other road can be joined (one_road.h).
void validateRoadTilesContent(ContentLibrary& content, std::vector<DataError>& errors);

}  // namespace mh
