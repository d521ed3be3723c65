/*
 * Plays the chosen level sets with three kinds of player, prints a table for each set and tests
 * the results against the rules. playLevels turns a set into one LevelRow a level, and printTable
 * and Checker only read those rows, so checking plays nothing again. Checker needs level() for
 * each row and game() once for the whole set. The rules are tested on each call of the command,
 * but only --check prints the broken ones and lets them decide the exit status.
 */
#include "app/levels_command.h"

#include "app/options.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "app/screen_option.h"
#include "bots/level_loop.h"
#include "engine/input/input.h"
#include "engine/runtime/harness.h"
#include "games/registry.h"

namespace {

using mh::LevelCurve;
using mh::LevelPlayer;
using mh::LevelRun;
using mh::LevelsEntry;

// The rules' margins; docs/levels.md names each and says why.
constexpr double kFirstLevelShare = 0.5;  // naive runs that win level 1, at least
// After a level of 10 s the next may take as little as 6.5 s.
constexpr double kCostMargin = 0.35;      // a level's expert time or actions may fall this share below the last
// Added to the share, not multiplied: after 0.25 the limit is 0.60, so 0.50 passes and 0.75 does
// not.
constexpr double kShareMargin = 0.35;     // a level's naive win share may rise this much above the last
// Around a median of 10 s, times from 4 s to 16 s pass.
constexpr double kFlatMargin = 0.6;       // alike levels: expert time within this share of the median
// With 16 seeds each naive run moves the win share by 0.0625.
constexpr int kDefaultSeeds = 16;

// One level's runs by all three players. The naive run of seed s sits at index s - 1, and the list
// is empty under --seeds 0, which the members and the rules have to allow for.
struct LevelRow {
    int level = 0;
    LevelRun expert, idle;
    std::vector<LevelRun> naive;
    int naiveWon() const {
        return static_cast<int>(std::count_if(naive.begin(), naive.end(), [](const LevelRun& r) { return r.won; }));
    }
    // An undecided run is neither won nor lost, so this and naiveWon can add up to less than the
    // number of seeds.
    int naiveLost() const {
        return static_cast<int>(
            std::count_if(naive.begin(), naive.end(), [](const LevelRun& r) { return r.decided && !r.won; }));
    }
    // Gives 0 without naive runs, to avoid dividing by zero; callers must not read that as all
    // runs failing. 4 wins of 16 give 0.25.
    double share() const { return naive.empty() ? 0 : static_cast<double>(naiveWon()) / naive.size(); }
    double longest() const {
        double t = std::max(expert.seconds, idle.seconds);
        for (const LevelRun& r : naive) t = std::max(t, r.seconds);
        return t;
    }
};

// A run's end in a word: "won 3.2 s", "lost 8.0 s", "open".
std::string result(const LevelRun& r) {
    char text[64];
    // Tested first, because a run that hit a problem has no outcome worth a time; a win still
    // shows as a win.
    if (!r.problem.empty() && !r.won) return "not won";
    if (!r.decided) return r.deadEnd.empty() ? "open" : "dead end";
    std::snprintf(text, sizeof text, "%s %.1f s", r.won ? "won" : "lost", r.seconds);
    return text;
}

// Collects one level set's broken rules. It keeps only a reference to the entry, which must
// outlive it, and its failures and seen dead ends add up over calls, so each set needs a fresh
// one.
class Checker {
public:
    explicit Checker(const LevelsEntry& e) : entry_(e) {}

    // The rule's name goes in brackets: entry "shooter" with unit "level" gives "FAIL shooter
    // level 3 [idle loses]: ...".
    void fail(const char* rule, int level, const std::string& what) {
        failures_.push_back("FAIL " + entry_.name + " " + entry_.unit + " " + std::to_string(level) + " [" + rule +
                            "]: " + what);
    }

