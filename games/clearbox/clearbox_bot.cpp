/*
 * Plays box-clearing levels through a harness by tapping boxes on the screen, and builds three
 * command-line bots on that. One replays the tap orders of a text file and compares outcomes, one
 * searches for a winning and a losing order per level and rewrites that file, and one taps at
 * random. A run stores the level number, loads the scene, steps frames while tapping, then reads
 * the result from the end panel that is active. The bots return 0 only when their whole goal was
 * met, otherwise 1.
 */
#include "games/clearbox/clearbox_bot.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <map>
#include <memory>
#include <random>
#include <sstream>

#include "bots/level_loop.h"
#include "engine/core/camera.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/runtime/harness.h"
#include "engine/ui/text_label.h"
#include "games/clearbox/clear_box.h"
#include "games/clearbox/level_controller.h"
#include "games/clearbox/loader_fall.h"
#include "games/registry.h"
#include "shell/level_store.h"

namespace mh {

namespace {

constexpr const char* kScene = "Game5_ClearBox";
constexpr int kLastLevel = LevelController::kLastLevel;
// Counts the shuffles only; with the two orders by height a level gets at most 402 candidates.
constexpr int kSolverTries = 400;
constexpr const char* kRestartText = "Canvas/LevelRestart/Text";

// The words for a win and a loss are also the ones readClearBoxOrders accepts, so the solver's
// output can be read back. "open" is for reports; the reader refuses it.
const char* outcomeWord(ClearBoxOutcome o) {
    return o == ClearBoxOutcome::Won ? "win" : o == ClearBoxOutcome::Lost ? "lose" : "open";
}

bool shown(Harness& h, const char* path) {
    SceneObject* o = h.find(path);
    return o && o->activeInHierarchy();
}

// The restart panel is asked first, so if both panels were active the run would count as lost.
ClearBoxOutcome panelOutcome(Harness& h) {
    if (shown(h, "Canvas/LevelRestart")) return ClearBoxOutcome::Lost;
    if (shown(h, "Canvas/LevelComplete")) return ClearBoxOutcome::Won;
    return ClearBoxOutcome::Open;
}

// Decided: the loader has settled and the controller has said so; the
// complete panel follows a second later.
bool decided(Harness& h) {
    return LevelController::_levelPobeda || panelOutcome(h) != ClearBoxOutcome::Open;
}

// The small tolerance absorbs rounding in the summed frame times: at 0.9999999999 with a target of
// 1 the loop stops instead of running one frame too many. A time already past takes no step.
void stepUntil(Harness& h, double sceneTime) {
    while (Time::timeSinceSceneLoad() + 1e-9 < sceneTime) h.step(1);
}

// A tap where the box is drawn, as a finger would.
bool tapBox(Harness& h, const std::string& name, std::string& problem) {
    SceneObject* box = h.scene().findByName(name);
    const Camera* camera = Camera::main();
    if (!box || !camera) {
        problem = box ? "no main camera" : "no box named " + name;
        return false;
    }
    // The box is tapped at its projected centre. A depth of zero or less means it is not in front
    // of the camera, and the far edges are excluded: on a screen 1080 wide, x = 1080 is already
    // off.
    const Vec3 screen = camera->worldToScreenPoint(box->transform().position());
    const Vec2 size = Input::screenSize();
    if (screen.z <= 0 || screen.x < 0 || screen.y < 0 || screen.x >= size.x || screen.y >= size.y) {
        problem = name + " is off the screen";
        return false;
    }
    // Taken before the step, because a box that was hit is destroyed at the end of that frame. The
    // reference then tests false, while the plain pointer could no longer be used; if it still
    // tests true, the tap did not clear the box.
    Ref<SceneObject> ref(box);
    Input::pushTap(screen.xy());
    h.step(1);
    if (ref) {
        problem = "the tap on " + name + " missed it";
        return false;
    }
    return true;
}

void finishRun(Harness& h, ClearBoxRun& run) {
    run.outcome = panelOutcome(h);
    run.seconds = Time::timeSinceSceneLoad();
    if (run.outcome == ClearBoxOutcome::Lost) run.reason = h.find(kRestartText)->getComponent<TextLabel>()->text();
}

// Lists the boxes lowest first, since the pairs sort by y and then by name. The name breaks ties
// between equal heights, so the solver's starting order does not depend on the order of the tag
// search.
std::vector<std::string> boxNames(Harness& h) {
    std::vector<std::pair<float, std::string>> boxes;
    for (SceneObject* o : h.scene().findAllByTag(clearBox::kTag))
        boxes.emplace_back(o->transform().position().y, o->name());
    std::sort(boxes.begin(), boxes.end());
    std::vector<std::string> names;
    for (auto& b : boxes) names.push_back(b.second);
    return names;
}

}  // namespace

// The path is fixed at compile time by a macro, so the replay reads the same file the solver
// writes.
const char* clearBoxOrdersFile() {
    return MINIHAUL_CLEARBOX_ORDERS;
}

// Needs the scene freshly loaded, as the tap times count from the load. The returned taps hold
// what was really tapped, which is shorter than the order if the level is decided early.
ClearBoxRun tapClearBoxOrder(Harness& h, const std::vector<std::string>& order) {
    ClearBoxRun run;
    h.step(1);  // the start step counts the boxes
    double next = kClearBoxFirstTap;
    for (const std::string& name : order) {
        stepUntil(h, next);
        if (decided(h)) break;
        // Noted before the tap, so a failed tap is the last name in the list. That failure returns
        // without reading a panel or the time; the problem text tells why.
        run.taps.push_back(name);
        if (!tapBox(h, name, run.problem)) return run;
        // Advances from the planned time, not the actual one, so lateness of a frame does not add
        // up. With the timing stated in the orders file the taps are due at 1, 2.5 and 4 s.
        next += kClearBoxTapInterval;
    }
    // The wait starts after the last tap. If no panel shows before it ends, the outcome stays
    // open.
    const double until = Time::timeSinceSceneLoad() + kClearBoxPanelWait;
    while (panelOutcome(h) == ClearBoxOutcome::Open && Time::timeSinceSceneLoad() < until) h.step(1);
    finishRun(h, run);
    return run;
}

ClearBoxRun playClearBoxOrder(Harness& h, int level, const std::vector<std::string>& order) {
    // Stored before the load, because this is the only way the level number reaches the scene.
    h.prefs().setInt(keys::Game5ClearBox, level);
    Input::reset();
    ClearBoxRun run;
    if (!h.loadScene(kScene)) {
        run.problem = "the scene did not load";
    } else {
        run = tapClearBoxOrder(h, order);
    }
    // Set last, since the result of tapClearBoxOrder replaces the whole record.
    run.level = level;
    return run;
}

ClearBoxRun playClearBoxRandomTaps(Harness& h, int level, unsigned seed, double bound) {
    h.prefs().setInt(keys::Game5ClearBox, level);
    Input::reset();
    ClearBoxRun run;
    run.level = level;
    if (!h.loadScene(kScene)) {
        run.problem = "the scene did not load";
        return run;
    }
    // One generator drives times, choices and offsets, so a seed repeats its run on the same
    // standard library. The real-number distribution may give other values on another library.
    std::mt19937 random(seed);
    auto uniform = [&](double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(random); };
    double next = uniform(0.5, 2.0);
    while (panelOutcome(h) == ClearBoxOutcome::Open && Time::timeSinceSceneLoad() < bound) {
        const std::vector<SceneObject*> boxes = h.scene().findAllByTag(clearBox::kTag);
        // Tapping stops once the level is decided, though the loop runs on until the panel shows
        // or the bound passes. The empty test also keeps the modulo below from dividing by zero.
        if (Time::timeSinceSceneLoad() >= next && !decided(h) && !boxes.empty() && Camera::main()) {
            const SceneObject* box = boxes[random() % boxes.size()];
            // The aim is shifted by up to 0.4 units on each axis, so a tap may miss. Hits are not
            // checked, and a name can therefore appear more than once in the taps.
            const Vec3 aim = box->transform().position() +
                             Vec3{static_cast<float>(uniform(-0.4, 0.4)), static_cast<float>(uniform(-0.4, 0.4)), 0};
            Input::pushTap(Camera::main()->worldToScreenPoint(aim).xy());
            run.taps.push_back(box->name());
            next = Time::timeSinceSceneLoad() + uniform(0.2, 2.0);
        }
        h.step(1);
    }
    finishRun(h, run);
    return run;
}

// A line such as "3 win A B" becomes level 3, won, with two taps. The error text is left alone on
// success, so callers pass an empty string and test it afterwards.
std::vector<ClearBoxRecord> readClearBoxOrders(std::string& error) {
    std::vector<ClearBoxRecord> records;
    std::ifstream in(clearBoxOrdersFile());
    if (!in) {
        error = std::string("cannot read ") + clearBoxOrdersFile();
        return records;
    }
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream words(line);
        ClearBoxRecord r;
        std::string outcome, box;
        words >> r.level >> outcome;
        while (words >> box) r.order.push_back(box);
        r.outcome = outcome == "win"    ? ClearBoxOutcome::Won
                    : outcome == "lose" ? ClearBoxOutcome::Lost
                                        : ClearBoxOutcome::Open;
        // A line that does not begin with a number is caught here too: the failed read leaves
        // level 0 and no outcome word. One bad line discards the records read before it.
        if (r.level < 1 || r.level > kLastLevel || r.outcome == ClearBoxOutcome::Open || r.order.empty()) {
            error =
                std::string(clearBoxOrdersFile()) + ":" + std::to_string(number) + ": expected LEVEL win|lose BOX...";
            return {};
        }
        records.push_back(std::move(r));
    }
    return records;
}

