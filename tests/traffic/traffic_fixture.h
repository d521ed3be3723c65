#pragma once
// Small traffic-run scenes written per test: a player path and a car that
// drives it, ship lanes, triggers in the car's way, the level manager.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/runtime/harness.h"
#include "engine/ui/text_label.h"
#include "games/register.h"
#include "games/runner/car_controller.h"
#include "games/traffic/game_manager_game5_traffic.h"
#include "games/traffic/move_player_traffic.h"
#include "tests/support/game_scene_test.h"

namespace mh::test {

inline std::string at(float x, float y, float z) {
    return "[" + std::to_string(x) + ", " + std::to_string(y) + ", " + std::to_string(z) + "]";
}

// A path object with one child per point (named P0, P1, ...).
inline std::string pathJson(const std::string& name, const std::string& component, const std::vector<float>& zs,
                            const std::string& extra = {}) {
    std::string kids;
    for (std::size_t i = 0; i < zs.size(); ++i)
        kids += std::string(i ? "," : "") + R"({"name": "P)" + std::to_string(i) + R"(", "position": )" +
                at(0, 0, zs[i]) + "}";
    return R"({"name": ")" + name + R"(", "components": [{"type": ")" + component + "\"}" + extra +
           R"(], "children": [)" + kids + "]}";
}

inline std::string trafficSoundManagerJson() {
    return R"({"name": "SoundManager", "components": [{"type": "AudioSource"},
        {"type": "SoundManager", "fields": {"fxSource": {"ref": "SoundManager"}, "coinFx": {"clip": "coin"},
            "carbreakFx": {"clip": "car_break"}, "gameWinFx": {"clip": "game_win"},
            "truckcrashFX": {"clip": "truck_crash"}, "buttonPress": {"clip": "button"}}}]})";
}

// The player's car at the origin, with its two tail lights.
inline std::string playerCarJson(float z = 0) {
    return R"({"name": "Car", "tag": "Player", "position": )" + at(0, 0, z) + R"(, "components": [
        {"type": "RigidBody", "fields": {"isKinematic": true, "useGravity": false}},
        {"type": "BoxCollider", "fields": {"size": [1.6, 1, 3.2]}},
        {"type": "MovePlayerTraffic", "fields": {"tailLightL": {"ref": "Car/TailL"}, "tailLightR": {"ref": "Car/TailR"}}}],
        "children": [{"name": "TailL"}, {"name": "TailR"}]})";
}

// A static trigger volume across the road at z.
// `extra` adds components (each starting with a comma), `children` child objects.
inline std::string triggerJson(const std::string& name, float z, const std::string& tag, const std::string& extra = {},
                               const std::string& children = {}) {
    return R"({"name": ")" + name + R"(", "tag": ")" + tag + R"(", "position": )" + at(0, 0, z) +
           R"(, "components": [{"type": "BoxCollider", "fields": {"size": [6, 2, 0.5], "isTrigger": true}})" + extra +
           R"(], "children": [)" + children + "]}";
}

inline std::string managerJson() {
    return R"({"name": "LevelController", "components": [{"type": "GameManagerGame5Traffic", "fields": {
        "_levelComplete": {"ref": "Canvas/LevelComplete"}, "_levelRestart": {"ref": "Canvas/LevelRestart"},
        "_taptoPlay": {"ref": "Canvas/TapToPlay"}, "_taptoStopCar": {"ref": "Canvas/TapToStop"},
        "coinText": {"ref": "Canvas/Coins"}, "speedCaunt": {"ref": "Canvas/Speed"}}}]},
    {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "Coins", "components": [{"type": "UiRect"}, {"type": "TextLabel"}]},
        {"name": "Speed", "components": [{"type": "UiRect"}, {"type": "TextLabel"}]},
        {"name": "TapToPlay", "components": [{"type": "UiRect"}]},
        {"name": "TapToStop", "components": [{"type": "UiRect"}]},
        {"name": "LevelComplete", "active": false, "components": [{"type": "UiRect"}, {"type": "NextLevelGame5Traffic"}]},
        {"name": "LevelRestart", "active": false, "components": [{"type": "UiRect"}, {"type": "RestartLevelGame5Traffic"}]}]})";
}

class TrafficTest : public GameSceneTest {
protected:
    void SetUp() override {
        GameSceneTest::SetUp();
        h->setFrameTime(0.02f);  // one physics step a frame unless a test says otherwise
    }
    void startRun() { GameManagerGame5Traffic::OnStartGame.raise(); }
    float z(const std::string& path) { return obj(path).transform().position().z; }
};

}  // namespace mh::test
