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
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "app/screen_option.h"
#include "engine/audio/audio.h"
#include "engine/core/files.h"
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

int parseArgs(int argc, char** argv, PlayArgs& a) {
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
            if (v.empty()) return fail("--prefs wants a file name, got an empty one");
            a.prefsPath = v;
        } else if (opt == "--content") {
            a.content = v;
        } else if (opt == "--set") {
            auto eq = v.find('=');
            char* end = nullptr;
            long long n = eq == std::string::npos ? 0 : std::strtoll(v.c_str() + eq + 1, &end, 10);
            if (eq == std::string::npos || eq == 0 || eq + 1 == v.size() || *end != '\0' || n < INT32_MIN ||
                n > INT32_MAX)
                return fail("--set wants KEY=INT with a 32-bit integer, got \"" + v + "\"");
            a.sets.emplace_back(v.substr(0, eq), static_cast<int>(n));
        } else if (opt == "--window") {
            if (!parseScreenSize(v, a.width, a.height))
                return fail("--window wants WIDTHxHEIGHT (64 to 8192 each), got " + v);
        } else if (opt == "--seconds") {
            char* end = nullptr;
            a.seconds = std::strtod(v.c_str(), &end);
            if (*end != '\0' || !(a.seconds >= 0) || a.seconds > 1e6)
                return fail("--seconds wants a non-negative number");
        } else if (opt == "--seed") {
            char* end = nullptr;
            a.seed = std::strtoull(v.c_str(), &end, 10);
            if (*end != '\0' || v.empty() || v[0] == '-') return fail("--seed wants a non-negative integer");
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
    std::ofstream out(path, std::ios::binary);
    if (!out || !(out << j.dump(1) << "\n")) {
        error = "cannot write " + path;
        return false;
    }
    return true;
}

}  // namespace

int mh::finishRun(mh::Harness& h) {
    const std::string unsaved = h.unsavedPrefsReport();
    if (!unsaved.empty()) std::fprintf(stderr, "minihaul: %s\n", unsaved.c_str());
    if (h.timelineFailures() > 0)
        std::fprintf(stderr, "minihaul: %d timeline line%s failed (see above)\n", h.timelineFailures(),
                     h.timelineFailures() == 1 ? "" : "s");
    if (!unsaved.empty()) return 3;
    return h.timelineFailures() > 0 ? 1 : 0;
}

