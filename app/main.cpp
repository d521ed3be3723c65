// The `minihaul` command: play, run, validate, layout, bot, games, levels, soak, bench.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/files.h"
#include "engine/math/utf8.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/runtime/harness.h"
#include "engine/runtime/run_settings.h"
#include "app/finish_run.h"
#include "app/games_command.h"
#include "app/levels_command.h"
#include "app/layout_command.h"
#include "app/options.h"
#include "app/play_exec.h"
#include "app/screen_option.h"
#include "engine/input/input.h"
#include "bots/bots.h"
#include "bots/level_loop.h"
#include "bots/soak.h"
#include "games/register.h"

namespace {

// The stream tells the two uses apart: stderr is for a wrong call and gives 2, stdout is for help
// that was asked for and gives 0.
int usage(std::FILE* out) {
    mh::printUsage(out);
    return out == stderr ? 2 : 0;
}

bool parseInt(const char* s, long long lo, long long hi, long long& out) { return mh::parseWhole(s, lo, hi, out); }

// Seconds of game time: at most 10,000,000 (as --help says).
bool parseDouble(const char* s, double& out) { return mh::parseAtMost(s, 1e7, out); }

// What `run` was asked to do. -1 in seconds and frames means not given, because 0 is a value a
// user may pass; an empty string means the same for the text options.
struct RunArgs {
    std::string scene, sceneFile, prefsPath, script, dump, content;
    std::vector<std::pair<std::string, int>> sets;
    unsigned long long seed = 0;
    double seconds = -1;
    long long frames = -1;
    bool verbose = false;
    mh::Vec2 screen = mh::Input::defaultScreenSize();
};

// `--screen WxH`: the headless screen the timeline's pixels and the UI refer to.
bool parseScreen(const char* v, mh::Vec2& screen) {
    int w = 0, h = 0;
    if (!parseScreenSize(v, w, h)) return false;
    screen = {static_cast<float>(w), static_cast<float>(h)};
    return true;
}

int fail(const std::string& message) {
    std::fprintf(stderr, "minihaul: %s\n", message.c_str());
    return 2;
}

// Reads the options from index first on into a, and returns 0 to go on or 2 after a message. The
// two ad options bypass a and go straight into the shared RunSettings, so they take effect as soon
// as they are read.
int parseRunArgs(int argc, char** argv, int first, RunArgs& a) {
    for (int i = first; i < argc; ++i) {
        std::string opt = argv[i];
        // Takes the next argument and moves the loop's own i past it, so the value is not read as
        // an option afterwards. Null means the line ended first.
        auto value = [&](const char* what) -> const char* {
            if (i + 1 >= argc) return nullptr;
            (void)what;
            return argv[++i];
        };
        const char* v = nullptr;
        // The options without a value must be handled before value() is called, or they would
        // swallow the argument after them.
        if (opt == "--verbose") {
            a.verbose = true;
            continue;
        }
        if (opt == "--ad-fail") {
            mh::RunSettings::get().adFail = true;
            continue;
        }
        v = value(opt.c_str());
        if (!v) return fail(opt + " needs a value");
        if (opt == "--scene") {
            a.scene = v;
        } else if (opt == "--scene-file") {
            a.sceneFile = v;
        } else if (opt == "--prefs") {
            a.prefsPath = v;  // never empty (checkOptions): that would be a store in memory, nothing saved
        } else if (opt == "--content") {
            a.content = v;
        } else if (opt == "--script") {
            a.script = v;
        } else if (opt == "--dump") {
            a.dump = v;
        } else if (opt == "--screen") {
            if (!parseScreen(v, a.screen)) return fail(std::string("--screen wants WIDTHxHEIGHT (64 to 8192 each), got ") + v);
        } else if (opt == "--set") {
            std::string kv = v;
            auto eq = kv.find('=');
            long long n = 0;
            // The first = splits the text, so a key cannot contain one: coins=5 sets coins to 5.
            // eq == 0 refuses an empty key, and the 32-bit limits keep the later cast to int from
            // changing the number.
            if (eq == std::string::npos || eq == 0 || !parseInt(kv.c_str() + eq + 1, INT32_MIN, INT32_MAX, n))
                return fail("--set wants KEY=INT with a 32-bit integer, got \"" + kv + "\"");
            // The part after = has already been read as a number, so only the key can be at fault
            // here.
            if (!mh::isUtf8(kv)) return fail("--set: the key is not UTF-8 text");
            a.sets.emplace_back(kv.substr(0, eq), static_cast<int>(n));
        } else if (opt == "--seed") {
            long long n = 0;
            // The number is read as signed, so the largest seed is INT64_MAX although the field
            // itself could hold twice that.
            if (!parseInt(v, 0, INT64_MAX, n)) return fail("--seed wants a non-negative integer");
            a.seed = static_cast<unsigned long long>(n);
        } else if (opt == "--seconds") {
            if (!parseDouble(v, a.seconds)) return fail("--seconds wants a non-negative number");
        } else if (opt == "--frames") {
            // The upper limit also fits an int, which is what commandRun casts the count to for
            // step.
            if (!parseInt(v, 0, 100000000, a.frames)) return fail("--frames wants a non-negative integer");
        } else if (opt == "--ad-delay") {
            double d = 0;
            if (!parseDouble(v, d)) return fail("--ad-delay wants a non-negative number of seconds");
            mh::RunSettings::get().adDelay = d;
        } else {
            return fail("unknown option " + opt);
        }
    }
    return 0;
}

// Sets up a harness, plays one scene without a window and turns the outcome into an exit status.
// The order matters: seed, screen, prefs and timeline are all in place before the scene loads, so
// that its first frame already sees them.
int commandRun(int argc, char** argv) {
    const mh::OptionTable table{.command = "run",
                                .flags = {"--verbose", "--ad-fail"},
                                .values = {"--scene", "--scene-file", "--prefs", "--content", "--script", "--dump",
                                           "--screen", "--set", "--seed", "--seconds", "--frames", "--ad-delay"},
                                .repeatable = {"--set"},
                                .exclusive = {{"--scene", "--scene-file"}, {"--seconds", "--frames"}}};
    // A result of 0 or more is a final exit status; only a negative one lets the command go on.
    if (int rc = mh::checkOptions(table, argc, argv); rc >= 0) return rc;
    RunArgs a;
    if (int rc = parseRunArgs(argc, argv, 2, a)) return rc;
    // The two are equally empty when both are missing or both are given, so one comparison refuses
    // either case.
    if (a.scene.empty() == a.sceneFile.empty()) return fail("run wants exactly one of --scene NAME and --scene-file PATH");
    if (a.seconds >= 0 && a.frames >= 0) return fail("give --seconds or --frames, not both");
    mh::Log::setEcho(a.verbose);
    // Comes before the harness and the scene, so that random draws made while they start up also
    // follow from the seed.
    mh::Random::seed(a.seed);
    mh::registerGameTypes();
    mh::Harness h(a.content);
    if (!h.ok()) return fail(h.error());
    mh::Input::setScreenSize(a.screen);
    if (!a.prefsPath.empty()) {
        std::string error;
        if (!h.openPrefsFile(a.prefsPath, error)) return fail(error);
    }
    // Done after the prefs file is opened, so that these values land on top of what it holds.
    for (const auto& [k, v] : a.sets) h.prefs().setInt(k, v);
    if (!a.script.empty()) {
        std::string text, error;
        if (!mh::readRegularFile(a.script, text, error)) return fail("the script: " + error);
        if (!h.setTimeline(text, a.script, error)) return fail(error);
    }
    bool loaded = a.sceneFile.empty() ? h.loadScene(a.scene) : h.loadSceneFile(a.sceneFile);
    if (!loaded) return fail("the scene could not be loaded (see the errors above)");
    // A given --frames is used even when it is 0, which asks for no steps at all. With neither
    // option the scene runs for one second of game time.
    if (a.frames >= 0)
        h.step(static_cast<int>(a.frames));
    else
        h.runFor(a.seconds >= 0 ? a.seconds : 1.0);
    if (!a.dump.empty()) {
        // Text that is not UTF-8 (a key stored by an older build) is written
        // with U+FFFD in its place: the dump never aborts half-way.
        const std::string text = h.dump().dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
        if (std::string error; !mh::writeWholeFile(a.dump, text, error)) return fail("the dump: " + error);
    }
    // A game quits itself only when its scene cannot be played (see the log).
    const int rc = mh::finishRun(h);
    // The call to fail here is only for its message; the status depends on rc, so a 0 or 1 from
    // finishRun becomes 2 and a 3 stays.
    if (h.engine().quitRequested()) {
        fail("the game quit: its scene cannot be played (see the log)");
        return rc == 3 ? rc : 2;  // unsaved progress is still the first thing to tell
    }
    return rc;
}

// Checks the content without playing a scene. Each error is printed on its own line to stderr and
// the count goes to stdout, so a script can keep them apart. A single error makes the status 1.
int commandValidate(int argc, char** argv) {
    if (int rc = mh::checkOptions({.command = "validate", .values = {"--content"}}, argc, argv); rc >= 0) return rc;
    std::string content;
    for (int i = 2; i < argc; ++i) {
        if (std::strcmp(argv[i], "--content") == 0)
            content = argv[++i];
        else
            return fail(std::string("validate: unknown option ") + argv[i]);
    }
    mh::registerGameTypes();
    mh::Harness h(content);
    if (!h.ok()) return fail(h.error());
    auto errors = h.content().validateAll();
    for (const auto& e : errors) std::fprintf(stderr, "%s\n", e.text().c_str());
    std::printf("%zu scenes checked, %zu error%s\n", h.content().buildScenes().size(), errors.size(),
                errors.size() == 1 ? "" : "s");
    return errors.empty() ? 0 : 1;
}

// Times how long each scene takes to load and show its first frame. Without --scene it goes
// through the whole build list.
int commandBench(int argc, char** argv) {
    if (int rc = mh::checkOptions({.command = "bench", .values = {"--scene", "--content"}, .repeatable = {"--scene"}},
                                  argc, argv); rc >= 0) return rc;
    std::string content;
    std::vector<std::string> scenes;
    for (int i = 2; i < argc; ++i) {
        if (std::strcmp(argv[i], "--content") == 0)
            content = argv[++i];
        else if (std::strcmp(argv[i], "--scene") == 0)
            scenes.emplace_back(argv[++i]);
        else
            return fail(std::string("bench: unknown option ") + argv[i]);
    }
    mh::registerGameTypes();
    mh::Harness h(content);
    if (!h.ok()) return fail(h.error());
    if (scenes.empty()) scenes = h.content().buildScenes();
    for (const auto& name : scenes) {
        // The printed time is the mean over these loads, the first and often slowest one included:
        // 50 ms in total prints as 2.500 ms.
        const int reps = 20;
        // A steady clock, so a change of the system time during the loop cannot bend the result.
        auto t0 = std::chrono::steady_clock::now();
        for (int i = 0; i < reps; ++i) {
            // One scene that does not load ends the command; the lines of the scenes before it are
            // already printed.
            if (!h.loadScene(name)) return fail("cannot load " + name);
            h.step(1);
        }
        auto t1 = std::chrono::steady_clock::now();
        double ms = std::chrono::duration<double, std::milli>(t1 - t0).count() / reps;
        std::printf("%-24s load + first frame %8.3f ms  (%zu objects)\n", name.c_str(), ms, h.scene().objectCount());
    }
    return 0;
}

int commandBot(int argc, char** argv) {
    // Handled ahead of checkOptions because the list needs no game name, while the table below
    // asks for one.
    if (argc == 3 && std::strcmp(argv[2], "--list") == 0) {
        std::fputs(mh::botList().c_str(), stdout);
        return 0;
    }
    if (int rc = mh::checkOptions({.command = "bot", .flags = {"--all", "--list"}, .values = {"--level", "--screen", "--content"},
                                   .exclusive = {{"--level", "--all"}},
                                   .words = {"NAME"}},
                                  argc, argv);
        rc >= 0)
        return rc;
    // The name has to come first: argv[2] is passed to runBot as it stands, and the loop below
    // reads options only from index 3.
    if (argc < 3 || argv[2][0] == '-') return fail("bot wants a GAME name, and --level N or --all");
    int level = -1;  // no option: every level, as `bot GAME [--level N | --all]` reads
    mh::Vec2 screen = mh::Input::defaultScreenSize();
    for (int i = 3; i < argc; ++i) {
        long long n = 0;
        if (std::strcmp(argv[i], "--all") == 0) {
            // -1 stands for every level. It is also the starting value, so --all only says aloud
            // what happens without an option.
            level = -1;
        } else if (std::strcmp(argv[i], "--screen") == 0) {
            if (i + 1 >= argc || !parseScreen(argv[i + 1], screen))
                return fail("--screen wants WIDTHxHEIGHT (64 to 8192 each)");
            ++i;
        } else if (std::strcmp(argv[i], "--level") == 0) {
            if (!parseInt(argv[i + 1], 1, 100000, n))
                return fail(std::string("--level wants a level number of 1 to 100000, got ") + argv[i + 1]);
            // The index moves on only after the value has been accepted, so the message above can
            // still quote it from the same place.
            level = static_cast<int>(n), ++i;
        } else if (std::strcmp(argv[i], "--content") == 0) {
            mh::setBotContent(argv[++i]);
        } else {
            return fail(std::string("bot: unknown option ") + argv[i]);
        }
    }
    mh::registerGameTypes();
    return mh::runBot(argv[2], level, screen);
}

// Reads its options straight into the SoakOptions that runSoak takes, so an option left out keeps
// the default set there. The screen is the exception and gets its default here.
int commandSoak(int argc, char** argv) {
    if (int rc = mh::checkOptions({.command = "soak",
                                   .flags = {"--verbose"},
                                   .values = {"--seconds", "--reloads", "--seed", "--scene", "--screen", "--content"},
                                   .repeatable = {"--scene"}},
                                  argc, argv);
        rc >= 0)
        return rc;
    mh::SoakOptions o;
    o.screen = mh::Input::defaultScreenSize();
    bool verbose = false;
    for (int i = 2; i < argc; ++i) {
        const std::string opt = argv[i];
        // The only option without a value, so it is dealt with before the next argument is taken.
        if (opt == "--verbose") {
            verbose = true;
            continue;
        }
        const char* v = i + 1 < argc ? argv[i + 1] : nullptr;
        if (!v) return fail(opt + " needs a value");
        ++i;
        long long n = 0;
        if (opt == "--seconds") {
            if (!parseDouble(v, o.seconds)) return fail("--seconds wants a non-negative number of game seconds");
        } else if (opt == "--reloads") {
            // The limit keeps the count within an int for the cast below.
            if (!parseInt(v, 0, 10000000, n)) return fail("--reloads wants a non-negative integer");
            o.reloads = static_cast<int>(n);
        } else if (opt == "--seed") {
            if (!parseInt(v, 0, INT64_MAX, n)) return fail("--seed wants a non-negative integer");
            o.seed = static_cast<std::uint64_t>(n);
        } else if (opt == "--scene") {
            // Adds to the list, so several --scene options soak several scenes.
            o.scenes.emplace_back(v);
        } else if (opt == "--screen") {
            if (!parseScreen(v, o.screen))
                return fail(std::string("--screen wants WIDTHxHEIGHT (64 to 8192 each), got ") + v);
        } else if (opt == "--content") {
            o.content = v;
        } else {
            return fail("soak: unknown option " + opt);
        }
    }
    const mh::SoakReport r = mh::runSoak(o);
    // The details by scene come before the summary, so the summary is the last line with or
    // without --verbose.
    if (verbose) std::fputs(mh::soakScenes(r).c_str(), stdout);
    std::printf("%s\n", mh::soakSummary(r).c_str());
    return r.ok() ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    // With no command at all, the usage goes to stderr and the status is 2, the same as for an
    // unknown command.
    if (argc < 2) return usage(stderr);
    // Each command gets the whole argument list, itself included at index 1, which is why their
    // loops start at 2 or later.
    std::string cmd = argv[1];
    if (cmd == "run") return commandRun(argc, argv);
    if (cmd == "validate") return commandValidate(argc, argv);
    if (cmd == "bench") return commandBench(argc, argv);
    if (cmd == "layout") return commandLayout(argc, argv);
    if (cmd == "play") return execPlay(argc, argv);
    if (cmd == "bot") return commandBot(argc, argv);
    if (cmd == "games") return commandGames(argc, argv);
    if (cmd == "levels") return commandLevels(argc, argv);
    if (cmd == "soak") return commandSoak(argc, argv);
    // Help that was asked for goes to stdout with status 0, so it can be piped.
    if (cmd == "help" || cmd == "--help" || cmd == "-h") return usage(stdout);
    std::fprintf(stderr, "minihaul: unknown command \"%s\"\n\n", cmd.c_str());
    return usage(stderr);
}