    // A run that saw a state no input decides is a dead end, and so is one
    // still undecided at the bound where the level runs by itself.
    // A dead end the level holds for every run is named once, by the first.
    void deadEnd(const char* who, int level, const LevelRun& r) {
        if (!r.deadEnd.empty()) {
            // The insert succeeds only for a new pair. The level is part of it, so the same dead
            // end on another level is reported again.
            if (seen_.insert({level, r.deadEnd}).second)
                fail("no dead end", level, std::string(who) + " run: " + r.deadEnd);
        } else if (!r.decided && entry_.idleLoses && r.problem.empty())
            fail("no dead end", level,
                 std::string(who) + " run undecided after " + std::to_string(static_cast<int>(entry_.bound)) + " s");
    }

    void level(const LevelRow& row) {
        // Used for the idle and naive runs only; the expert's problem goes into the "expert wins"
        // line instead.
        const auto problem = [&](const char* who, const LevelRun& r) {
            if (!r.problem.empty()) fail("playable", row.level, std::string(who) + ": " + r.problem);
        };
        problem("idle", row.idle);
        for (const LevelRun& r : row.naive) problem("naive", r);
        // An undecided run is not a win either, so it breaks this rule as much as a lost one.
        if (!row.expert.won)
            fail("expert wins", row.level,
                 "the bot did not win (" + result(row.expert) +
                     (row.expert.problem.empty() ? "" : ": " + row.expert.problem) + ")");
        if (row.idle.won)
            fail("idle never wins", row.level, "doing nothing won (" + result(row.idle) + ")");
        else if (entry_.idleLoses && !row.idle.decided && row.idle.problem.empty())
            fail("idle loses", row.level, "doing nothing was not lost within the bound");
        // The expert goes first, then idle, then the naive seeds, so a dead end they share is
        // named after the first of them to meet it.
        deadEnd("expert", row.level, row.expert);
        // An idle run left undecided where idleLoses is set breaks two rules, "idle loses" above
        // and "no dead end" here.
        deadEnd("idle", row.level, row.idle);
        // Seeds count from 1, as playLevels hands them out, so the number in the message is the
        // seed to play again.
        for (std::size_t i = 0; i < row.naive.size(); ++i)
            deadEnd(("naive seed " + std::to_string(i + 1)).c_str(), row.level, row.naive[i]);
    }

    // The rules that need the whole set. Rows must be in level order, since the first is taken as
    // the opening level and curve compares neighbours.
    void game(const std::vector<LevelRow>& rows) {
        if (rows.empty()) return;
        if (entry_.canLose) {
            int lost = 0;
            for (const LevelRow& r : rows) lost += r.naiveLost();
            // One lost run on any level is enough. Without naive runs nothing could have been
            // lost, so the rule is passed over.
            if (lost == 0 && !rows.front().naive.empty())
                fail("naive loses sometimes", rows.front().level, "no naive run lost on any level");
        }
        const LevelRow& firstRow = rows.front();
        // Without naive runs share() is 0 and would break the rule for no reason, hence the empty
        // test. Of 16 runs, 8 wins pass and 7 do not.
        if (!firstRow.naive.empty() && firstRow.share() < kFirstLevelShare)
            fail("first level fair", firstRow.level,
                 "naive runs won " + std::to_string(firstRow.naiveWon()) + " of " +
                     std::to_string(firstRow.naive.size()) + ", under half");
        curve(rows);
    }

