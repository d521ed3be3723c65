/*
 * Plays the game for a long stretch with generated input and forced scene changes, then loads the
 * scenes in rotation without input to see whether the heap keeps growing. runSoak prepares the
 * harness and the scene list, then a Soak object runs play() and, if that passes, reload(). Both
 * phases check each step through afterStep(), and the first failure ends the run. Results gather
 * in one SoakReport, which soakScenes and soakSummary turn into text.
 */
#include "bots/soak.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <random>

#include "bots/heap_in_use.h"
#include "bots/soak_player.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/input/input.h"
#include "engine/runtime/harness.h"
#include "games/register.h"

namespace mh {

namespace {

constexpr int kReloadFrames = 4;                 // each reload: its start steps and a few frames
constexpr double kHeapSlack = 0.10;              // the peak over all reloads against the first tenth
constexpr double kVisitMin = 8, kVisitMax = 45;  // game seconds between forced loads
constexpr double kProgressEvery = 600;           // a progress line every ten minutes of play

double mib(std::size_t bytes) {
    return static_cast<double>(bytes) / (1024.0 * 1024.0);
}

// Serves one run: play() first, then reload(). It keeps references to the harness, options and
// report, so they must outlive it. errors_ is the error count at construction; a later change in
// that count is a failure.
class Soak {
public:
    Soak(Harness& h, const SoakOptions& o, std::vector<std::string> scenes, SoakReport& report)
        : h_(h),
          options_(o),
          scenes_(std::move(scenes)),
          report_(report),
          player_(o.seed, h.frameTime()),
          visits_(o.seed ^ 0x5eed5eed5eed5eedULL),
          errors_(Log::errorCount()),
          started_(std::chrono::steady_clock::now()) {}

    bool play();
    bool reload();

private:
    bool afterStep();
    bool load(const std::string& name);
    bool forceNextScene();
    bool fail(const std::string& what);
    void endPlay();
    void sample() { peak_ = std::max(peak_, heapInUse()); }
    long framesOf(double seconds) const { return std::lround(seconds / h_.frameTime()); }
    double wall() const { return std::chrono::duration<double>(std::chrono::steady_clock::now() - started_).count(); }

