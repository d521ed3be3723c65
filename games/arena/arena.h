#pragma once
// The top-down arena shooter (namespace Tovrik): the shooter and its
// bullets, the run switch, sentry mobs and linked portals.
#include <vector>

namespace mh {

class ContentLibrary;
struct DataError;

// `minihaul validate`: every portal of the scenes has its effect and a
// partner portal that links back to it.
void validateArenaContent(ContentLibrary& content, std::vector<DataError>& errors);

// Registers the arena's component types, under "Tovrik." names (once).
void registerArenaTypes();

}  // namespace mh