    const std::vector<std::string>& failures() const { return failures_; }

private:
    void curve(const std::vector<LevelRow>& rows) {
        // Flat sets are held against their median instead of the level before, so order plays no
        // part and every expert time counts, won or not.
        if (entry_.curve == LevelCurve::Flat) {
            std::vector<double> times;
            for (const LevelRow& r : rows) times.push_back(r.expert.seconds);
            // Only the middle element has to be in its sorted place. For an even count that is the
            // upper of the two middle ones: 4, 6, 8, 10 gives 8. It reorders the copied times,
            // never the rows.
            std::nth_element(times.begin(), times.begin() + times.size() / 2, times.end());
            const double median = times[times.size() / 2];
            for (const LevelRow& r : rows)
                if (std::abs(r.expert.seconds - median) > kFlatMargin * median)
                    fail("flat curve", r.level,
                         "expert time " + number(r.expert.seconds) + " s, median " + number(median) + " s");
            return;
        }
        // Each level is compared only with the one just before it, so a slow slide passes: 10 s, 7
        // s, 5 s stays within the margin at each step although the last is half the first.
        for (std::size_t i = 1; i < rows.size(); ++i) {
            const LevelRow &before = rows[i - 1], &now = rows[i];
            // The cost of a level the expert did not win means nothing, and "expert wins" has
            // already reported it. Both comparisons that touch such a level drop out.
            if (!before.expert.won || !now.expert.won) continue;
            switch (entry_.curve) {
                case LevelCurve::ExpertTime:
                    if (now.expert.seconds < before.expert.seconds * (1 - kCostMargin))
                        fail("rising cost", now.level,
                             "expert time " + number(now.expert.seconds) + " s after " + number(before.expert.seconds) +
                                 " s");
                    break;
                case LevelCurve::ExpertActions:
                    // After 10 actions the limit is 6.5, so 7 pass and 6 do not.
                    if (now.expert.actions < before.expert.actions * (1 - kCostMargin))
                        fail("rising cost", now.level,
                             "expert actions " + std::to_string(now.expert.actions) + " after " +
                                 std::to_string(before.expert.actions));
                    break;
                case LevelCurve::NaiveShare:
                    // The test runs the other way from the two above: a higher naive share means
                    // an easier level, so a rise is what breaks it.
                    if (now.share() > before.share() + kShareMargin)
                        fail("rising cost", now.level,
                             "naive win share " + number(now.share()) + " after " + number(before.share()));
                    break;
                // Not reached, since Flat returned above; it keeps the switch complete over the
                // enum.
                case LevelCurve::Flat:
                    break;
            }
        }
    }

    static std::string number(double v) {
        char text[32];
        std::snprintf(text, sizeof text, "%.2f", v);
        return text;
    }

    const LevelsEntry& entry_;
    std::vector<std::string> failures_;
    // Level and dead-end text already reported.
    std::set<std::pair<int, std::string>> seen_;
};

const char* curveName(LevelCurve c) {
    switch (c) {
        case LevelCurve::ExpertTime:
            return "expert time rises";
        case LevelCurve::ExpertActions:
            return "expert actions rise";
        case LevelCurve::NaiveShare:
            return "naive win share falls";
        case LevelCurve::Flat:
            return "flat (levels alike by design)";
    }
    return "";
}

// One harness plays the whole set in a fixed order: for each level expert, idle, then the naive
// seeds. As the game clock and what a game keeps carry over between loads, a changed order or seed
// count can change later runs.
std::vector<LevelRow> playLevels(mh::Harness& h, const LevelsEntry& e, int seeds) {
    std::vector<LevelRow> rows;
    for (int n = e.first; n <= e.last; ++n) {
        LevelRow row;
        row.level = n;
        row.expert = e.play(h, LevelPlayer::Expert, n, 1);
        row.idle = e.play(h, LevelPlayer::Idle, n, 1);
        for (int s = 1; s <= seeds; ++s)
            row.naive.push_back(e.play(h, LevelPlayer::Naive, n, static_cast<std::uint64_t>(s)));
        rows.push_back(std::move(row));
    }
    return rows;
}

// Writes a Markdown table. seeds must be the count given to playLevels, as it is the denominator
// of the won and lost columns.
void printTable(const LevelsEntry& e, const std::vector<LevelRow>& rows, int seeds) {
    const int count = e.last - e.first + 1;
    std::printf("\n### %s\n\n%d %s%s, %d naive seed%s each, bound %.0f s, %s; cost curve: %s\n\n", e.name.c_str(),
                count, e.unit.c_str(), count == 1 ? "" : "s", seeds, seeds == 1 ? "" : "s", e.bound,
                e.idleLoses ? "lost by doing nothing"
                : e.canLose ? "can be lost"
                            : "cannot be lost",
                curveName(e.curve));
    std::printf("| %s | expert actions | expert | naive won | naive lost | idle | longest run |\n", e.unit.c_str());
    std::printf("|---:|---:|---:|---:|---:|---|---:|\n");
    for (const LevelRow& r : rows)
        std::printf("| %d | %d | %s | %d/%d | %d/%d | %s | %.1f s |\n", r.level, r.expert.actions,
                    result(r.expert).c_str(), r.naiveWon(), seeds, r.naiveLost(), seeds, result(r.idle).c_str(),
                    r.longest());
    // Shows a finished table at once, even through a pipe, while the next set is still being
    // played.
    std::fflush(stdout);
}

int bad(const std::string& why) {
    std::fprintf(stderr, "minihaul: levels: %s\n", why.c_str());
    return 2;
}

}  // namespace