    Harness& h_;
    const SoakOptions& options_;
    const std::vector<std::string> scenes_;
    SoakReport& report_;
    SoakPlayer player_;
    std::mt19937_64 visits_;
    std::vector<std::string> order_;  // the forced loads' round, shuffled
    std::size_t next_ = 0;
    long errors_;
    std::size_t peak_ = 0;
    // False once reload() has begun: it stops the play counts and picks the wording of a failure.
    bool playing_ = true;
    std::chrono::steady_clock::time_point started_;
};

// Everything a frame may have done wrong, then the frame's records go: the
// soak keeps counts, never the lines, sounds or loads themselves.
bool Soak::afterStep() {
    if (Log::errorCount() != errors_) return fail("an error line: " + Log::lastError());
    if (h_.engine().quitRequested()) return fail("the game quit");
    if (playing_) {
        // One step can hold several loads, each counted for its own scene, while the frame's time
        // goes to the scene current at the end. Indexing creates missing entries, so the map's
        // size serves as the number of scenes visited.
        for (const std::string& name : h_.engine().loads()) {
            ++report_.scenes[name].loads;
            ++report_.sceneLoads;
        }
        report_.scenes[h_.scene().name()].seconds += h_.frameTime();
    }
    h_.clearRecords();
    return true;
}

bool Soak::load(const std::string& name) {
    // A failed load that logged an error falls through to afterStep(), which reports the logged
    // line instead.
    if (!h_.loadScene(name) && Log::errorCount() == errors_) return fail("the scene \"" + name + "\" did not load");
    return afterStep();
}

// A round of the list in a fresh random order, so every scene comes up.
bool Soak::forceNextScene() {
    // Both start at 0, so the first call shuffles too. With 3 scenes the loop swaps slot 2 with
    // one of 0-2, then slot 1 with one of 0-1. scenes_ must not be empty, or order_[0] below would
    // not exist. The last scene of one round may open the next.
    if (next_ == order_.size()) {
        order_ = scenes_;
        for (std::size_t i = order_.size(); i > 1; --i) std::swap(order_[i - 1], order_[visits_() % i]);
        next_ = 0;
    }
    ++report_.forcedLoads;
    return load(order_[next_++]);
}

// Returns false in all cases so callers can return it directly. reloads counts finished ones, so a
// failure during the 13th of 500 reads "at reload 13 of 500"; the last wording is for the heap
// check after the loop.
bool Soak::fail(const std::string& what) {
    char where[96];
    if (playing_)
        std::snprintf(where, sizeof where, "at %.2f s of play", report_.playedSeconds);
    else if (report_.reloads < options_.reloads)
        std::snprintf(where, sizeof where, "at reload %d of %d", report_.reloads + 1, options_.reloads);
    else
        std::snprintf(where, sizeof where, "after %d reloads", report_.reloads);
    report_.failure = what + " (" + where + ", in " + h_.scene().name() + "; " + player_.doing() + ")";
    endPlay();
    return false;
}

// Does nothing once playing_ is false, so a failure while reloading can't replace the play's peak
// with the reloads' peak.
void Soak::endPlay() {
    if (!playing_) return;
    report_.gestures = player_.gestures();
    report_.playPeak = peak_;
    report_.scenesVisited = static_cast<int>(report_.scenes.size());
}

bool Soak::play() {
    const double frame = h_.frameTime();
    const long total = framesOf(options_.seconds);
    std::uniform_real_distribution<double> stay(kVisitMin, kVisitMax);
    if (!load(scenes_.front())) return false;
    long nextVisit = framesOf(stay(visits_));
    double nextProgress = kProgressEvery;
    for (long f = 0; f < total; ++f) {
        if (f == nextVisit) {
            if (!forceNextScene()) return false;
            nextVisit = f + framesOf(stay(visits_));
        }
        player_.beforeFrame(h_.scene());
        h_.step(1);
        // Worked out from the frame number, so rounding does not build up, and set before the
        // check so that a failure names the end of the frame that caused it.
        report_.playedSeconds = static_cast<double>(f + 1) * frame;
        if (!afterStep()) return false;
        if ((f + 1) % framesOf(1.0) == 0) sample();
        if (report_.playedSeconds >= nextProgress) {
            std::printf("soak: %.0f s of play, %zu scenes so far, %ld loads, wall %.0f s\n", report_.playedSeconds,
                        report_.scenes.size(), report_.sceneLoads, wall());
            std::fflush(stdout);
            nextProgress += kProgressEvery;
        }
    }
    endPlay();
    return true;
}

// Every scene in turn, with no input, so the heap's peak depends on the
// scenes alone and a later reload can only add what an earlier one left.
bool Soak::reload() {
    // The play's figures must be stored before playing_ turns false and peak_ is zeroed.
    endPlay();
    playing_ = false;
    player_.letGo();
    peak_ = 0;
    report_.baselineReloads = soakBaselineReloads(options_.reloads, static_cast<int>(scenes_.size()));
    for (int i = 0; i < options_.reloads; ++i) {
        if (!load(scenes_[static_cast<std::size_t>(i) % scenes_.size()])) return false;
        sample();
        for (int k = 0; k < kReloadFrames; ++k) {
            h_.step(1);
            if (!afterStep()) return false;
            sample();
        }
        report_.reloads = i + 1;
        if (report_.reloads == report_.baselineReloads) report_.baselinePeak = peak_;
    }
    report_.reloadPeak = peak_;
    // A baseline of 200 MiB allows a peak of about 220 MiB.
    if (static_cast<double>(report_.reloadPeak) > static_cast<double>(report_.baselinePeak) * (1 + kHeapSlack)) {
        char what[160];
        std::snprintf(what, sizeof what, "the heap grows with reloads: peak %.1f MiB over %d, %.1f MiB over %d",
                      mib(report_.baselinePeak), report_.baselineReloads, mib(report_.reloadPeak), report_.reloads);
        return fail(what);
    }
    return true;
}

}  // namespace

// Covers at least one full round of the scenes where the count allows, so the largest scene is in
// the baseline. With 12 scenes, 500 reloads give max(50, 12) = 50, 50 give max(5, 12) = 12, and 5
// give 5, where the baseline is the whole run and growth can't show.
int soakBaselineReloads(int reloads, int sceneCount) {
    return std::min(reloads, std::max(reloads / 10, sceneCount));
}

SoakReport runSoak(const SoakOptions& options) {
    SoakReport report;
    const auto started = std::chrono::steady_clock::now();
    Random::seed(options.seed);
    registerGameTypes();
    Harness h(options.content);
    Input::setScreenSize(options.screen);
    if (!h.ok()) {
        report.failure = h.error();
        return report;
    }
    const std::vector<std::string>& build = h.content().buildScenes();
    std::vector<std::string> scenes = options.scenes.empty() ? build : options.scenes;
    for (const std::string& name : scenes)
        if (std::find(build.begin(), build.end(), name) == build.end()) {
            report.failure = "the scene \"" + name + "\" is not in the build list";
            return report;
        }
    // Reached when both lists are empty. play() takes the first scene and reload() divides by the
    // count, so an empty list must stop here.
    if (scenes.empty()) {
        report.failure = "the build list has no scenes";
        return report;
    }
    {
        Soak soak(h, options, scenes, report);
        if (soak.play()) soak.reload();
    }
    report.sceneCount = static_cast<int>(build.size());
    report.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    return report;
}

std::string soakScenes(const SoakReport& r) {
    std::string text;
    for (const auto& [name, s] : r.scenes) {
        char line[128];
        std::snprintf(line, sizeof line, "soak: %-20s %7.1f s of play, %5ld loads\n", name.c_str(), s.seconds, s.loads);
        text += line;
    }
    return text;
}

std::string soakSummary(const SoakReport& r) {
    char play[256], reloads[256];
    std::snprintf(play, sizeof play,
                  "%.0f s of play (%d of %d scenes, %ld loads of which %ld forced, %ld gestures, peak heap %.1f MiB)",
                  r.playedSeconds, r.scenesVisited, r.sceneCount, r.sceneLoads, r.forcedLoads, r.gestures,
                  mib(r.playPeak));
    if (r.reloads == 0) {
        std::snprintf(reloads, sizeof reloads, "no reloads");
    } else {
        // 200 MiB to 210 MiB shows as +5.0 %. With no baseline peak recorded, growth is given as 0
        // rather than dividing by zero.
        const double growth =
            r.baselinePeak ? 100.0 * (static_cast<double>(r.reloadPeak) / static_cast<double>(r.baselinePeak) - 1) : 0;
        std::snprintf(reloads, sizeof reloads,
                      "%d reloads (peak heap %.1f MiB over %d, %.1f MiB over all: %+.1f %%, at most +%.0f %%; %s)",
                      r.reloads, mib(r.baselinePeak), r.baselineReloads, mib(r.reloadPeak), growth, kHeapSlack * 100,
                      heapInUseSource());
    }
    char wall[32];
    std::snprintf(wall, sizeof wall, "wall %.1f s", r.wallSeconds);
    const std::string line =
        std::string("soak: ") + (r.ok() ? "passed: " : "FAILED: ") + play + ", " + reloads + ", " + wall;
    return r.ok() ? line : line + "\nsoak: " + r.failure;
}

}  // namespace mh
