#pragma once
// The check that every level's route can be driven: the level is built
// headless, every route tile is set right (yaw 0), the truck is let go, and
// the level fails if the truck leaves the road or does not reach its last
// marker in time. A marker inside the truck's turning circle (about 11.5
// units) can be circled for ever, and a road drawn wrong is only seen by
// driving it; this catches both before a player does.
#include <string>

namespace mh {

class Harness;

struct RouteDrive {
    int level = 0;
    bool arrived = false;
    double seconds = 0;    // game time from letting the truck go to its arrival
    double timeLimit = 0;  // the bound it had
    int markers = 0;
    std::string problem;  // why it failed; empty when it arrived
};

// The road the truck must stay on: objects named "Road" with a box Shape,
// their footprint seen from above.
inline constexpr const char* kRoadPieceName = "Road";

// Drives `level` in `h` (its content holds the road-tile scene).
RouteDrive driveRoute(Harness& h, int level);

// True when the point, seen from above, lies on a "Road" box of the scene.
bool onRoad(Harness& h, float x, float z);

}  // namespace mh