namespace {

void printRun(const ClearBoxRun& run, ClearBoxOutcome expected) {
    std::string taps;
    for (const std::string& t : run.taps) taps += " " + t;
    std::printf("clearbox level %2d: expected %-4s got %-4s %s taps%s  time %5.2f s%s%s\n", run.level,
                outcomeWord(expected), outcomeWord(run.outcome), run.outcome == expected ? "ok  " : "FAIL",
                taps.c_str(), run.seconds, run.problem.empty() ? "" : "  - ", run.problem.c_str());
}

// The value -1 stands for all levels; 0 and other negatives are refused.
bool levelInRange(int level) {
    if (level == -1 || (level >= 1 && level <= kLastLevel)) return true;
    std::fprintf(stderr, "minihaul: clearbox has levels 1-%d\n", kLastLevel);
    return false;
}

}  // namespace

int runClearBoxBot(int level, Vec2 screen) {
    if (!levelInRange(level)) return 1;
    std::string error;
    const std::vector<ClearBoxRecord> records = readClearBoxOrders(error);
    if (!error.empty()) {
        std::fprintf(stderr, "minihaul: %s\n", error.c_str());
        return 1;
    }
    const std::unique_ptr<Harness> harness = botHarness(screen);
    if (!harness) return 1;
    Harness& h = *harness;
    // Keyed by level, so several winning records of one level count as one level won.
    std::map<int, int> wins;
    int played = 0, asExpected = 0;
    for (const ClearBoxRecord& r : records) {
        if (level != -1 && r.level != level) continue;
        const ClearBoxRun run = playClearBoxOrder(h, r.level, r.order);
        ++played;
        if (run.outcome == r.outcome) ++asExpected;
        if (run.outcome == ClearBoxOutcome::Won) ++wins[r.level];
        printRun(run, r.outcome);
    }
    const int levels = level == -1 ? kLastLevel : 1;
    const int levelsWon = static_cast<int>(wins.size());
    std::printf("clearbox: %d of %d levels won, %d of %d recorded orders ended as recorded\n", levelsWon, levels,
                asExpected, played);
    // Both conditions are needed. A level without records gives 0 of 0 orders as recorded, yet
    // fails because no win was seen.
    return levelsWon == levels && asExpected == played ? 0 : 1;
}

