#pragma once
// Seeded uniform random numbers, one generator for the process so a run with
// the same seed and input plays the same.
#include <cstdint>

#include "engine/math/math.h"

namespace mh {

class Random {
public:
    static void seed(std::uint64_t seed);
    static int range(int min, int max);          // [min, max); min when max <= min
    static float range(float min, float max);    // [min, max], both ends reachable
    static float value();                        // [0, 1]
    static Vec3 insideUnitSphere();
    static Vec2 insideUnitCircle();
    static Vec3 onUnitSphere();
    static std::uint32_t next();
};

}  // namespace mh
