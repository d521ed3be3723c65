#pragma once
// The top-down arena shooter (namespace Tovrik): the shooter and its
// bullets, the run switch, sentry mobs and linked portals.
namespace mh {

// Registers the arena's component types, under "Tovrik." names (once).
void registerArenaTypes();

}  // namespace mh