namespace {

// Orders to try: from the top down, from the bottom up, then shuffles from a
// fixed seed, so a solve is the same on every run.
std::vector<std::vector<std::string>> candidateOrders(std::vector<std::string> byHeight, int level) {
    std::vector<std::vector<std::string>> out;
    out.push_back(byHeight);
    std::reverse(byHeight.begin(), byHeight.end());
    out.push_back(byHeight);
    // Each level has its own seed, for example 1003 for level 3.
    std::mt19937 random(static_cast<std::uint32_t>(1000 + level));  // the same sequence everywhere
    for (int i = 0; i < kSolverTries; ++i) {
        std::vector<std::string> o = byHeight;
        // The shuffle is written out because the standard fixes the generator's numbers but not
        // how std::shuffle uses them. For three boxes it draws modulo 3, then modulo 2. Small
        // levels can see the same order again.
        for (std::size_t k = o.size(); k > 1; --k) std::swap(o[k - 1], o[random() % k]);
        out.push_back(o);
    }
    return out;
}

}  // namespace

int runClearBoxSolver(int level, Vec2 screen) {
    if (!levelInRange(level)) return 1;
    const std::unique_ptr<Harness> harness = botHarness(screen);
    if (!harness) return 1;
    Harness& h = *harness;
    std::string ignored;  // a missing file is written afresh
    std::vector<ClearBoxRecord> kept = readClearBoxOrders(ignored);
    // Only the records about to be searched again are dropped, so solving one level keeps those of
    // the others.
    std::erase_if(kept, [&](const ClearBoxRecord& r) { return level == -1 || r.level == level; });
    std::ostringstream file;
    // The timing in this header is plain text; it has to be changed by hand along with
    // kClearBoxFirstTap and kClearBoxTapInterval.
    file << "# One winning and one losing tap order per box-clearing level, found by\n"
            "# `minihaul bot clearbox-solve --all`; `minihaul bot clearbox --all` replays them.\n"
            "# LEVEL win|lose BOX... (first tap 1 s after the load, then one every 1.5 s)\n";
    int solved = 0;
    for (int n = level == -1 ? 1 : level; n <= (level == -1 ? kLastLevel : level); ++n) {
        // This load serves only to read the box names. The candidates are built once before the
        // loop, so the reloads inside it do not disturb them.
        h.prefs().setInt(keys::Game5ClearBox, n);
        h.loadScene(kScene);
        h.step(1);
        std::vector<std::string> win, lose;
        int tries = 0;
        for (const auto& order : candidateOrders(boxNames(h), n)) {
            if (!win.empty() && !lose.empty()) break;
            ++tries;
            const ClearBoxRun run = playClearBoxOrder(h, n, order);
            if (!run.problem.empty()) continue;
            // Keeps the taps made, not the candidate: if six boxes were planned and two decided
            // the level, two are recorded.
            if (run.outcome == ClearBoxOutcome::Won && win.empty()) win = run.taps;
            if (run.outcome == ClearBoxOutcome::Lost && lose.empty()) lose = run.taps;
        }
        if (!win.empty()) kept.push_back({n, ClearBoxOutcome::Won, win});
        if (!lose.empty()) kept.push_back({n, ClearBoxOutcome::Lost, lose});
        const bool ok = !win.empty() && !lose.empty();
        if (ok) ++solved;
        std::printf("clearbox level %2d: %s after %d tries (win %zu taps, lose %zu taps)\n", n,
                    ok ? "solved" : "NOT SOLVED", tries, win.size(), lose.size());
        std::fflush(stdout);
    }
    // Being stable, the sort leaves records with equal level and outcome in their earlier order.
    std::stable_sort(kept.begin(), kept.end(), [](const ClearBoxRecord& a, const ClearBoxRecord& b) {
        return a.level != b.level ? a.level < b.level : a.outcome < b.outcome;
    });
    for (const ClearBoxRecord& r : kept) {
        file << r.level << " " << outcomeWord(r.outcome);
        for (const std::string& b : r.order) file << " " << b;
        file << "\n";
    }
    // The file is opened only now, after the whole search, so a run stopped midway leaves the old
    // records in place.
    std::ofstream(clearBoxOrdersFile()) << file.str();
    const int levels = level == -1 ? kLastLevel : 1;
    std::printf("clearbox: %d of %d levels have a win and a loss; wrote %s\n", solved, levels, clearBoxOrdersFile());
    return solved == levels ? 0 : 1;
}

