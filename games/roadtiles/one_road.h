#pragma once
// The one-road rule: what the player sees joined is what the truck drives.
// A road is a chain of distinct tiles, each turned some way, whose roads meet
// edge to edge from the depot to the flag. For every way the level's tiles
// can be turned, the only such chain may be the route the markers run along;
// any other would look finished on screen while the truck waits for ever.
#include <string>
#include <vector>

namespace mh {

class Scene;

// Road pieces a tile's road is drawn with: the route's ("Road", which the
// truck is kept on) and the decoys'.
inline constexpr const char* kDecoyRoadPieceName = "DecoyRoad";

// The tiles (object names, depot to flag) of a road other than the route
// that some turns of the tiles in `scene` would join; empty when there is
// none. The route is the chain of tiles the "WayPoint" markers pass in
// driving order; a tile's edges that its road reaches are read from its road
// pieces, so a tile is joined the way it is drawn.
std::vector<std::string> findSecondRoad(Scene& scene);

}  // namespace mh
