#include "engine/platform/frame_pacer.h"

#include <algorithm>

namespace mh {

float FramePacer::next(double now, bool paused) {
    if (paused || !started_) {
        // The time spent paused (or before the first frame) is not game time.
        last_ = now;
        started_ = !paused;
        return paused ? 0 : 1.0f / 60.0f;
    }
    double dt = now - last_;
    last_ = now;
    if (dt <= 0) return 0;
    return static_cast<float>(std::min(dt, static_cast<double>(maxFrame_)));
}

}  // namespace mh
