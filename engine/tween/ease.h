#pragma once
// Easing curves: progress t in 0-1 in, eased progress out. Every curve
// gives 0 at 0 and 1 at 1; the back curves leave 0-1 in between (the
// overshoot is the standard 1.70158, about 10 % of the distance).
namespace mh {

enum class Ease {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InBack,
    OutBack,
    InOutBack,
};

constexpr float kBackOvershoot = 1.70158f;

// t outside 0-1 is clamped first.
float evaluateEase(Ease ease, float t);

}  // namespace mh