int commandPlay(int argc, char** argv) {
    const auto started = std::chrono::steady_clock::now();
    PlayArgs a;
    if (int rc = parseArgs(argc, argv, a)) return rc;
    const bool shot = !a.screenshot.empty();

    std::string why;
    if (!mh::displayAvailable(why)) {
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
    }

    // Start-up phases, for --verbose: where the time to the first frame goes.
    std::string phases;
    auto mark = [&](const char* what) {
        char buf[64];
        std::snprintf(buf, sizeof buf, "%s%s %.0f ms", phases.empty() ? "" : ", ", what, secondsSince(started) * 1000);
        phases += buf;
    };
    mh::Log::setEcho(a.verbose);
    mh::Random::seed(a.seed);
    mh::RunSettings::get().headless = false;
    mh::registerGameTypes();
    mh::Harness h(a.content);
    if (!h.ok()) return fail(h.error());
    {
        std::string error;
        // The same place the engine's own rules give (absolute XDG_DATA_HOME, else HOME).
        std::string prefs = a.prefsPath.empty() && !shot ? mh::defaultPreferencesPath(&error) : a.prefsPath;
        if (prefs.empty() && !shot) return fail(error);
        // A screenshot shows a fresh game unless told otherwise, so CI pictures do not drift.
        if (!prefs.empty() && !h.openPrefsFile(prefs, error)) return fail(error);
    }
    for (const auto& [k, v] : a.sets) h.prefs().setInt(k, v);
    if (!a.script.empty()) {
        std::string text, error;
        if (!mh::readRegularFile(a.script, text, error)) return fail("the script: " + error);
        if (!h.setTimeline(text, a.script, error)) return fail(error);
    }

    mark("engine");
    mh::WindowOptions wo;
    wo.width = a.width;
    wo.height = a.height;
    wo.visible = !shot;
    wo.vsync = a.vsync;
    std::string error;
    auto window = mh::DesktopWindow::open(wo, error);
    if (!window) {
        std::fprintf(stderr, "minihaul play: %s\n  (under Xvfb: xvfb-run -s '-screen 0 1280x1024x24' minihaul play)\n",
                     error.c_str());
        return 1;
    }
    mark("window");
    auto renderer = mh::Renderer::create(a.content, error);
    mark("renderer");
    if (!renderer) return fail("the renderer could not start: " + error);
    if (a.verbose)
        std::fprintf(stderr, "minihaul play: %s on %s\n", renderer->description().c_str(),
                     window->videoDriver().c_str());

    // Sound: OpenAL for play; a screenshot stays silent and replayable.
    if (!shot) {
        if (auto* audio = h.engine().system<mh::AudioSystem>()) {
            std::string audioError;
            // OpenAL's own complaints about a missing card would repeat what the log says once.
            setenv("ALSOFT_LOGLEVEL", "0", 0);
            auto backend = mh::OpenAlBackend::open(audioError);
            if (backend) {
                audio->setBackend(std::move(backend));
            } else {
                mh::Log::error("audio: " + audioError + "; the game runs silently");
            }
        }
    }

    mark("sound");
    std::string scene = a.scene;
    if (!a.sceneFile.empty()) {
        if (!h.loadSceneFile(a.sceneFile)) return fail("the scene file " + a.sceneFile + " could not be loaded");
    } else if (scene.empty()) {
        const auto& scenes = h.content().buildScenes();
        if (scenes.empty()) return fail("the build list has no scenes");
        scene = scenes.front();
    }
    if (a.sceneFile.empty() && !h.loadScene(scene))
        return fail("the scene \"" + scene + "\" could not be loaded (see the errors above)");

    mark("scene");
    if (shot) {
        // The same frames as `minihaul run`: fixed 1/60 s steps up to T.
        mh::Input::setScreenSize({static_cast<float>(a.width), static_cast<float>(a.height)});
        if (!renderer->useOffscreenTarget(a.width, a.height, error)) return fail(error);
        long frames = std::lround(a.seconds / h.frameTime());
        for (long f = 0; f < frames && !h.engine().quitRequested(); ++f) {
            h.step(1);
            renderer->observe(h.scene());
        }
        renderer->draw(h.scene(), a.width, a.height);
        mh::RgbaImage img = renderer->readPixels(a.width, a.height);
        if (!mh::writePng(a.screenshot, img, error)) return fail(error);
        // Beside the picture, never over a file of the same stem (a scene file, say).
        std::string layout = std::filesystem::path(a.screenshot).replace_extension(".layout.json").string();
        if (!writeLayout(layout, *renderer, h.scene().name(), a.width, a.height, error)) return fail(error);
        if (a.stats)
            std::printf("screenshot %s at %.2f s of %s (%d draw calls), %.1f ms\n", a.screenshot.c_str(),
                        mh::Time::time(), h.scene().name().c_str(), renderer->stats().drawCalls,
                        secondsSince(started) * 1000);
        return mh::finishRun(h);
    }

    mh::FramePacer pacer;
    bool first = true, snap = false;
    int snaps = 0;
    double firstFrameMs = 0, firstFrameSinceStart = 0;
    long rendered = 0;
    double cpuStart = 0, wallStart = 0, threadStart = 0;
    std::vector<double> cpuPerFrame;
    for (;;) {
        mh::WindowEvents ev = window->pollEvents(window->paused() ? 50 : 0);
        if (ev.quit) break;
        snap = snap || ev.screenshotRequested;
        float dt = pacer.next(secondsSince(started), window->paused());
        if (dt <= 0) continue;
        double cpu0 = processCpuSeconds();
        h.setFrameTime(dt);
        h.step(1);
        if (h.engine().quitRequested()) break;
        renderer->observe(h.scene());
        mh::Vec2 size = window->drawableSize();
        renderer->draw(h.scene(), static_cast<int>(size.x), static_cast<int>(size.y));
        if (snap) {
            // F12: the frame as shown, into the working folder.
            snap = false;
            std::string path = "minihaul-" + std::to_string(++snaps) + ".png";
            if (mh::writePng(path, renderer->readPixels(static_cast<int>(size.x), static_cast<int>(size.y)), error))
                std::fprintf(stderr, "minihaul play: saved %s\n", path.c_str());
            else
                std::fprintf(stderr, "minihaul play: %s\n", error.c_str());
        }
        window->swap();
        double cpu1 = processCpuSeconds();
        ++rendered;
        if (first) {
            first = false;
            firstFrameMs = secondsSince(started) * 1000;
            firstFrameSinceStart = msSinceProcessStart();
            mark("first frame");
            if (a.verbose) std::fprintf(stderr, "minihaul play: start-up: %s\n", phases.c_str());
            cpuStart = cpu1;
            threadStart = threadCpuSeconds();
            wallStart = secondsSince(started);
        } else {
            cpuPerFrame.push_back((cpu1 - cpu0) * 1000);
        }
        if (a.seconds >= 0 && mh::Time::time() >= a.seconds) break;
    }
    if (a.verbose) {
        std::string loads;
        for (const auto& l : h.engine().loads()) loads += (loads.empty() ? "" : ", ") + l;
        std::fprintf(stderr, "minihaul play: scenes this session: %s\n", loads.c_str());
    }
    if (a.stats && rendered > 1) {
        std::vector<double> sorted = cpuPerFrame;
        std::sort(sorted.begin(), sorted.end());
        double wall = secondsSince(started) - wallStart;
        std::printf("first frame: %.1f ms after the process started (%.1f ms after play began)\n", firstFrameSinceStart,
                    firstFrameMs);
        const double frames = static_cast<double>(rendered - 1);
        std::printf(
            "%ld frames of %s: CPU per rendered frame median %.2f ms, mean %.2f ms (game thread %.2f ms); "
            "%.1f frames/s; %d draw calls\n",
            rendered, h.scene().name().c_str(), sorted[sorted.size() / 2],
            (processCpuSeconds() - cpuStart) * 1000 / frames, (threadCpuSeconds() - threadStart) * 1000 / frames,
            frames / wall, renderer->stats().drawCalls);
    }
    return mh::finishRun(h);
}
