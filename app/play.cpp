#include "app/play.h"

#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "app/finish_run.h"
#include "app/options.h"
#include "app/screen_option.h"
#include "engine/audio/audio.h"
#include "engine/core/files.h"
#include "engine/math/utf8.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/platform/frame_pacer.h"
#include "engine/platform/openal_backend.h"
#include "engine/platform/window.h"
#include "engine/render/renderer.h"
#include "engine/runtime/harness.h"
#include "engine/runtime/run_settings.h"
#include "games/register.h"

namespace {

struct PlayArgs {
    std::string scene, sceneFile, script, screenshot, prefsPath, content;
    std::vector<std::pair<std::string, int>> sets;
    int width = 450, height = 800;
    double seconds = -1;
    unsigned long long seed = 0;
    bool vsync = true, stats = false, verbose = false;
};

int fail(const std::string& message) {
    std::fprintf(stderr, "minihaul play: %s\n", message.c_str());
    return 2;
}

constexpr int kHelped = -2;  // parseArgs printed the usage: exit 0 at once

int parseArgs(int argc, char** argv, PlayArgs& a) {
    const mh::OptionTable table{.command = "play",
                                .flags = {"--no-vsync", "--stats", "--verbose"},
                                .values = {"--scene", "--scene-file", "--script", "--screenshot", "--prefs", "--content",
                                           "--set", "--window", "--seconds", "--seed"},
                                .repeatable = {"--set"},
                                .exclusive = {{"--scene", "--scene-file"}}};
    if (int rc = mh::checkOptions(table, argc, argv); rc >= 0) return rc == 0 ? kHelped : rc;
    for (int i = 2; i < argc; ++i) {
        std::string opt = argv[i];
        if (opt == "--no-vsync") {
            a.vsync = false;
            continue;
        }
        if (opt == "--stats") {
            a.stats = true;
            continue;
        }
        if (opt == "--verbose") {
            a.verbose = true;
            continue;
        }
        if (i + 1 >= argc) return fail(opt + (opt.rfind("--", 0) == 0 ? " needs a value" : ": unknown option"));
        std::string v = argv[++i];
        if (opt == "--scene") {
            a.scene = v;
        } else if (opt == "--scene-file") {
            std::error_code ec;
            a.sceneFile = std::filesystem::absolute(v, ec).string();
        } else if (opt == "--script") {
            a.script = v;
        } else if (opt == "--screenshot") {
            a.screenshot = v;
        } else if (opt == "--prefs") {
            a.prefsPath = v;  // never empty (checkOptions)
        } else if (opt == "--content") {
            a.content = v;
        } else if (opt == "--set") {
            auto eq = v.find('=');
            long long n = 0;
            if (eq == std::string::npos || eq == 0 || !mh::parseWhole(v.c_str() + eq + 1, INT32_MIN, INT32_MAX, n))
                return fail("--set wants KEY=INT with a 32-bit integer, got \"" + v + "\"");
            if (!mh::isUtf8(v)) return fail("--set: the key is not UTF-8 text");
            a.sets.emplace_back(v.substr(0, eq), static_cast<int>(n));
        } else if (opt == "--window") {
            if (!parseScreenSize(v, a.width, a.height))
                return fail("--window wants WIDTHxHEIGHT (64 to 8192 each), got " + v);
        } else if (opt == "--seconds") {
            if (!mh::parseAtMost(v.c_str(), 1e6, a.seconds)) return fail("--seconds wants a number of 0 to 1000000");
        } else if (opt == "--seed") {
            long long n = 0;
            if (!mh::parseWhole(v.c_str(), 0, INT64_MAX, n)) return fail("--seed wants a whole number of 0 to 2^63-1");
            a.seed = static_cast<unsigned long long>(n);
        } else {
            return fail("unknown option " + opt);
        }
    }
    if (!a.scene.empty() && !a.sceneFile.empty()) return fail("give --scene or --scene-file, not both");
    if (!a.screenshot.empty() && a.seconds < 0) return fail("--screenshot wants --seconds T (the game time to show)");
    return 0;
}

double secondsSince(std::chrono::steady_clock::time_point t0) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// Milliseconds since the kernel started this process (10 ms steps), so the
// time to the first frame includes loading the program and its libraries.
double msSinceProcessStart() {
    std::ifstream stat("/proc/self/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), {});
    auto close = text.rfind(')');
    if (close == std::string::npos) return -1;
    std::istringstream rest(text.substr(close + 2));
    std::string field;
    unsigned long long start = 0;
    for (int i = 3; i <= 22 && rest >> field; ++i)
        if (i == 22) start = std::strtoull(field.c_str(), nullptr, 10);
    timespec now{};
    clock_gettime(CLOCK_BOOTTIME, &now);
    double ticks = static_cast<double>(sysconf(_SC_CLK_TCK));
    return (static_cast<double>(now.tv_sec) + now.tv_nsec * 1e-9 - static_cast<double>(start) / ticks) * 1000;
}

// Every thread's, the software rasteriser's included.
double processCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + t.tv_nsec * 1e-9;
}

// The game's own thread: engine frame, draw submission, swap.
double threadCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + t.tv_nsec * 1e-9;
}

