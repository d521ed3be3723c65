/*
 * Prints what is still unsaved, what never ran and how many timeline lines failed, then folds
 * these into one exit status.
 */
#include "app/finish_run.h"

#include <cstdio>
#include <string>

#include "engine/runtime/harness.h"

int mh::finishRun(mh::Harness& h) {
    const std::string unsaved = h.unsavedPrefsReport();
    if (!unsaved.empty()) std::fprintf(stderr, "minihaul: %s\n", unsaved.c_str());
    const std::string unrun = h.unrunTimelineReport();
    if (!unrun.empty()) std::fprintf(stderr, "minihaul: %s\n", unrun.c_str());
    if (h.timelineFailures() > 0)
        std::fprintf(stderr, "minihaul: %d timeline line%s failed (see above)\n", h.timelineFailures(),
                     h.timelineFailures() == 1 ? "" : "s");
    // Unsaved progress outranks the timeline: 3 is returned even when lines failed too.
    if (!unsaved.empty()) return 3;
    return h.timelineFailures() > 0 || !unrun.empty() ? 1 : 0;
}
