#pragma once
// A touch screen's fingers into the engine's, for the platform backends
// (SDL, the browser), so both number and feed them the same way. A device
// names each finger by an id of its own; the first finger down while the
// pointer is free becomes the pointer (finger 0: pushPointerDown, move, up),
// the others take the lowest free id from 1 (pushTouch). Finger ids are
// reused once lifted, so a phone's count of fingers stays small.
#include <map>

#include "engine/math/math.h"

namespace mh {

class DeviceFingers {
public:
    // A device finger lands; `mouseHeld` keeps the pointer for the mouse.
    // A finger already down is ignored.
    void land(long long deviceId, Vec2 p, bool mouseHeld);
    void move(long long deviceId, Vec2 p);
    // It lifts at `p`; a canceled finger (the system took it) ends as
    // Canceled, which clicks nothing.
    void lift(long long deviceId, Vec2 p, bool canceled = false);
    // Every finger down lets go (the window or the tab went away).
    void releaseAll();
    bool empty() const { return fingers_.empty(); }

private:
    bool pointerTaken() const;
    int lowestFreeTouch() const;
    std::map<long long, int> fingers_;  // device id -> engine finger id (0 is the pointer)
};

}  // namespace mh
