/*
 * Drives an engine frame by frame under a scripted input timeline and reports the outcome as error
 * strings, failure counts and a JSON dump. Construction resets the global input and log, then
 * hands the engine its preferences, content library and systems. Each step moves the events now
 * due into a queue owned by an engine system, which passes them back to the harness in the middle
 * of the frame. Clicks and calls share try functions that return an empty string on success, so
 * direct callers and the timeline can each log failures in their own way.
 */
#include "engine/runtime/harness.h"

#include <cmath>
#include <cstdio>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/math/math.h"
#include "engine/runtime/run_settings.h"
#include "engine/ui/button.h"

namespace mh {

// Built on the first call; every caller shares this one mutable instance.
RunSettings& RunSettings::get() {
    static RunSettings s;
    return s;
}

// Runs the timeline's button and call events of a frame once its input is
// latched and its start steps have run, before its physics steps.
class TimelineActions final : public EngineSystem {
public:
    explicit TimelineActions(Harness& h) : harness_(h) {}
    // The list is moved out before it runs, so the queue is already empty while actions execute;
    // clear() is needed because a moved-from vector has no promised contents.
    void afterInput() override {
        if (pending.empty()) return;
        std::vector<TimelineEvent> due = std::move(pending);
        pending.clear();
        harness_.runActions(due);
    }
    // Filled by Harness::step through pendingActions_, before the frame that drains it.
    std::vector<TimelineEvent> pending;

private:
    Harness& harness_;
};

// A build list that fails to load does not stop construction: the message is kept for ok() and
// error(), and the engine is still fully set up.
Harness::Harness(std::string contentDir) {
    registerEngineTypes();
    Input::reset();
    Input::setScreenSize(Input::defaultScreenSize());  // a new harness is a new display
    Log::clear();
    prefs_ = std::make_unique<MemoryPreferences>();
    engine_ = std::make_unique<Engine>();
    engine_->setPrefs(prefs_.get());
    auto library = std::make_unique<ContentLibrary>(contentDir.empty() ? std::string(MINIHAUL_CONTENT_DIR) : contentDir);
    // Taken before the library is moved into the engine, which owns it from then on.
    content_ = library.get();
    std::string error;
    if (!library->loadBuildList(error)) error_ = error;
    engine_->setSceneProvider(std::move(library));
    auto actions = std::make_unique<TimelineActions>(*this);
    // Points inside a system the engine owns, so it is valid only while engine_ lives.
    pendingActions_ = &actions->pending;
    engine_->addSystem(std::move(actions));
    installEngineSystems(*engine_);
}

// The engine goes first, while the preferences store it points to still exists and before the
// input state is reset.
Harness::~Harness() {
    engine_.reset();
    Input::reset();
}

// On failure the current store stays in use. On success the old store is destroyed, so the engine
// must be given the new pointer at once, and references from prefs() no longer hold.
bool Harness::openPrefsFile(const std::string& path, std::string& error) {
    PrefsOpenResult r = openPreferencesFile(path);
    if (!r.store) {
        error = r.error;
        return false;
    }
    prefs_ = std::move(r.store);
    engine_->setPrefs(prefs_.get());
    return true;
}

std::string Harness::unsavedPrefsReport() {
    if (prefs_->flush()) return {};
    std::string keys;
    for (const std::string& k : prefs_->unsavedKeys()) keys += (keys.empty() ? "'" : ", '") + k + "'";
    return "preferences file '" + prefs_->location() + "': not saved at exit: " + keys;
}

// A refused flush is not reported here; the keys stay unsaved and step tries them again.
bool Harness::loadScene(const std::string& name) {
    prefs_->flush();
    return engine_->loadNow(SceneRequest{name, -1});
}

bool Harness::loadSceneFile(const std::string& path) {
    prefs_->flush();
    // Set before loading, because the request itself names no scene.
    content_->setSceneFile(path);
    return engine_->loadNow(SceneRequest{});
}

// A script that fails either check leaves the previous timeline and its failure count untouched.
bool Harness::setTimeline(const std::string& text, const std::string& sourceName, std::string& error) {
    TimelineParse parsed = parseTimeline(text, sourceName);
    if (!parsed.error.empty()) {
        error = parsed.error;
        return false;
    }
    // Against the screen of this run, set before the script is read.
    if (std::string bad = timelineOffScreen(parsed.events, Input::screenSize(), Input::pointerHeld(), sourceName); !bad.empty()) {
        error = bad;
        return false;
    }
    timeline_ = std::make_unique<TimelinePlayer>(std::move(parsed.events));
    timelineSource_ = sourceName;
    timelineFailures_ = 0;
    return true;
}

// A quit request ends the loop before the next frame. Event times follow the scaled clock: at time
// 1.0 with a scale of 0.5 and 1/60 s frames, the limit is about 1.0083.
void Harness::step(int frames) {
    for (int i = 0; i < frames && !engine_->quitRequested(); ++i) {
        // Events due by the time this frame will have.
        if (timeline_) timeline_->feedDue(Clock::get().time + frameTime_ * Time::timeScale(), *pendingActions_);
        engine_->frame(frameTime_);
        // What the disk refused last frame (a lock, a full disk) gets another try.
        if (!prefs_->unsavedKeys().empty()) prefs_->flush();
    }
}

// Rounds to the nearest frame, so a quotient just under 30 still gives 30. At 1/60 s, 0.01 s runs
// one frame and 0.005 s runs none. The frame time must be above zero.
void Harness::runFor(double seconds) {
    long frames = std::lround(seconds / frameTime_);
    step(static_cast<int>(frames));
}

// Logs the failure but leaves timelineFailures_ alone, which counts scripted lines only.
bool Harness::click(const std::string& path) {
    std::string error = tryClick(path);
    if (!error.empty()) Log::error(error);
    return error.empty();
}

bool Harness::call(const std::string& object, const std::string& component, const std::string& method,
                   const MethodArg& arg) {
    std::string error = tryCall(object, component, method, arg);
    if (!error.empty()) Log::error(error);
    return error.empty();
}

std::string Harness::tryClick(const std::string& path) {
    SceneObject* o = find(path);
    if (!o) return "button: no object at path \"" + path + "\"";
    if (!o->activeInHierarchy()) return "button: \"" + path + "\" is not active";
    if (!o->getComponent<Button>()) return "button: \"" + path + "\" has no Button";
    // Qualified because the member click would otherwise hide the free function.
    mh::click(*o);
    return {};
}

// The object is looked up by path first, then by plain name. Unlike tryClick, an inactive object
// is accepted.
std::string Harness::tryCall(const std::string& object, const std::string& component, const std::string& method,
                             const MethodArg& arg) {
    SceneObject* o = find(object);
    if (!o) o = engine_->scene().findByName(object);
    if (!o) return "call: no object \"" + object + "\"";
    const TypeDesc* type = TypeRegistry::instance().find(component);
    if (!type) return "call: unknown component type \"" + component + "\"";
    Component* target = nullptr;
    // Matches the exact type, and with no break the last of several such components is the target.
    for (const auto& c : o->components())
        if (c->type() == type) target = c.get();
    if (!target) return "call: \"" + object + "\" has no " + component;
    const MethodDesc* m = type->method(method);
    if (!m) return "call: " + component + " has no method \"" + method + "\"";
    std::string error;
    if (!m->invoke(*target, arg, &error)) return "call: " + error;
    return {};
}

// A failed button or call line is an error at its FILE:LINE, and the run
// fails, so a scripted test with a typo fails where the typo is.
// A line whose action the game refuses (it logs an error: a level the
// menu does not have) fails too: the run did not do what the line says.
void Harness::runActions(std::vector<TimelineEvent>& actions) {
    for (auto& a : actions) {
        // Read afresh for each action, so an error logged for one line is not blamed on the next.
        const long errorsBefore = Log::errorCount();
        std::string error;
        if (a.kind == TimelineEvent::Kind::Button) {
            error = tryClick(a.name);
        } else if (a.kind == TimelineEvent::Kind::Call) {
            MethodArg arg;
            if (a.arg) {
                if (std::holds_alternative<int>(*a.arg))
                    arg = std::get<int>(*a.arg);
                else
                    arg = std::get<std::string>(*a.arg);
            }
            error = tryCall(a.object, a.component, a.method, arg);
        }
        // A lookup or invoke error takes precedence; otherwise only the last message logged during
        // the action is quoted.
        if (error.empty() && Log::errorCount() > errorsBefore)
            error = std::string(a.kind == TimelineEvent::Kind::Button ? "button" : "call") +
                    ": refused by the game: " + Log::lastError();
        if (!error.empty()) {
            ++timelineFailures_;
            Log::error(timelineSource_ + ":" + std::to_string(a.line) + ": " + error);
        }
    }
}

// With two events left the text reads like "run.txt:7: the run ended at 1.00 s, before this line's
// time (2.50 s): 2 lines never ran".
std::string Harness::unrunTimelineReport() const {
    const TimelineEvent* e = timeline_ ? timeline_->next() : nullptr;
    if (!e) return {};
    const std::size_t left = timeline_->remaining();
    char when[96];
    std::snprintf(when, sizeof when, "the run ended at %.2f s, before this line's time (%.2f s): ", Clock::get().time,
                  e->time);
    return timelineSource_ + ":" + std::to_string(e->line) + ": " + when + std::to_string(left) +
           (left == 1 ? " line" : " lines") + " never ran";
}

// timelineFailures_ and the timeline are kept, so clearing midway does not hide a failed line.
void Harness::clearRecords() {
    engine_->clearRecords();
    Log::clear();
}

namespace {
nlohmann::json vec(Vec3 v) {
    // Turns rounding noise and negative zero into plain 0, so -0.000001 is dumped as 0.
    auto clean = [](float f) { return std::fabs(f) < 5e-6f ? 0.0f : f; };
    return nlohmann::json::array({clean(v.x), clean(v.y), clean(v.z)});
}
}  // namespace

nlohmann::json Harness::dump() const {
    using nlohmann::json;
    json d = json::object();
    const Clock& c = Clock::get();
    d["scene"] = engine_->scene().name();
    d["time"] = c.time;
    d["frames"] = c.frames;
    d["loads"] = engine_->loads();
    json p = json::object();
    for (const auto& [k, v] : prefs_->all()) p[k] = v;
    d["prefs"] = p;
    d["log"] = Log::lines();
    // Created up front so both keys exist even if no system writes to them.
    d["sounds"] = json::array();
    d["ads"] = json::array();
    // Systems write into the root object, whereas components below write into their own object's
    // entry, after the common keys.
    for (const auto& s : engine_->systems()) s->dump(d);
    json objects = json::array();
    engine_->scene().forEachObject([&](SceneObject& o) {
        json e = json::object();
        e["path"] = o.path();
        e["active"] = o.activeInHierarchy();
        e["tag"] = o.tag();
        e["position"] = vec(o.transform().position());
        e["rotation"] = vec(o.transform().eulerAngles());
        for (const auto& comp : o.components()) comp->dumpState(e);
        objects.push_back(std::move(e));
    });
    d["objects"] = std::move(objects);
    return d;
}

}  // namespace mh
