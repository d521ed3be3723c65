#pragma once
// The obstacle-course bot. It plays "ObstacleCourse" with one finger on the
// on-screen stick: it walks the lane from checkpoint to checkpoint to the
// finish. A spinner that keeps off one side of the lane it passes on that
// side; before any other swinging or spinning hazard it stops at a safe
// distance, watches the hazard cross its lane, and goes the moment the
// hazard has left it. A kill zone that catches it anyway sends it back to
// its checkpoint (a life gone), from where it tries again.
#include <string>

#include "engine/math/math.h"

namespace mh {

class Harness;

struct CourseBotRun {
    bool won = false;
    int returns = 0;  // times sent back to a checkpoint
    int gems = 0;     // gems taken
    double seconds = 0;
    std::string problem;
};

// Loads "ObstacleCourse" and walks it to the finish (or 120 s).
CourseBotRun playCourse(Harness& h);

// `minihaul bot course` (the course has one level: --all and --level 1 are the same).
int runCourseBot(int level, Vec2 screen);

}  // namespace mh