int commandLevels(int argc, char** argv) {
    if (int rc = mh::checkOptions(
            {.command = "levels", .flags = {"--check"}, .values = {"--seeds", "--content", "--screen"}, .words = {"..."}},
            argc, argv); rc >= 0)
        return rc;
    bool check = false;
    int seeds = kDefaultSeeds;
    mh::Vec2 screen = mh::Input::defaultScreenSize();
    std::vector<std::string> names;
    for (int i = 2; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--check") {
            check = true;
        } else if (a == "--seeds" && i + 1 < argc) {
            char* end = nullptr;
            const long n = std::strtol(argv[++i], &end, 10);
            // A number too large for long comes back from strtol as its largest value and fails
            // the upper limit as well. 0 is allowed and turns off the rules about naive runs.
            if (*end != '\0' || n < 0 || n > 1000) return bad("--seeds wants a count from 0 to 1000");
            seeds = static_cast<int>(n);
        } else if (a == "--content" && i + 1 < argc) {
            mh::setBotContent(argv[++i]);
        } else if (a == "--screen" && i + 1 < argc) {
            int w = 0, ht = 0;
            if (!parseScreenSize(argv[++i], w, ht)) return bad(std::string("bad --screen ") + argv[i]);
            screen = {static_cast<float>(w), static_cast<float>(ht)};
        } else if (!a.empty() && a[0] == '-') {
            return bad("unknown option " + a);
        } else {
            names.push_back(a);
        }
    }
    // These point into the registry's own entries. The walk follows the registry, so the order of
    // names on the command line does not matter and a name given twice is played once.
    std::vector<const LevelsEntry*> entries;
    for (const mh::GameModule& g : mh::GameRegistry::get().games())
        for (const LevelsEntry& e : g.levels)
            if (names.empty() || std::find(names.begin(), names.end(), e.name) != names.end()) entries.push_back(&e);
    // Checks each name before any level is played, so a mistyped one costs no waiting.
    for (const std::string& n : names)
        if (std::none_of(entries.begin(), entries.end(), [&](const LevelsEntry* e) { return e->name == n; }))
            return bad("no game with levels named " + n);
    std::vector<std::string> failures;
    for (const LevelsEntry* e : entries) {
        // A fresh game for each level set: the clock (which the pendulums
        // swing by) and what a game keeps across loads start where they
        // would for a player, so a set plays the same alone or after others.
        const std::unique_ptr<mh::Harness> h = mh::botHarness(screen);
        // Ends the whole command, with no summary for the sets already played.
        if (!h) return 1;
        const std::vector<LevelRow> rows = playLevels(*h, *e, seeds);
        printTable(*e, rows, seeds);
        Checker checker(*e);
        for (const LevelRow& r : rows) checker.level(r);
        checker.game(rows);
        failures.insert(failures.end(), checker.failures().begin(), checker.failures().end());
        if (check) {
            std::printf("\n%s: %s\n", e->name.c_str(),
                        checker.failures().empty() ? "every rule holds" : "rules broken:");
            for (const std::string& f : checker.failures()) std::printf("- %s\n", f.c_str());
        }
    }
    // Without --check the command only reports: broken rules leave the status at 0.
    if (!check) return 0;
    std::printf("\nlevels: %zu rule%s broken over %zu level sets\n", failures.size(), failures.size() == 1 ? "" : "s",
                entries.size());
    return failures.empty() ? 0 : 1;
}
