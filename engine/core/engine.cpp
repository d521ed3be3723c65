/*
 * Drives the game: each frame moves the clock, starts and steps the scene, runs due calls and
 * routines, then carries out destruction and a requested scene load. Scheduled work refers to its
 * targets through Ref handles, which turn null when the target dies, so each queue checks the
 * handle before using it. Due times are in scaled clock time and are tested once per frame. The
 * free functions at the end forward to the current engine or to an object's scene, and those given
 * a null component or object do nothing.
 */
#include "engine/core/engine.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/core/methods.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/prefs/preferences.h"

namespace mh {

namespace {
// The engine built last. Each one remembers its predecessor in previous_ and puts it back when
// destroyed, so nested engines must be destroyed in reverse order of creation.
Engine* currentEngine = nullptr;
// Without the slack, a call due at 0.5 would wait one more frame when the summed clock reads
// 0.4999999999.
constexpr double kEpsilon = 1e-9;  // frame times are sums of floats
}  // namespace

// Both limits must pass before the routine resumes. The frame limit makes a wait of 0 seconds
// still last until the next frame.
void WaitSeconds::await_suspend(Routine::Handle h) const noexcept {
    const Clock& c = Clock::get();
    h.promise().resumeAt = c.time + seconds;
    h.promise().notBeforeFrame = c.frames + 1;
}

void Component::setEnabled(bool enabled) {
    if (object_)
        object_->scene().setEnabled(*this, enabled);
    else
        enabled_ = enabled;
}

// The engine becomes current before its scene is built, so code reached from there finds this
// engine. The clock is shared, so a new engine starts time over.
Engine::Engine() : previous_(currentEngine) {
    currentEngine = this;
    scene_ = std::make_unique<Scene>(*this);
    Clock::get() = Clock{};
}

// Systems hear of the unloading while the scene is still whole, and they outlive it. currentEngine
// is restored last, so code run by the teardown still reaches this engine.
Engine::~Engine() {
    if (scene_) {
        for (auto& s : systems_) s->sceneUnloading(*scene_);
        scene_->destroyAll();
    }
    for (auto& r : routines_)
        if (r.handle) r.handle.destroy();
    routines_.clear();
    scene_.reset();
    systems_.clear();
    currentEngine = previous_;
}

// Needs a living engine; currentOrNull() is for callers that cannot be sure of one.
Engine& Engine::current() { return *currentEngine; }
Engine* Engine::currentOrNull() { return currentEngine; }

// A store given to setPrefs() is borrowed and must outlive its use here. Until one is set, a
// fallback is made on first use; its values are not carried over to a store set later.
PreferencesStore& Engine::prefs() const {
    if (prefs_) return *prefs_;
    auto* self = const_cast<Engine*>(this);
    if (!self->fallbackPrefs_) self->fallbackPrefs_ = std::make_unique<MemoryPreferences>();
    return *self->fallbackPrefs_;
}

void Engine::addSystem(std::unique_ptr<EngineSystem> system) { systems_.push_back(std::move(system)); }

void Engine::clearRecords() {
    loads_.clear();
    for (auto& s : systems_) s->clearRecords();
}

void Engine::setSceneProvider(std::unique_ptr<SceneProvider> provider) { provider_ = std::move(provider); }

// The frame, in the one order every step relies on.
void Engine::frame(float dt) {
    Clock& clock = Clock::get();
    clock.unscaledDelta = dt;
    // With a scale of 0 the clock stands still: no new physics step falls due, but frame steps go
    // on with a delta of 0.
    clock.frameDelta = dt * clock.scale;
    clock.time += clock.frameDelta;

    // 1. Input for the frame (the caller has queued this frame's raw events).
    Input::latch();

    // 2. Start steps of everything that has not started.
    scene_->runStarts();
    for (auto& s : systems_) s->afterInput();

    // 3. Physics steps that fall in this frame, capped so a stall cannot spiral.
    int steps = 0;
    // With a step of 0.02, a frame that moves time from 0 to 0.05 runs steps at 0.02 and 0.04 and
    // leaves 0.01 for later. With a cap of 5, a jump to 0.2 runs five steps, up to 0.1, and then
    // skips to 0.2.
    while (clock.fixedTime + clock.fixedDelta <= clock.time + kEpsilon) {
        if (steps == maxPhysicsStepsPerFrame) {
            clock.fixedTime = clock.time;  // drop the backlog
            break;
        }
        clock.fixedTime += clock.fixedDelta;
        clock.physics = true;
        // Run again before each physics step, so that objects created by the previous one can
        // start first.
        scene_->runStarts();
        scene_->runPhysicsSteps();
        for (auto& s : systems_) s->physicsStep(clock.fixedDelta);
        clock.physics = false;
        ++steps;
    }

    // 4. Frame steps, then due by-name calls and routines, then late frame steps.
    scene_->runStarts();
    scene_->runFrames();
    runInvokes();
    runRoutines();
    scene_->runLateFrames();

    // 5. Tweens and the rest, destruction, and a scene load asked for this frame.
    for (auto& s : systems_) s->afterFrame(clock.frameDelta);
    // Due timers only request destruction, so they must come before the flush to take effect in
    // this frame.
    runDelayedDestroys();
    scene_->flushDestroyed();
    // Counted before the load, so a wait begun while the new scene is populated lasts past that
    // scene's first frame.
    ++clock.frames;
    performPendingLoad();
}

// True means accepted, not loaded. A later accepted request in the same frame replaces an earlier
// one; a refused request leaves it pending.
bool Engine::requestLoad(const SceneRequest& request) {
    if (!provider_) {
        Log::error("no scene list is loaded; cannot load a scene");
        return false;
    }
    if (!provider_->accepts(request, scene_.get())) return false;
    pendingLoad_ = std::make_unique<SceneRequest>(request);
    return true;
}

// Swaps the scene at once, so call it between frames: a step still running in the old scene would
// have that scene deleted under it. An unnamed scene is passed to the provider as no active scene.
bool Engine::loadNow(const SceneRequest& request) {
    if (!provider_) return false;
    if (!provider_->accepts(request, scene_->name().empty() ? nullptr : scene_.get())) return false;
    std::unique_ptr<Scene> next = provider_->prepare(*this, request, scene_->name().empty() ? nullptr : scene_.get());
    if (!next) return false;
    replaceScene(std::move(next));
    return true;
}

void Engine::performPendingLoad() {
    if (!pendingLoad_) return;
    SceneRequest request = *pendingLoad_;
    // Cleared before populating, so a load requested by the new scene's own steps stays pending
    // for the next frame. If prepare fails, the request is dropped.
    pendingLoad_.reset();
    std::unique_ptr<Scene> next = provider_->prepare(*this, request, scene_.get());
    if (next) replaceScene(std::move(next));
}

void Engine::replaceScene(std::unique_ptr<Scene> next) {
    for (auto& s : systems_) s->sceneUnloading(*scene_);
    // Comes before the lists are cleared, so whatever teardown code schedules is dropped as well.
    scene_->destroyAll();
    // Everything of the old scene goes, its scheduled calls and routines too.
    invokes_.clear();
    delayedDestroys_.clear();
    for (auto& r : routines_)
        if (r.handle) r.handle.destroy();
    routines_.clear();
    scene_ = std::move(next);
    Clock::get().sceneLoadTime = Clock::get().time;
    // Physics steps fall at the same moments of every scene as of the first
    // one, whatever ran before, so a replayed scene gives the same positions.
    Clock::get().fixedTime = Clock::get().time;
    loads_.push_back(scene_->name());
    // The new scene must already be in scene_, since code run while populating asks the engine for
    // it. Systems are told only once it is filled.
    if (provider_) provider_->populate(*scene_);
    for (auto& s : systems_) s->sceneLoaded(*scene_);
}

bool Engine::invoke(Component& target, std::string_view method, double delay, double repeatRate) {
    // typeid sees the object's real class, so a call through a Component reference finds the
    // methods registered for the derived type.
    const MethodList* type = MethodTable::instance().find(typeid(target));
    const MethodDesc* m = type ? type->find(method) : nullptr;
    if (!m || m->param != MethodDesc::Param::None) {
        Log::error("Trying to invoke method " + (type ? type->typeName : std::string("(unregistered type)")) + "." +
                   std::string(method) + " which has no registered argument-less method of that name");
        return false;
    }
    Invocation inv;
    inv.target = &target;
    inv.method = m;
    inv.name = std::string(method);
    // A negative delay counts as 0. Such a call made in a frame step still runs in this frame,
    // because runInvokes() comes later.
    inv.due = Clock::get().time + std::max(0.0, delay);
    inv.repeat = repeatRate;
    inv.order = invokeOrder_++;
    invokes_.push_back(std::move(inv));
    return true;
}

void Engine::cancelInvoke(const Component& target, std::string_view method) {
    std::erase_if(invokes_, [&](const Invocation& i) { return i.target.get() == &target && i.name == method; });
}

void Engine::cancelInvoke(const Component& target) {
    std::erase_if(invokes_, [&](const Invocation& i) { return i.target.get() == &target; });
}

bool Engine::isInvoking(const Component& target, std::string_view method) const {
    return std::any_of(invokes_.begin(), invokes_.end(),
                       [&](const Invocation& i) { return i.target.get() == &target && i.name == method; });
}

void Engine::runInvokes() {
    if (invokes_.empty()) return;
    const double now = Clock::get().time + kEpsilon;
    // Calls made by these calls wait for a later frame.
    const std::uint64_t horizon = invokeOrder_;
    // Searches afresh each round, since a call may add or cancel others. The earliest due time
    // goes first, then the lowest order: entries (due 1.2, order 3), (1.1, 7) and (1.1, 5) run as
    // 5, 7, 3.
    for (;;) {
        std::size_t best = invokes_.size();
        for (std::size_t i = 0; i < invokes_.size(); ++i) {
            const Invocation& c = invokes_[i];
            if (c.order >= horizon || c.due > now) continue;
            if (best == invokes_.size() || c.due < invokes_[best].due ||
                (c.due == invokes_[best].due && c.order < invokes_[best].order))
                best = i;
        }
        if (best == invokes_.size()) break;
        // A copy, because the called method may grow or shrink invokes_.
        Invocation call = invokes_[best];
        if (call.repeat > 0 && call.target) {
            // The new order number lies past the horizon, so a repeating call runs at most once a
            // frame. Due at 1.0 with a repeat of 0.1 and the clock at 1.35, it runs once, moves to
            // 1.1 and catches up over later frames.
            invokes_[best].due += call.repeat;
            invokes_[best].order = invokeOrder_++;
        } else {
            invokes_.erase(invokes_.begin() + static_cast<std::ptrdiff_t>(best));
        }
        if (Component* target = call.target.get()) call.method->call(*target, MethodArg{});
    }
    std::erase_if(invokes_, [](const Invocation& i) { return !i.target; });
}

// Takes over the coroutine frame, which the engine must destroy. A routine that finishes without
// waiting is never stored.
void Engine::startRoutine(Component& owner, Routine routine) {
    RunningRoutine r{Ref<Component>(&owner), routine.release()};
    if (!r.handle) return;
    // Runs at once up to its first wait, like any call.
    r.handle.resume();
    if (r.handle.done()) {
        r.handle.destroy();
        return;
    }
    routines_.push_back(r);
}

// Empties slots instead of erasing them, so the index loop in runRoutines() keeps its place; that
// function removes them afterwards. Routines whose owner is gone are ended too, whichever owner is
// given.
void Engine::stopRoutines(const Component* owner) {
    if (routines_.empty()) return;
    for (auto& r : routines_)
        if (r.handle && (!r.owner || r.owner.get() == owner)) {
            r.handle.destroy();
            r.handle = {};
        }
}

void Engine::runRoutines() {
    if (routines_.empty()) return;
    const Clock& c = Clock::get();
    // Index loop: a routine may start another one.
    for (std::size_t i = 0; i < routines_.size(); ++i) {
        RunningRoutine& r = routines_[i];
        if (!r.handle) continue;
        if (!r.owner) {
            r.handle.destroy();
            r.handle = {};
            continue;
        }
        auto& p = r.handle.promise();
        // A wait of 0.5 begun at time 2.0 in frame 100 ends in the first frame from 101 on whose
        // time reaches 2.5.
        if (c.frames < p.notBeforeFrame || c.time + kEpsilon < p.resumeAt) continue;
        Routine::Handle h = r.handle;
        h.resume();
        // The vector may have grown; find ours again by handle.
        RunningRoutine& again = routines_[i];
        if (again.handle == h && h.done()) {
            h.destroy();
            again.handle = {};
        }
    }
    std::erase_if(routines_, [](const RunningRoutine& r) { return !r.handle; });
}

void Engine::destroyLater(SceneObject& object, double delay) {
    delayedDestroys_.push_back({Ref<SceneObject>(&object), Clock::get().time + delay});
}

void Engine::runDelayedDestroys() {
    if (delayedDestroys_.empty()) return;
    const double now = Clock::get().time + kEpsilon;
    std::erase_if(delayedDestroys_, [&](const DelayedDestroy& d) {
        SceneObject* o = d.object.get();
        if (!o) return true;
        if (d.at > now) return false;
        o->scene().requestDestroy(*o);
        return true;
    });
}

// ---------------------------------------------------------------------------

bool invokeLater(Component* target, std::string_view method, float delay) {
    return target && Engine::current().invoke(*target, method, delay, 0);
}
// A rate of 0 or less makes this a single call.
bool invokeRepeating(Component* target, std::string_view method, float delay, float rate) {
    return target && Engine::current().invoke(*target, method, delay, rate > 0 ? rate : 0);
}
void cancelInvoke(Component* target, std::string_view method) {
    if (target) Engine::current().cancelInvoke(*target, method);
}
void cancelInvoke(Component* target) {
    if (target) Engine::current().cancelInvoke(*target);
}
bool isInvoking(Component* target, std::string_view method) {
    return target && Engine::current().isInvoking(*target, method);
}
void startRoutine(Component* owner, Routine routine) {
    if (owner) Engine::current().startRoutine(*owner, std::move(routine));
}
void stopRoutines(Component* owner) {
    if (owner) Engine::current().stopRoutines(owner);
}

SceneObject* findByName(std::string_view name) { return Engine::current().scene().findByName(name); }
SceneObject* findByTag(std::string_view tag) { return Engine::current().scene().findByTag(tag); }
std::vector<SceneObject*> findAllByTag(std::string_view tag) { return Engine::current().scene().findAllByTag(tag); }
SceneObject* createObject(std::string name, SceneObject* parent) {
    return Engine::current().scene().createObject(std::move(name), parent);
}

void destroy(SceneObject* object, float delay) {
    if (!object) return;
    if (delay <= 0)
        object->scene().requestDestroy(*object);
    else
        Engine::current().destroyLater(*object, delay);
}

void destroy(Component* component) {
    if (component) component->object().scene().requestDestroy(*component);
}

void destroyImmediate(SceneObject* object) {
    if (object) object->scene().destroyNow(*object);
}

PreferencesStore& prefs() { return Engine::current().prefs(); }

void click(SceneObject& object) {
    if (!object.activeInHierarchy()) return;
    // Copy: a click may add or destroy components.
    std::vector<Ref<Component>> targets;
    for (const auto& c : object.components()) targets.emplace_back(c.get());
    // Checked just before each call, so a component destroyed or disabled by an earlier click
    // handler is skipped.
    for (auto& r : targets)
        if (Component* c = r.get(); c && c->isActiveAndEnabled()) c->onClick();
}
void quitApplication() { Engine::current().quit(); }

bool SceneManager::loadScene(std::string_view name) {
    return Engine::current().requestLoad(SceneRequest{std::string(name), -1});
}

bool SceneManager::loadScene(int buildIndex) { return Engine::current().requestLoad(SceneRequest{{}, buildIndex}); }

const std::string& SceneManager::activeSceneName() { return Engine::current().scene().name(); }
int SceneManager::activeSceneIndex() { return Engine::current().scene().buildIndex(); }

}  // namespace mh
