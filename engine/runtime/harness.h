#pragma once
// The headless game: an engine with every system, the content library, a
// preferences store and an input timeline, stepped frame by frame. The
// `minihaul run` command, the tests, the bots and the benchmarks all use it.
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/data/content.h"
#include "engine/data/registry.h"
#include "engine/input/timeline.h"
#include "engine/prefs/preferences.h"

namespace mh {

// Registers every engine component type (once per process).
void registerEngineTypes();
// Adds every engine system (physics, picking, tweens, audio, adverts) to an engine.
void installEngineSystems(Engine& engine);

class Harness {
public:
    // contentDir: the folder with build.json; empty means the built-in content/.
    explicit Harness(std::string contentDir = {});
    ~Harness();

    // Preferences: an in-memory store unless a file is opened.
    bool openPrefsFile(const std::string& path, std::string& error);
    PreferencesStore& prefs() { return *prefs_; }
    // The last try at saving, for the end of a run: empty when everything is
    // on disk, otherwise the message naming the file and the unsaved keys.
    std::string unsavedPrefsReport();

    bool ok() const { return error_.empty(); }
    const std::string& error() const { return error_; }

    bool loadScene(const std::string& name);
    bool loadSceneFile(const std::string& path);
    bool setTimeline(const std::string& text, const std::string& sourceName, std::string& error);
    // Timeline lines whose button or call failed when run (each logged as an
    // error with FILE:LINE); a run with any exits non-zero.
    int timelineFailures() const { return timelineFailures_; }
    // Empty, or "FILE:LINE: ..." for the first timeline line the run ended
    // before: a line that never ran is a failure, not a silent skip.
    std::string unrunTimelineReport() const;
    void setFrameTime(float seconds) { frameTime_ = seconds; }
    float frameTime() const { return frameTime_; }

    void step(int frames = 1);
    void runFor(double seconds);  // whole frames until the clock reaches `seconds` more

    // The timeline's actions, also handy in tests.
    bool click(const std::string& path);
    bool call(const std::string& object, const std::string& component, const std::string& method,
              const MethodArg& arg = {});

    Engine& engine() { return *engine_; }
    Scene& scene() { return engine_->scene(); }
    ContentLibrary& content() { return *content_; }
    SceneObject* find(const std::string& path) { return engine_->scene().findByPath(path); }
    nlohmann::json dump() const;
    // Forgets the run's records (the log, loads, sounds, advert events), so
    // a long run's memory is the game's and not its own history.
    void clearRecords();

private:
    friend class TimelineActions;
    void runActions(std::vector<TimelineEvent>& actions);
    std::string tryClick(const std::string& path);
    std::string tryCall(const std::string& object, const std::string& component, const std::string& method,
                        const MethodArg& arg);

    std::unique_ptr<PreferencesStore> prefs_;
    std::unique_ptr<Engine> engine_;
    ContentLibrary* content_ = nullptr;
    std::unique_ptr<TimelinePlayer> timeline_;
    std::vector<TimelineEvent>* pendingActions_ = nullptr;
    float frameTime_ = 1.0f / 60.0f;
    std::string error_;
    std::string timelineSource_;
    int timelineFailures_ = 0;
};

}  // namespace mh
