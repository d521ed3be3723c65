#pragma once
// Turns the wall clock into the frame time the engine runs: the real time
// since the last frame, clamped so a stall (a dragged window, a debugger)
// arrives as one long frame rather than a burst of physics steps, and none
// at all while the game is paused (minimised or unfocused), so it resumes
// exactly where it stopped.
namespace mh {

class FramePacer {
public:
    explicit FramePacer(float maxFrame = 0.1f) : maxFrame_(maxFrame) {}
    // The frame time for a frame starting at `now` (seconds, any steady
    // clock); 0 means do not run a frame.
    float next(double now, bool paused);
    float maxFrame() const { return maxFrame_; }

private:
    float maxFrame_;
    double last_ = 0;
    bool started_ = false;
};

}  // namespace mh
