#pragma once
// The draw-path parking game: trucks that record a drawn path and drive
// it, the drawing surface, the parking spots, the level generator and
// manager, and the orbit camera with its input.
#include <string_view>
#include <vector>

#include "engine/data/content.h"

namespace mh {

inline constexpr std::string_view kParkingScene = "Game11_DrawDrive";
inline constexpr int kParkingLastLevel = 24;
inline constexpr int kParkingMaxTrucks = 4;
// The layer the drawing surface lies on (content/build.json names it).
inline constexpr std::string_view kParkingSurfaceLayer = "DrawSurface";

// Registers every parking component type and the content check (once per process).
void registerParkingTypes();

// The content check `minihaul validate` runs: the generator's table holds
// 25 templates (element 0 and levels 1-24), and every one of them builds a
// level of one to four trucks, each with exactly one spot of its own, on a
// drawing surface of its own layer.
void validateParkingContent(ContentLibrary& content, std::vector<DataError>& errors);

}  // namespace mh
