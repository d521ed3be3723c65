#pragma once
// The planet-flight bot. It plays "Game6_MovePlanet" with one finger on the
// on-screen stick: it looks at the track once (where every obstacle and
// coin is), plans a line through the gaps that climbs and sinks no faster
// than the flyer can, and then steers along it, pushing the stick up or
// down by how far the flyer is off the line. It never lets go of the stick
// mid-flight: a centred stick would leave the flyer drifting.
#include <cstdint>
#include <string>

#include "engine/math/math.h"

namespace mh {

class Harness;
class Planeta_PlayerController;
class SceneObject;

struct PlanetBotLevel {
    int level = 0;
    bool won = false;       // reached the finish box without touching an obstacle
    bool finished = false;  // reached the finish box
    bool crashed = false;   // touched an obstacle
    int coins = 0;
    int tiles = 0;
    double seconds = 0;  // game time from the load to the end
    std::string problem;
};

// Whoever holds the stick in a flight: the planning bot, or the naive
// player (planet_naive.h). The finger stays on the stick from the first
// frame to the end.
class PlanetPilot {
public:
    virtual ~PlanetPilot() = default;
    // Once, after the first frame (the track is built); a non-empty answer
    // is a problem that ends the flight before it starts.
    virtual std::string prepare(const SceneObject& flyerObject, const Planeta_PlayerController& flyer) = 0;
    // Where the finger pushes the stick for the next frame (length 0 to 1),
    // with the flyer at `position` after `seconds` of the flight.
    virtual Vec2 steer(Vec3 position, double seconds) = 0;
};

// Flies the flight scene that is loaded now (its first frame not yet run)
// to its end: the finish box, an obstacle, or 60 s. Without a pilot, the bot flies.
PlanetBotLevel flyLoadedLevel(Harness& h, PlanetPilot& pilot);
PlanetBotLevel flyLoadedLevel(Harness& h);

// Seeds the random numbers with the level number, stores the level counter,
// loads "Game6_MovePlanet" and flies it to the end.
PlanetBotLevel playPlanetLevel(Harness& h, int level, PlanetPilot& pilot);
PlanetBotLevel playPlanetLevel(Harness& h, int level);

// `minihaul bot planet`: levels 1-100 with --all (or no option), one with --level N.
int runPlanetBot(int level, Vec2 screen);

}  // namespace mh