int runClearBoxSoak(int level, Vec2 screen) {
    if (!levelInRange(level)) return 1;
    const std::unique_ptr<Harness> harness = botHarness(screen);
    if (!harness) return 1;
    Harness& h = *harness;
    int runs = 0, decidedRuns = 0, named = 0, losses = 0;
    for (int n = level == -1 ? 1 : level; n <= (level == -1 ? kLastLevel : level); ++n) {
        int won = 0, lost = 0;
        double longest = 0;
        // Seeds start at 1 on every level, so the level and seed in a FAIL line are enough to
        // repeat that run with playClearBoxRandomTaps.
        for (int seed = 1; seed <= kClearBoxSoakSeeds; ++seed) {
            const ClearBoxRun run = playClearBoxRandomTaps(h, n, static_cast<unsigned>(seed), kClearBoxSoakBound);
            ++runs;
            longest = std::max(longest, run.seconds);
            // Read while the finished run's scene is still loaded; the next run loads it anew.
            const LoaderFall* fall = h.find("LevelController")->getComponent<LoaderFall>();
            const bool causeNamed = fall && fall->loss() != LoaderLoss::None;
            if (run.outcome == ClearBoxOutcome::Won) ++won;
            if (run.outcome == ClearBoxOutcome::Lost) {
                ++lost;
                if (causeNamed) ++named;
            }
            if (run.outcome != ClearBoxOutcome::Open) ++decidedRuns;
            if (run.outcome == ClearBoxOutcome::Open || (run.outcome == ClearBoxOutcome::Lost && !causeNamed))
                std::printf("clearbox-soak level %2d seed %2d: FAIL %s after %zu taps%s%s\n", n, seed,
                            run.outcome == ClearBoxOutcome::Open ? "still open" : "a loss without a cause",
                            run.taps.size(), run.problem.empty() ? "" : " - ", run.problem.c_str());
        }
        losses += lost;
        std::printf("clearbox-soak level %2d: %d runs, %2d won, %2d lost, longest %5.2f s\n", n, kClearBoxSoakSeeds,
                    won, lost, longest);
        std::fflush(stdout);
    }
    std::printf("clearbox-soak: %d of %d random-tap runs decided within %.0f s, %d of %d losses name their cause\n",
                decidedRuns, runs, kClearBoxSoakBound, named, losses);
    // An open run fails the soak, and so does a loss for which LoaderFall gives no cause. Wins
    // need no cause.
    return decidedRuns == runs && named == losses ? 0 : 1;
}

// The solver has no ciRuns because it rewrites the orders file. The other two also run at a second
// screen size, since taps depend on where boxes are projected. The 16 seeds and 60 s in the soak's
// text are not derived from its constants.
MH_DECLARE_BOTS(clearbox) {
    registry.addBot("clearbox", {.name = "clearbox", .about = "box clearing: replays the recorded tap orders of every level", .play = runClearBoxBot, .ciRuns = {{"--all"}, {"--all", "--screen", "1080x2340"}}});
    registry.addBot("clearbox", {.name = "clearbox-solve", .about = "box clearing: searches tap orders and records them (a tool, not a check)", .play = runClearBoxSolver, .ciRuns = {}});
    registry.addBot("clearbox", {.name = "clearbox-soak", .about = "box clearing: random taps, 16 seeds a level; every run decided within 60 s", .play = runClearBoxSoak, .ciRuns = {{"--all"}, {"--all", "--screen", "1080x2340"}}});
}

}  // namespace mh
