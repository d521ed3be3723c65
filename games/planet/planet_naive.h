#pragma once
// The naive planet player: a newcomer's thumb on the stick. It pushes the
// stick in a random direction, by a random share of its reach, holds that for
// a random span, then drags to the next random point; it never looks at the
// track. Seeded, through input only, so a seed and a level replay exactly.
// It tells whether the table of tiles is fair: about half its flights should
// reach the gate and some should not (docs/planet.md has the figure).
#include <cstdint>
#include <random>

#include "games/planet/planet_bot.h"

namespace mh {

class NaiveThumb : public PlanetPilot {
public:
    explicit NaiveThumb(std::uint64_t seed) : random_(seed) {}
    std::string prepare(const SceneObject&, const Planeta_PlayerController&) override;
    Vec2 steer(Vec3 position, double seconds) override;

private:
    double unit();  // [0, 1)
    void nextSpan(double now);

    std::mt19937_64 random_;
    Vec2 from_{}, to_{};                  // the drag's ends on the stick
    double dragStart_ = 0, dragEnd_ = 0;  // seconds of the flight: the drag,
    double spanEnd_ = -1;                 // then the hold at `to_` until here
};

struct NaiveShare {
    int flights = 0, won = 0;
    double longest = 0;  // seconds of the longest flight
};

// Flies `level`'s track (the bot's seeding of it) once per seed 1..seeds;
// the thumb's own seed is level × 1000 + seed.
NaiveShare flyNaive(Harness& h, int level, int seeds);

// `minihaul bot planet-naive`: a measure, not a check. Flies 20 seeds of each
// level played and prints each level's share of won flights and the share
// over all; 0 when every level played was won by half its flights or more.
int runPlanetNaive(int level, Vec2 screen);

}  // namespace mh