bool writeLayout(const std::string& path, const mh::Renderer& renderer, const std::string& scene, int w, int h,
                 std::string& error) {
    nlohmann::json j;
    j["scene"] = scene;
    j["width"] = w;
    j["height"] = h;
    j["widgets"] = nlohmann::json::array();
    for (const auto& wd : renderer.widgets())
        j["widgets"].push_back({{"path", wd.path},
                                {"kind", wd.kind},
                                {"rect", {wd.rect.x, wd.rect.y, wd.rect.width, wd.rect.height}},
                                {"text", wd.text}});
    return mh::writeWholeFile(path, j.dump(1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n", error);
}

// Start-up phases, for --stats and --verbose: where the time to the first
// frame goes. Marked from the main thread and the workers, so it locks.
struct Phases {
    std::chrono::steady_clock::time_point started;
    double mainAtMs = msSinceProcessStart();  // when main began, after the loader (10 ms steps)
    std::mutex lock;
    std::vector<std::pair<double, std::string>> marks;  // ms since the process started

    void mark(const std::string& what) {
        const double ms = mainAtMs + secondsSince(started) * 1000;
        std::lock_guard<std::mutex> hold(lock);
        marks.emplace_back(ms, what);
    }
    // "main 20 ms, SDL video 31 ms, …" in the order they happened.
    std::string text() {
        std::lock_guard<std::mutex> hold(lock);
        std::vector<std::pair<double, std::string>> sorted = marks;
        std::stable_sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        std::string out;
        char buf[96];
        for (const auto& [ms, what] : sorted) {
            std::snprintf(buf, sizeof buf, "%s%s %.1f", out.empty() ? "" : ", ", what.c_str(), ms);
            out += buf;
        }
        return out;
    }
};

// Without a display only a screenshot can go on (drawn offscreen); 0 when it may.
int checkDisplay(bool shot) {
    std::string why;
    if (mh::displayAvailable(why)) return 0;
    if (!shot) {
        std::fprintf(stderr,
                     "minihaul play: %s, so there is no window to play in.\n"
                     "  On a machine without a screen, run the game headless:\n"
                     "    minihaul run --scene Hub --seconds 2 --dump -\n"
                     "  or give it a virtual display:\n"
                     "    xvfb-run -s '-screen 0 1280x1024x24' minihaul play\n"
                     "  A screenshot needs no display: minihaul play --seconds 1 --screenshot hub.png\n",
                     why.c_str());
        return 1;
    }
    // A screenshot can be drawn with no display at all.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    return 0;
}

// Prefs, --set values and the script; 0 when all are in place.
int prepareHarness(mh::Harness& h, const PlayArgs& a, bool shot) {
    if (!h.ok()) return fail(h.error());
    {
        std::string error;
        // The engine's own rules (absolute XDG_DATA_HOME, else HOME), never a shared folder.
        std::string prefs = a.prefsPath.empty() && !shot ? mh::defaultPreferencesPath(&error) : a.prefsPath;
        if (prefs.empty() && !shot) return fail(error);
        if (!error.empty()) std::fprintf(stderr, "minihaul: %s\n", error.c_str());
        // A screenshot shows a fresh game unless told otherwise, so CI pictures do not drift.
        if (!prefs.empty() && !h.openPrefsFile(prefs, error)) return fail(error);
    }
    for (const auto& [k, v] : a.sets) h.prefs().setInt(k, v);
    if (!a.script.empty()) {
        std::string text, error;
        if (!mh::readRegularFile(a.script, text, error)) return fail("the script: " + error);
        if (!h.setTimeline(text, a.script, error)) return fail(error);
    }
    return 0;
}

// Sound: OpenAL for play; a screenshot stays silent and replayable. Opening
// the device can take a while, so it runs on its own thread and the sound
// starts at the first frame after it is ready (the list of sounds played is
// the same either way). The M key and the hub's button mute it through the
// audio system.
struct PendingSound {
    std::future<std::unique_ptr<mh::OpenAlBackend>> device;
    std::string error;  // written by the opening thread, read after get()

    void open(Phases& phases) {
        // OpenAL's own complaints about a missing card would repeat what the log says once.
        setenv("ALSOFT_LOGLEVEL", "0", 0);
        device = std::async(std::launch::async, [this, &phases] {
            auto backend = mh::OpenAlBackend::open(error);
            phases.mark("sound device");
            return backend;
        });
    }
    // Hands the device to the audio system once it is open; never waits.
    void installWhenReady(mh::Harness& h) {
        if (!device.valid() || device.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return;
        auto backend = device.get();
        if (!backend) {
            mh::Log::error("audio: " + error + "; the game runs silently");
            return;
        }
        if (auto* audio = h.engine().system<mh::AudioSystem>()) audio->setBackend(std::move(backend));
    }
};

// --scene-file, --scene or the first scene of the build list; 0 when loaded.
int loadFirstScene(mh::Harness& h, const PlayArgs& a) {
    std::string scene = a.scene;
    if (!a.sceneFile.empty()) {
        if (!h.loadSceneFile(a.sceneFile)) return fail("the scene file " + a.sceneFile + " could not be loaded");
        return 0;
    }
    if (scene.empty()) {
        const auto& scenes = h.content().buildScenes();
        if (scenes.empty()) return fail("the build list has no scenes");
        scene = scenes.front();
    }
    if (!h.loadScene(scene)) return fail("the scene \"" + scene + "\" could not be loaded (see the errors above)");
    return 0;
}

// The same frames as `minihaul run` (fixed 1/60 s steps up to T), drawn once offscreen.
int takeScreenshot(mh::Harness& h, mh::Renderer& renderer, const PlayArgs& a, Phases& phases) {
    std::string error;
    mh::Input::setScreenSize({static_cast<float>(a.width), static_cast<float>(a.height)});
    if (!renderer.useOffscreenTarget(a.width, a.height, error)) return fail(error);
    long frames = std::lround(a.seconds / h.frameTime());
    for (long f = 0; f < frames && !h.engine().quitRequested(); ++f) {
        h.step(1);
        renderer.observe(h.scene());
    }
    renderer.draw(h.scene(), a.width, a.height);
    mh::RgbaImage img = renderer.readPixels(a.width, a.height);
    if (!mh::writePng(a.screenshot, img, error)) return fail(error);
    // Beside the picture, never over a file of the same stem (a scene file, say).
    std::string layout = std::filesystem::path(a.screenshot).replace_extension(".layout.json").string();
    if (!writeLayout(layout, renderer, h.scene().name(), a.width, a.height, error)) return fail(error);
    if (a.stats)
        std::printf("screenshot %s at %.2f s of %s (%d draw calls), %.1f ms\n", a.screenshot.c_str(), mh::Time::time(),
                    h.scene().name().c_str(), renderer.stats().drawCalls, secondsSince(phases.started) * 1000);
    return 0;
}

// Per-frame figures of the latest frames only, so a long session does not
// grow them for ever; the medians --stats prints do not care about order.
struct RecentSamples {
    static constexpr std::size_t kMax = 18000;  // five minutes at 60 frames a second
    std::vector<double> values;
    std::size_t added = 0;
    void add(double v) {
        if (values.size() < kMax)
            values.push_back(v);
        else
            values[added % kMax] = v;
        ++added;
    }
    bool empty() const { return values.empty(); }
};

// What --stats reports of a session in the window.
struct FrameStats {
    long rendered = 0;
    double firstFrameMs = 0, firstFrameSinceStart = 0;
    double cpuStart = 0, wallStart = 0, threadStart = 0;
    std::string startup;  // the phases up to the first swap
    RecentSamples cpuPerFrame, gamePerFrame, gpuPerFrame;

    // gameMs: the engine's own frame (game code, physics, UI); gpuMs: the
    // renderer's measure of the GPU, 0 when the driver gives none.
    void frameDone(double cpu0, double cpu1, double gameMs, double gpuMs, Phases& phases, bool verbose) {
        if (++rendered > 1) {
            cpuPerFrame.add((cpu1 - cpu0) * 1000);
            gamePerFrame.add(gameMs);
            if (gpuMs > 0) gpuPerFrame.add(gpuMs);
            return;
        }
        firstFrameMs = secondsSince(phases.started) * 1000;
        firstFrameSinceStart = msSinceProcessStart();
        phases.mark("first swap");
        startup = phases.text();
        if (verbose)
            std::fprintf(stderr, "minihaul play: start-up (ms after the process started): %s\n", startup.c_str());
        cpuStart = cpu1;
        threadStart = threadCpuSeconds();
        wallStart = secondsSince(phases.started);
    }

    void print(mh::Harness& h, const mh::Renderer& renderer, Phases& phases) const {
        if (rendered <= 1) return;
        std::vector<double> sorted = cpuPerFrame.values;
        std::sort(sorted.begin(), sorted.end());
        double wall = secondsSince(phases.started) - wallStart;
        std::printf("first frame: %.1f ms after the process started (%.1f ms after play began)\n", firstFrameSinceStart,
                    firstFrameMs);
        std::printf("start-up, ms after the process started: %s\n", startup.c_str());
        const double frames = static_cast<double>(rendered - 1);
        std::printf(
            "%ld frames of %s: CPU per rendered frame median %.2f ms, mean %.2f ms (game thread %.2f ms); "
            "%.1f frames/s; %d draw calls\n",
            rendered, h.scene().name().c_str(), sorted[sorted.size() / 2],
            (processCpuSeconds() - cpuStart) * 1000 / frames, (threadCpuSeconds() - threadStart) * 1000 / frames,
            frames / wall, renderer.stats().drawCalls);
        std::printf("per frame: game thread median %.2f ms, GPU median %.2f ms%s\n", median(gamePerFrame),
                    median(gpuPerFrame), gpuPerFrame.empty() ? " (the driver reported no GPU time)" : "");
    }

    static double median(const RecentSamples& samples) {
        std::vector<double> v = samples.values;
        if (v.empty()) return 0.0;
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    }
};

// F12: the frame as shown, into the working folder.
void saveSnapshot(mh::Renderer& renderer, mh::Vec2 size, int number) {
    std::string error;
    std::string path = "minihaul-" + std::to_string(number) + ".png";
    if (mh::writePng(path, renderer.readPixels(static_cast<int>(size.x), static_cast<int>(size.y)), error))
        std::fprintf(stderr, "minihaul play: saved %s\n", path.c_str());
    else
        std::fprintf(stderr, "minihaul play: %s\n", error.c_str());
}

// The window's loop: events, one paced frame, draw, swap, until quit or --seconds.
void windowLoop(mh::Harness& h, mh::DesktopWindow& window, mh::Renderer& renderer, const PlayArgs& a, Phases& phases,
                FrameStats& stats, PendingSound& sound) {
    mh::FramePacer pacer;
    bool snap = false;
    int snaps = 0;
    for (;;) {
        mh::WindowEvents ev = window.pollEvents(window.paused() ? 50 : 0);
        if (ev.quit) break;
        snap = snap || ev.screenshotRequested;
        float dt = pacer.next(secondsSince(phases.started), window.paused());
        if (dt <= 0) continue;
        double cpu0 = processCpuSeconds();
        h.setFrameTime(dt);
        const double step0 = secondsSince(phases.started);
        h.step(1);
        const double gameMs = (secondsSince(phases.started) - step0) * 1000;
        if (h.engine().quitRequested()) break;
        renderer.observe(h.scene());
        mh::Vec2 size = window.drawableSize();
        if (stats.rendered == 0) phases.mark("first step");
        renderer.draw(h.scene(), static_cast<int>(size.x), static_cast<int>(size.y));
        if (stats.rendered == 0) phases.mark("first frame drawn");
        if (snap) {
            snap = false;
            saveSnapshot(renderer, size, ++snaps);
        }
        window.swap();
        stats.frameDone(cpu0, processCpuSeconds(), gameMs, renderer.stats().gpuMs, phases, a.verbose);
        sound.installWhenReady(h);
        if (a.seconds >= 0 && mh::Time::time() >= a.seconds) break;
    }
}

// What the worker thread builds while the window comes up: the engine, the
// content's build list, the preferences, the script and the first scene.
struct GameStart {
    std::unique_ptr<mh::Harness> harness;
    int rc = 0;  // non-zero: the exit status (the message is already out)
};

GameStart startGame(const PlayArgs& a, bool shot, Phases& phases) {
    GameStart g;
    mh::registerGameTypes();
    g.harness = std::make_unique<mh::Harness>(a.content);
    // The window's size as asked until the window says what it got (a HiDPI
    // drawable is bigger), so the scene loads at the size it will be shown.
    mh::Input::setScreenSize({static_cast<float>(a.width), static_cast<float>(a.height)});
    phases.mark("engine");
    g.rc = prepareHarness(*g.harness, a, shot);
    if (g.rc) return g;
    phases.mark("prefs");
    g.rc = loadFirstScene(*g.harness, a);
    if (!g.rc) phases.mark("scene");
    return g;
}

}  // namespace

int commandPlay(int argc, char** argv) {
    Phases phases;
    phases.started = std::chrono::steady_clock::now();
    phases.mark("main");
    PlayArgs a;
    if (int rc = parseArgs(argc, argv, a)) return rc == kHelped ? 0 : rc;
    const bool shot = !a.screenshot.empty();
    if (int rc = checkDisplay(shot)) return rc;

    // Process-wide settings first, then the threads: the engine and its first
    // scene, the text atlases and the sound device come up on their own
    // threads while this one opens the window and the GL context (GL stays on
    // this thread). Each is joined where its result is first needed.
    mh::Log::setEcho(a.verbose);
    mh::Random::seed(a.seed);
    mh::RunSettings::get().headless = false;
    GameStart started;  // here, so the engine outlives the renderer and the window, as they expect
    PendingSound sound;
    if (!shot) sound.open(phases);
    std::future<GameStart> game = std::async(std::launch::async, startGame, std::cref(a), shot, std::ref(phases));
    std::future<mh::RendererAssets> atlases = std::async(std::launch::async, [&phases, &a] {
        mh::RendererAssets assets = mh::RendererAssets::load(a.content);
        phases.mark("atlases baked");
        return assets;
    });

    mh::WindowOptions wo;
    wo.width = a.width;
    wo.height = a.height;
    wo.visible = !shot;
    wo.vsync = a.vsync;
    wo.mark = [&phases](const char* step) { phases.mark(step); };
    std::string error;
    auto window = mh::DesktopWindow::open(wo, error);
    if (!window) {
        std::fprintf(stderr, "minihaul play: %s\n  (under Xvfb: xvfb-run -s '-screen 0 1280x1024x24' minihaul play)\n",
                     error.c_str());
        return 1;
    }
    mh::RendererStart rs;
    rs.contentDir = a.content;
    rs.assets = [&atlases] { return atlases.get(); };
    rs.mark = wo.mark;
    auto renderer = mh::Renderer::start(rs, error);
    if (!renderer) return fail("the renderer could not start: " + error);
    if (a.verbose)
        std::fprintf(stderr, "minihaul play: %s on %s\n", renderer->description().c_str(),
                     window->videoDriver().c_str());
    started = game.get();
    if (started.rc) return started.rc;
    mh::Harness& h = *started.harness;
    phases.mark("joined");
    window->syncScreenSize();
    if (shot) {
        if (int rc = takeScreenshot(h, *renderer, a, phases)) return rc;
        return mh::finishRun(h);
    }

    FrameStats stats;
    windowLoop(h, *window, *renderer, a, phases, stats, sound);
    if (a.verbose) {
        std::string loads;
        for (const auto& l : h.engine().loads()) loads += (loads.empty() ? "" : ", ") + l;
        std::fprintf(stderr, "minihaul play: scenes this session: %s\n", loads.c_str());
    }
    if (a.stats) stats.print(h, *renderer, phases);
    return mh::finishRun(h);
}
