#pragma once
// The engine: the active scene, the clock, by-name calls, routines, and the
// one function that runs a frame in its fixed order (docs/engine.md).
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/routine.h"
#include "engine/core/scene.h"

namespace mh {

class PreferencesStore;
class MethodDesc;

// A module that takes part in the frame (physics, pointer picking, tweens,
// audio, adverts). The engine calls these at fixed points of Engine::frame.
class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    virtual void afterInput() {}            // input latched and starts run: pointer picking
    virtual void physicsStep(float step) { (void)step; }  // after every onPhysicsStep
    virtual void afterFrame(float dt) { (void)dt; }       // tweens, audio bookkeeping
    virtual void sceneUnloading(Scene&) {}
    virtual void sceneLoaded(Scene&) {}
    virtual void dump(nlohmann::json& state) const { (void)state; }
    // Forgets what dump() would list (sounds, advert events): a long run
    // keeps its records bounded this way. The system's working state stays.
    virtual void clearRecords() {}
};

struct SceneRequest {
    std::string name;   // empty: by index
    int index = -1;
};

// Where scenes come from: the build's scene list and its files (engine/data).
class SceneProvider {
public:
    virtual ~SceneProvider() = default;
    // Checks the request against the build list; a refusal is logged and false.
    virtual bool accepts(const SceneRequest& request, const Scene* active) const = 0;
    // Reads and checks the scene's data and returns the empty Scene it will
    // fill; on a data error logs it and returns null (the old scene stays).
    virtual std::unique_ptr<Scene> prepare(Engine& engine, const SceneRequest& request, const Scene* active) = 0;
    // Builds the prepared objects into `scene`, which is now the active one,
    // and runs their wake-up and enable steps.
    virtual void populate(Scene& scene) = 0;
};

class Engine {
public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& current();
    static Engine* currentOrNull();

    Scene& scene() { return *scene_; }
    const Scene& scene() const { return *scene_; }

    // One frame of `dt` seconds, in the fixed order.
    void frame(float dt);
    int maxPhysicsStepsPerFrame = 5;

    // Scenes. A load asked for during a frame happens at its end.
    void setSceneProvider(std::unique_ptr<SceneProvider> provider);
    SceneProvider* sceneProvider() const { return provider_.get(); }
    bool requestLoad(const SceneRequest& request);
    bool loadNow(const SceneRequest& request);
    void replaceScene(std::unique_ptr<Scene> next);
    const std::vector<std::string>& loads() const { return loads_; }
    // Empties loads() and every system's records (see EngineSystem).
    void clearRecords();

    // Systems.
    void addSystem(std::unique_ptr<EngineSystem> system);
    template <class T>
    T* system() const {
        for (const auto& s : systems_)
            if (auto* t = dynamic_cast<T*>(s.get())) return t;
        return nullptr;
    }
    const std::vector<std::unique_ptr<EngineSystem>>& systems() const { return systems_; }

    // By-name calls.
    bool invoke(Component& target, std::string_view method, double delay, double repeatRate);
    void cancelInvoke(const Component& target, std::string_view method);
    void cancelInvoke(const Component& target);
    bool isInvoking(const Component& target, std::string_view method) const;
    std::size_t pendingInvokes() const { return invokes_.size(); }

    // Routines.
    void startRoutine(Component& owner, Routine routine);
    void stopRoutines(const Component* owner);
    std::size_t runningRoutines() const { return routines_.size(); }

    // Destroy after a delay: a timer that a scene load drops.
    void destroyLater(SceneObject& object, double delay);

    void setPrefs(PreferencesStore* store) { prefs_ = store; }
    PreferencesStore& prefs() const;

    void quit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }

private:
    struct Invocation {
        Ref<Component> target;
        const MethodDesc* method = nullptr;
        std::string name;
        double due = 0;
        double repeat = 0;
        std::uint64_t order = 0;
    };
    struct RunningRoutine {
        Ref<Component> owner;
        Routine::Handle handle;
    };
    struct DelayedDestroy {
        Ref<SceneObject> object;
        double at = 0;
    };
    void runInvokes();
    void runDelayedDestroys();
    void runRoutines();
    void resume(RunningRoutine& r);
    void performPendingLoad();

    std::unique_ptr<Scene> scene_;
    std::unique_ptr<SceneProvider> provider_;
    std::vector<std::unique_ptr<EngineSystem>> systems_;
    std::vector<Invocation> invokes_;
    std::vector<RunningRoutine> routines_;
    std::vector<DelayedDestroy> delayedDestroys_;
    std::vector<std::string> loads_;
    std::unique_ptr<SceneRequest> pendingLoad_;
    PreferencesStore* prefs_ = nullptr;
    std::unique_ptr<PreferencesStore> fallbackPrefs_;
    std::uint64_t invokeOrder_ = 0;
    bool quitRequested_ = false;
    Engine* previous_ = nullptr;
};

// The calls a component makes, Verb-Subject, on the current engine.
bool invokeLater(Component* target, std::string_view method, float delay);
bool invokeRepeating(Component* target, std::string_view method, float delay, float rate);
void cancelInvoke(Component* target, std::string_view method);
void cancelInvoke(Component* target);
bool isInvoking(Component* target, std::string_view method);
void startRoutine(Component* owner, Routine routine);
void stopRoutines(Component* owner);

SceneObject* findByName(std::string_view name);
SceneObject* findByTag(std::string_view tag);
std::vector<SceneObject*> findAllByTag(std::string_view tag);
SceneObject* createObject(std::string name, SceneObject* parent = nullptr);
void destroy(SceneObject* object, float delay = 0);
void destroy(Component* component);
void destroyImmediate(SceneObject* object);
PreferencesStore& prefs();
void quitApplication();
// Fires the click step of an object's live components (a button press, a
// click on a 3D object).
void click(SceneObject& object);

class SceneManager {
public:
    static bool loadScene(std::string_view name);
    static bool loadScene(int buildIndex);
    static const std::string& activeSceneName();
    static int activeSceneIndex();
};

}  // namespace mh
