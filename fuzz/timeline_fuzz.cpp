// Feeds arbitrary bytes to the timeline parser, then plays whatever parses
// through the input state, so neither a script nor the events it makes can
// crash a run. Also checks the promises callers rely on: an error names the
// source and leaves no events; good events come in time order.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "engine/input/input.h"
#include "engine/input/timeline.h"

namespace {

void check(bool ok) {
    if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    mh::TimelineParse parsed = mh::parseTimeline(text, "fuzz.tl");

    if (!parsed.ok()) {
        check(parsed.events.empty());
        check(parsed.error.rfind("fuzz.tl:", 0) == 0);
        return 0;
    }
    double last = 0;
    for (const mh::TimelineEvent& e : parsed.events) {
        check(std::isfinite(e.time) && e.time >= last && e.line > 0);
        last = e.time;
    }

    // Play it out at 60 frames a second, plus a few frames after the end so
    // deferred key-ups and touch ends run too.
    mh::Input::reset();
    mh::TimelinePlayer player(std::move(parsed.events));
    std::vector<mh::TimelineEvent> actions;
    for (int frame = 0; frame < 2000 && !player.finished(); ++frame) {
        player.feedDue(frame / 60.0, actions);
        mh::Input::latch();
        for (int i = 0; i < mh::Input::touchCount(); ++i) (void)mh::Input::touch(i);
        const mh::Vec2 stick = mh::Input::joystick();
        check(std::fabs(stick.x) <= 1 && std::fabs(stick.y) <= 1);
        (void)mh::Input::axis("Horizontal");
        (void)mh::Input::axis("Mouse X");
        (void)mh::Input::buttonDown("Fire1");
    }
    for (int frame = 0; frame < 3; ++frame) mh::Input::latch();
    for (const mh::TimelineEvent& e : actions) {
        check(e.kind == mh::TimelineEvent::Kind::Button || e.kind == mh::TimelineEvent::Kind::Call);
    }
    mh::Input::reset();
    return 0;
}
