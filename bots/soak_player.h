#pragma once
// The soak's player: a seeded monkey that plays any scene through the input
// layer alone, the way a restless child plays a phone game. One hand on the
// screen (taps, presses of the buttons it can see, holds, drags, two-finger
// pinches, the wheel, the right button), the other on the keyboard (taps and
// holds of the keys the games read). Both hands act at once, each on a
// schedule of its own; the same seed gives the same gestures frame for frame.
#include <cstdint>
#include <random>
#include <string>

#include "engine/math/math.h"

namespace mh {

class Scene;

class SoakPlayer {
public:
    // frameTime: the seconds of one frame, so gestures last game seconds.
    SoakPlayer(std::uint64_t seed, float frameTime);

    // Pushes this frame's input into Input; call once before each frame.
    void beforeFrame(const Scene& scene);
    // Lets go of everything held (the events land at the next frame's latch).
    void letGo();

    long gestures() const { return gestures_; }
    // What the hands are doing, for a failure message.
    std::string doing() const;

private:
    enum class Touch { Idle, Press, Hold, Drag, Pinch, Scroll, Secondary };

    void startPointerGesture(const Scene& scene);
    void stepPointer();
    void endPointerGesture();
    void startKeyGesture();
    void stepKeys();

    int framesFor(double minSeconds, double maxSeconds);
    double uniform(double lo, double hi);
    int below(int n);
    Vec2 anywhere();

    std::mt19937_64 rng_;
    float frameTime_;
    long gestures_ = 0;

    // The pointer hand.
    Touch touch_ = Touch::Idle;
    int touchFrame_ = 0, touchFrames_ = 0, touchIdle_ = 0;
    Vec2 from_, to_, second_;
    float scroll_ = 0;
    std::string touchText_ = "nothing yet";

    // The keyboard hand.
    const char* heldKeys_[2] = {nullptr, nullptr};
    int keyFrames_ = 0, keyIdle_ = 0;
    std::string keyText_ = "nothing yet";
};

}  // namespace mh
