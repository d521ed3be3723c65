#pragma once
// Small planet-flight scenes written per test: a flyer floating with no
// gravity and an on-screen stick, walls and coins on its line, the level
// manager with its panels; and the rocket of the bonus flight.
#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/physics/physics.h"
#include "engine/runtime/harness.h"
#include "engine/ui/text_label.h"
#include "games/planet/planeta_player_controller.h"
#include "games/register.h"
#include "tests/support/game_scene_test.h"

namespace mh::test {

inline std::string vec3(Vec3 v) {
    return nlohmann::json::array({v.x, v.y, v.z}).dump();
}

// The flyer's controller fields, as scene data would set them.
struct FlyerData {
    float speedY = 6;
    float speedForward = 2.5f;
    float tilt = 0.8f;
    float yMin = 1.5f;
    float yMax = 9;
    bool setSpeedY = true;  // false: speedY keeps its default of 0
};

inline std::string flyerJson(Vec3 at, const FlyerData& d = {}) {
    nlohmann::json fields = {{"speedForward", d.speedForward},
                             {"tilt", d.tilt},
                             {"yMin", d.yMin},
                             {"yMax", d.yMax},
                             {"joystickPlayer", {{"ref", "Canvas/Stick"}}}};
    if (d.setSpeedY) fields["speedY"] = d.speedY;
    nlohmann::json o = {{"name", "Flyer"},
                        {"tag", "Player"},
                        {"position", {at.x, at.y, at.z}},
                        {"components",
                         {{{"type", "RigidBody"}, {"fields", {{"useGravity", false}}}},
                          {{"type", "SphereCollider"}, {"fields", {{"radius", 0.5}}}},
                          {{"type", "Planeta_PlayerController"}, {"fields", fields}}}}};
    return o.dump();
}

inline std::string stickCanvasJson() {
    return R"({"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "Stick", "tag": "Joystick", "components": [
            {"type": "UiRect", "fields": {"anchorMin": [0.5, 0], "anchorMax": [0.5, 0], "position": [0, 300], "size": [400, 400]}},
            {"type": "Joystick", "fields": {"radius": 150}}]}]})";
}

// A box across the flyer's line.
inline std::string wallJson(const std::string& name, const std::string& tag, Vec3 at, Vec3 size, bool trigger = false) {
    nlohmann::json o = {
        {"name", name},
        {"tag", tag},
        {"position", {at.x, at.y, at.z}},
        {"components",
         {{{"type", "BoxCollider"}, {"fields", {{"size", {size.x, size.y, size.z}}, {"isTrigger", trigger}}}}}}};
    return o.dump();
}

inline std::string planetSoundManagerJson() {
    return R"({"name": "SoundManager", "components": [
        {"type": "AudioSource"},
        {"type": "SoundManager", "fields": {"fxSource": {"ref": "SoundManager"}, "coinFx": {"clip": "coin"},
            "gameWinFx": {"clip": "game_win"}, "gameOverFx": {"clip": "game_over"}}}]})";
}

class PlanetTest : public GameSceneTest {
protected:
    // Loads the objects and runs the first frame (the start steps).
    bool load(const std::vector<std::string>& objects) {
        std::string joined;
        for (const std::string& o : objects) joined += (joined.empty() ? "" : ",") + o;
        return GameSceneTest::load(joined);
    }
    RigidBody& body() { return get<RigidBody>("Flyer"); }
    Vec3 at() { return obj("Flyer").transform().position(); }
};

}  // namespace mh::test
