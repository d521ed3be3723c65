#pragma once
// The finger the stick-driven bots (the arena, the course, the planet) play with.
#include "engine/math/math.h"

namespace mh {

class Joystick;

// A finger on the on-screen stick, pushed in a direction of the ground
// plane (x right, z up the screen).
class StickFinger {
public:
    explicit StickFinger(const Joystick& stick);
    void push(Vec2 direction);  // length 0 to 1
    void centre();              // the finger stays down, at the stick's centre
    void lift();

private:
    Vec2 centre_;
    float reach_ = 1;
    bool down_ = false;
};

}  // namespace mh
