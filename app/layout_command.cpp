/*
 * Loads each wanted scene at each wanted screen shape, runs it briefly and prints the layout
 * faults found there. The options fill a LayoutArgs, and built-in shapes and the build list stand
 * in for what was not given. One harness serves all the runs, so checkScene sets the screen size
 * and clears the prefs before each load.
 */
#include "app/layout_command.h"

#include "app/options.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/screen_option.h"
#include "engine/input/input.h"
#include "engine/runtime/harness.h"
#include "engine/runtime/play_field.h"
#include "engine/ui/layout_check.h"
#include "games/register.h"
#include "shell/first_play_hint.h"

namespace {

// The name is a ratio for the built-in shapes and the option's own text for a --screen shape;
// checkScene tells them apart by the letter x.
struct Shape {
    int width, height;
    std::string name;
};

// A tall phone, the default phone, a desktop window turned on its side.
const std::vector<Shape> kShapes = {{450, 975, "9:19.5"}, {450, 800, "9:16"}, {800, 450, "16:9"}};

struct LayoutArgs {
    std::string content;
    std::vector<std::string> scenes;
    std::vector<Shape> shapes;
    double seconds = 0.5;  // past the start steps and the menus' first page
};

int fail(const std::string& message) {
    std::fprintf(stderr, "minihaul layout: %s\n", message.c_str());
    return 2;
}

// Each option here takes a value, so the arguments are read in pairs. Returns 0 to go on, or the 2
// that fail gives.
int parseLayoutArgs(int argc, char** argv, LayoutArgs& a) {
    for (int i = 2; i < argc; ++i) {
        std::string opt = argv[i];
        if (i + 1 >= argc) return fail(opt + " needs a value");
        std::string v = argv[++i];
        if (opt == "--content") {
            a.content = v;
        } else if (opt == "--scene") {
            a.scenes.push_back(v);
        } else if (opt == "--screen") {
            Shape s{0, 0, v};
            if (!parseScreenSize(v, s.width, s.height))
                return fail("--screen wants WIDTHxHEIGHT (64 to 8192 each), got " + v);
            a.shapes.push_back(s);
        } else if (opt == "--seconds") {
            char* end = nullptr;
            a.seconds = std::strtod(v.c_str(), &end);
            // Written as a negated >= so that NaN is refused too: it would slip through a plain
            // test for less than 0.
            if (*end != '\0' || !(a.seconds >= 0) || a.seconds > 600) return fail("--seconds wants 0 to 600");
        } else {
            return fail("unknown option " + opt);
        }
    }
    // Filled in only after the loop, so a single --screen replaces the three built-in shapes
    // instead of adding to them.
    if (a.shapes.empty()) a.shapes = kShapes;
    return 0;
}

// The faults of one scene at one shape, each line naming both.
int checkScene(mh::Harness& h, const std::string& scene, const Shape& shape, double seconds) {
    const mh::Vec2 screen{static_cast<float>(shape.width), static_cast<float>(shape.height)};
    // The size is shared state that still holds the last run's shape, so it is set before the
    // scene loads.
    mh::Input::setScreenSize(screen);
    std::string where = scene + " at " + std::to_string(shape.width) + "x" + std::to_string(shape.height);
    // 16:9 holds no x and gives "800x450 (16:9)"; a --screen name would only repeat the size.
    if (shape.name.find('x') == std::string::npos) where += " (" + shape.name + ")";
    // As a new player sees it: the first play's hints are shown at every shape.
    h.prefs().deleteAll();
    if (!h.loadScene(scene)) {
        std::fprintf(stderr, "%s: the scene did not load\n", where.c_str());
        return 1;
    }
    h.runFor(seconds);
    auto widgets = mh::collectUiWidgets(h.scene());
    // Works on the widgets just collected, so it belongs between the collecting and the check.
    mh::markHintLabels(h.scene(), widgets);
    const auto faults = mh::checkUiLayout(widgets, screen, {}, mh::playField(h.scene(), screen));
    for (const auto& f : faults) std::fprintf(stderr, "%s: %s\n", where.c_str(), f.c_str());
    // One failed run however many faults it printed, since the caller adds this up against its
    // count of runs.
    return faults.empty() ? 0 : 1;
}

}  // namespace

int commandLayout(int argc, char** argv) {
    LayoutArgs a;
    if (int rc = mh::checkOptions({.command = "layout",
                                   .values = {"--content", "--scene", "--screen", "--seconds"},
                                   .repeatable = {"--scene", "--screen"}},
                                  argc, argv); rc >= 0)
        return rc;
    if (int rc = parseLayoutArgs(argc, argv, a)) return rc;
    mh::registerGameTypes();
    mh::Harness h(a.content);
    if (!h.ok()) return fail(h.error());
    // The build list, so a scene added to the game is checked without touching CI.
    if (a.scenes.empty()) a.scenes = h.content().buildScenes();
    // Two scenes at the three default shapes make 6 runs, so bad ends between 0 and 6.
    int bad = 0, runs = 0;
    for (const auto& scene : a.scenes)
        for (const auto& shape : a.shapes) {
            bad += checkScene(h, scene, shape, a.seconds);
            ++runs;
        }
    std::printf("layout: %zu scenes at %zu shapes, %d of %d failed\n", a.scenes.size(), a.shapes.size(), bad, runs);
    return bad == 0 ? 0 : 1;
}
