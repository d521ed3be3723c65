#pragma once
// Small shooter scenes written per test: the controller with its labels and
// panels, hazards made of one template, a ship on its own field.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/runtime/harness.h"
#include "engine/ui/text_label.h"
#include "games/register.h"
#include "tests/support/game_scene_test.h"

namespace mh::test {

inline std::string shooterSoundManagerJson() {
    return R"({"name": "SoundManager", "components": [{"type": "AudioSource"},
        {"type": "SoundManager", "fields": {"fxSource": {"ref": "SoundManager"},
            "buttonPress": {"clip": "button"}, "gameOverFx": {"clip": "game_over"}}}]})";
}

// The controller, tagged "GameController", with its labels and panels; the
// spawned hazard is the template "t/rock" unless `hazards` says otherwise.
// `beside` is more components for the controller's object (",{...}" each).
inline std::string controllerJson(const std::string& tuning, const std::string& hazards = R"([{"template": "t/rock"}])",
                                  const std::string& beside = "") {
    return shooterSoundManagerJson() + R"(,
    {"name": "GameController", "tag": "GameController", "components": [{"type": "Done_GameController", "fields": {
        "hazards": )" + hazards + R"(, )" + tuning + R"(,
        "scoreText": {"ref": "Canvas/Score"}, "highScoreText": {"ref": "Canvas/Restart/HighScore"},
        "_tapToStart": {"ref": "Canvas/Tap"}, "_levelComplete": {"ref": "Canvas/Complete"},
        "_levelRestart": {"ref": "Canvas/Restart"}}})" + beside + R"(]},
    {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "Score", "components": [{"type": "UiRect"}, {"type": "TextLabel"}]},
        {"name": "Tap", "components": [{"type": "UiRect"}]},
        {"name": "Complete", "components": [{"type": "UiRect"}]},
        {"name": "Restart", "active": false, "components": [{"type": "UiRect"}, {"type": "RestartGame2SpaceShooter"}],
         "children": [{"name": "HighScore", "components": [{"type": "UiRect"}, {"type": "TextLabel"}]}]}]})";
}

class ShooterTest : public GameSceneTest {
protected:
    void SetUp() override {
        GameSceneTest::SetUp();
        Random::seed(5);
        // A hazard that stays where it is spawned: only the spawner is watched.
        writeTemplate("t/rock", R"({"name": "rock", "tag": "Enemy"})");
    }
    std::vector<SceneObject*> named(const std::string& name) {
        std::vector<SceneObject*> out;
        h->scene().forEachObject([&](SceneObject& o) {
            if (o.name() == name && !o.destroyRequested()) out.push_back(&o);
        });
        return out;
    }
    int count(const std::string& name) { return static_cast<int>(named(name).size()); }
    double now() const { return Clock::get().time; }
    int stored(const std::string& key) { return h->prefs().getInt(key); }
};

}  // namespace mh::test
