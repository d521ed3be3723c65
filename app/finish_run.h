#pragma once
// The end of a headless or windowed run, shared by `minihaul run` and `play`.

namespace mh {
class Harness;
// A last try at saving, then the exit status: 3 when progress is left unsaved
// (its keys named), 1 when a timeline line failed, else 0.
int finishRun(Harness& h);
}  // namespace mh
