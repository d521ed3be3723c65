// The game in a browser page: the same engine, shell and games as
// `minihaul play`, on the page's canvas, the loop driven by the browser's
// animation frame. Saved progress is in the page's local storage.
//
// For the browser test (tools/web/browser-test.mjs) and the page, a few
// functions read what is on screen, as a player would see it: the scene's
// name, the widgets the renderer drew, where an object is on the canvas, the
// layout's faults and the saved integers. None of them changes the game.
#include <emscripten/emscripten.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/audio/audio.h"
#include "engine/core/camera.h"
#include "engine/core/device.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/platform/frame_pacer.h"
#include "engine/platform/openal_backend.h"
#include "engine/platform/web_canvas.h"
#include "engine/prefs/preferences.h"
#include "engine/render/renderer.h"
#include "engine/runtime/harness.h"
#include "engine/runtime/play_field.h"
#include "engine/runtime/run_settings.h"
#include "engine/ui/layout_check.h"
#include "games/register.h"

namespace {

struct Page {
    std::unique_ptr<mh::Harness> harness;
    std::unique_ptr<mh::WebCanvas> canvas;
    std::unique_ptr<mh::Renderer> renderer;
    mh::FramePacer pacer;
    long frames = 0;
    std::array<float, 64> frameTimes{};  // the last frames' game seconds, by frame number
    float wheel = 0;  // the wheel's notches every frame has read, summed
    std::string reply;  // the text the last probe returned (kept alive for JS)
};

Page& page() {
    static Page p;
    return p;
}

void frame() {
    Page& p = page();
    float dt = p.pacer.next(emscripten_get_now() / 1000.0, p.canvas->pausedThisFrame());
    if (dt <= 0) return;
    mh::Vec2 size = p.canvas->syncSize();
    p.harness->setFrameTime(dt);
    p.harness->step(1);
    p.wheel += mh::Input::axis("Mouse ScrollWheel");
    p.renderer->observe(p.harness->scene());
    p.renderer->draw(p.harness->scene(), static_cast<int>(size.x), static_cast<int>(size.y));
    p.frameTimes[p.frames % p.frameTimes.size()] = dt;
    if (++p.frames == 1) EM_ASM({ if (Module.onFirstFrame) Module.onFirstFrame(); });
}

int fail(const std::string& message) {
    std::fprintf(stderr, "minihaul: %s\n", message.c_str());
    EM_ASM({ if (Module.onFailure) Module.onFailure(UTF8ToString($0)); }, message.c_str());
    return 1;
}

void openSound(mh::Harness& h) {
    auto* audio = h.engine().system<mh::AudioSystem>();
    if (!audio) return;
    std::string error;
    auto backend = mh::OpenAlBackend::open(error);
    if (!backend) {
        mh::Log::error("audio: " + error + "; the game runs silently");
        return;
    }
    audio->setBackend(std::move(backend));
}

const char* deviceName(mh::DeviceType t) {
    switch (t) {
        case mh::DeviceType::Handheld: return "Handheld";
        case mh::DeviceType::Console: return "Console";
        case mh::DeviceType::Desktop: return "Desktop";
        case mh::DeviceType::Unknown: break;
    }
    return "Unknown";
}

const char* keep(Page& p, std::string text) {
    p.reply = std::move(text);
    return p.reply.c_str();
}

}  // namespace

extern "C" {

// {"scene", "frames", "frameTimes", "time", "pointerHeld", "fingers", "wheel",
//  "device", "width", "height", "prefs": {key: value}, "widgets": [...]}:
// `frames` counts the frames that ran, `frameTimes` are the game seconds of
// the last ones (oldest first), `time` is game seconds, the input is what the
// last frame read (`wheel` what all of them read), and `device` is the kind
// the page was taken for at start ("Desktop" or "Handheld").
EMSCRIPTEN_KEEPALIVE const char* mh_web_state() {
    Page& p = page();
    nlohmann::json j;
    if (!p.harness) return keep(p, "{}");
    j["scene"] = p.harness->scene().name();
    j["frames"] = p.frames;
    j["frameTimes"] = nlohmann::json::array();
    const long kept = static_cast<long>(p.frameTimes.size());
    for (long f = std::max(0L, p.frames - kept); f < p.frames; ++f) j["frameTimes"].push_back(p.frameTimes[f % kept]);
    j["time"] = mh::Time::timePrecise();
    j["pointerHeld"] = mh::Input::pointerHeld();
    j["fingers"] = mh::Input::touchCount();
    j["wheel"] = p.wheel;
    j["device"] = deviceName(mh::Device::type());
    j["width"] = mh::Input::screenSize().x;
    j["height"] = mh::Input::screenSize().y;
    j["prefs"] = nlohmann::json::object();
    for (const auto& [k, v] : p.harness->prefs().all()) j["prefs"][k] = v;
    j["widgets"] = nlohmann::json::array();
    if (p.renderer)
        for (const auto& w : p.renderer->widgets())
            j["widgets"].push_back({{"path", w.path},
                                    {"kind", w.kind},
                                    {"rect", {w.rect.x, w.rect.y, w.rect.width, w.rect.height}},
                                    {"text", w.text}});
    return keep(p, j.dump());
}

// The state dump, as `minihaul run --dump` writes it, of the page's game.
EMSCRIPTEN_KEEPALIVE const char* mh_web_dump() {
    Page& p = page();
    return keep(p, p.harness ? p.harness->dump().dump() : "{}");
}

// Where the object at `path` is on the canvas (drawing pixels, from the top
// left), through the main camera: [x, y], or null when it is not there.
EMSCRIPTEN_KEEPALIVE const char* mh_web_where(const char* path) {
    Page& p = page();
    mh::SceneObject* o = p.harness ? p.harness->find(path) : nullptr;
    const mh::Camera* camera = mh::Camera::main();
    if (!o || !o->activeInHierarchy() || !camera) return keep(p, "null");
    mh::Vec3 s = camera->worldToScreenPoint(o->transform().position());
    return keep(p, nlohmann::json::array({s.x, s.y}).dump());
}

// Paths of the active objects whose name starts with `prefix`.
EMSCRIPTEN_KEEPALIVE const char* mh_web_objects(const char* prefix) {
    Page& p = page();
    nlohmann::json j = nlohmann::json::array();
    const std::string want = prefix;
    if (p.harness)
        p.harness->scene().forEachObject([&](mh::SceneObject& o) {
            if (o.activeInHierarchy() && o.name().rfind(want, 0) == 0) j.push_back(o.path());
        });
    return keep(p, j.dump());
}

// The faults `minihaul layout` would find in what is on screen now, at the
// canvas's size: a JSON array of messages, empty when the layout holds.
EMSCRIPTEN_KEEPALIVE const char* mh_web_layout() {
    Page& p = page();
    nlohmann::json j = nlohmann::json::array();
    if (p.harness) {
        const mh::Scene& scene = p.harness->scene();
        const mh::Vec2 screen = mh::Input::screenSize();
        for (const std::string& fault :
             mh::checkUiLayout(mh::collectUiWidgets(scene), screen, {}, mh::playField(scene, screen)))
            j.push_back(fault);
    }
    return keep(p, j.dump());
}

}  // extern "C"

namespace {

// The browser test's same-game check: with `window.minihaulRun` set before
// the page loads ({scene, seconds, seed, sets: {key: int}, script}), the page
// plays that headless, as `minihaul run --scene --seconds --seed --set
// --script --dump` does on the desktop, and leaves the dump in
// `Module.minihaulRunResult` (or {"error": ...}) instead of starting the game.
std::string runRequested() {
    const char* text = emscripten_run_script_string("JSON.stringify(window.minihaulRun || null)");
    return text ? text : "null";
}

std::string headlessRun(const nlohmann::json& run) {
    auto failed = [](const std::string& why) { return nlohmann::json{{"error", why}}.dump(); };
    mh::Random::seed(run.value("seed", 0ull));
    mh::Harness h;
    if (!h.ok()) return failed(h.error());
    mh::Input::setScreenSize(mh::Input::defaultScreenSize());
    const nlohmann::json sets = run.value("sets", nlohmann::json::object());
    for (const auto& [key, value] : sets.items()) h.prefs().setInt(key, value.get<int>());
    std::string error;
    const std::string script = run.value("script", "");
    if (!script.empty() && !h.setTimeline(script, "timeline", error)) return failed(error);
    if (!h.loadScene(run.at("scene").get<std::string>())) return failed("the scene could not be loaded");
    h.runFor(run.value("seconds", 1.0));
    return h.dump().dump();
}

}  // namespace

int main() {
    if (const std::string request = runRequested(); request != "null") {
        mh::registerGameTypes();
        std::string result;
        try {
            result = headlessRun(nlohmann::json::parse(request));
        } catch (const std::exception& e) {
            result = nlohmann::json{{"error", std::string("the run request: ") + e.what()}}.dump();
        }
        EM_ASM({ Module.minihaulRunResult = UTF8ToString($0); }, result.c_str());
        return 0;
    }
    mh::Random::seed(0);
    mh::RunSettings::get().headless = false;
    mh::registerGameTypes();
    Page& p = page();
    p.harness = std::make_unique<mh::Harness>();
    mh::Harness& h = *p.harness;
    if (!h.ok()) return fail(h.error());
    std::string error;
    if (!h.openPrefsFile(mh::defaultPreferencesPath(), error))
        mh::Log::error("saved progress: " + error + "; this session's progress will not be kept");
    p.canvas = mh::WebCanvas::open("#game", error);
    if (!p.canvas) return fail(error);
    p.renderer = mh::Renderer::create({}, error);
    if (!p.renderer) return fail("the renderer could not start: " + error);
    openSound(h);
    const auto& scenes = h.content().buildScenes();
    if (scenes.empty() || !h.loadScene(scenes.front())) return fail("the first scene could not be loaded");
    emscripten_set_main_loop(frame, 0, false);
    return 0;
}
