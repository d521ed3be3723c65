#pragma once
// Small road-tile scenes written per test: a top-down camera, the sound
// service, the controller with a template table, and levels made of a few
// tiles, markers and a truck, placed where each test needs them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/camera.h"
#include "engine/core/random.h"
#include "engine/input/input.h"
#include "games/roadtiles/controller_game4.h"
#include "games/roadtiles/move_truck_petnashki.h"
#include "games/roadtiles/road_rotation.h"
#include "tests/support/game_scene_test.h"

namespace mh::test {

inline std::string num(float v) {
    return std::to_string(v);
}

// One tile of a fixture level: its class, where it sits and the yaw it is placed with.
struct TileSpec {
    std::string type;  // RoadRotation, RoadRotationLine or RoadRotationNo
    float x = 0;
    float yaw = 0;
};

inline std::string tileJson(const TileSpec& t, int i) {
    const bool route = t.type != "RoadRotationNo";
    return R"({"name": "T)" + std::to_string(i) + R"(", "tag": ")" + (route ? "Track" : "Untagged") +
           R"(", "position": [)" + num(t.x) + R"(, 0, 0], "rotation": [0, )" + num(t.yaw) +
           R"(, 0], "components": [{"type": ")" + t.type +
           R"("}, {"type": "BoxCollider", "fields": {"size": [9, 1, 9]}}]})";
}

inline std::string markerJson(const std::string& name, Vec3 at) {
    return R"({"name": ")" + name + R"(", "tag": "WayPoint", "position": [)" + num(at.x) + ", " + num(at.y) + ", " +
           num(at.z) + "]}";
}

// The engine sound's fields, the clips coming from the game's own folder.
inline std::string carAudioJson(const std::string& style, float rolloff) {
    return R"({"type": "CarAudioGame4", "fields": {"engineSoundStyle": ")" + style +
           R"(", "lowAccelClip": {"clip": "engine_low_accel"}, "lowDecelClip": {"clip": "engine_low_decel"},
           "highAccelClip": {"clip": "engine_high_accel"}, "highDecelClip": {"clip": "engine_high_decel"},
           "maxRolloffDistance": )" +
           num(rolloff) + "}}";
}

inline std::string truckJson(Vec3 at, const std::string& audio = {}) {
    return R"({"name": "Truck", "position": [)" + num(at.x) + ", " + num(at.y) + ", " + num(at.z) +
           R"(], "components": [{"type": "RigidBody", "fields": {"isKinematic": true, "useGravity": false}},
           {"type": "MoveTruckPetnashki"})" +
           (audio.empty() ? "" : ", " + audio) + "]}";
}

// Yaws that come out as `wanted` after the start turns the given seed will
// draw, tile by tile in start order (the controller draws nothing here: it
// has no scenery).
inline std::vector<float> placedFor(std::uint64_t seed, const std::vector<float>& wanted) {
    Random::seed(seed);
    std::vector<float> out;
    for (float w : wanted) {
        const int turn = Random::range(0, 2) == 0 ? 90 : 180;
        float yaw = w - static_cast<float>(turn);
        while (yaw < 0) yaw += 360;
        out.push_back(yaw);
    }
    return out;
}

class RoadTilesTest : public GameSceneTest {
protected:
    static constexpr std::uint64_t kSeed = 23;

    // The route-complete flag outlives scenes: no test starts with another's truck driving.
    void SetUp() override {
        ControllerGame4::moveTruckPlayer = false;
        GameSceneTest::SetUp();
    }
    void TearDown() override {
        GameSceneTest::TearDown();
        ControllerGame4::moveTruckPlayer = false;
    }

    void writeLevel(const std::string& name, const std::string& children) {
        writeTemplate("rt/" + name, R"({"name": ")" + name + R"(", "children": [)" + children + "]}");
    }
    // A level of tiles along x, with markers and a truck when given.
    void writeTiles(const std::string& name, const std::vector<TileSpec>& tiles, const std::string& more = {}) {
        std::string children;
        for (std::size_t i = 0; i < tiles.size(); ++i)
            children += (i ? "," : "") + tileJson(tiles[i], static_cast<int>(i));
        if (!more.empty()) children += (children.empty() ? "" : ",") + more;
        writeLevel(name, children);
    }
    // The scene around a template table of `levels` (element 0 first).
    std::string sceneObjects(const std::vector<std::string>& levels) const {
        std::string table;
        for (std::size_t i = 0; i < levels.size(); ++i)
            table += std::string(i ? "," : "") + R"({"template": "rt/)" + levels[i] + "\"}";
        return R"({"name": "Main Camera", "tag": "MainCamera", "position": [0, 50, 0], "rotation": [90, 0, 0],
              "components": [{"type": "Camera", "fields": {"orthographic": true, "orthographicSize": 40}}]},
            {"name": "SoundManager", "components": [{"type": "AudioSource"},
              {"type": "SoundManager", "fields": {"fxSource": {"ref": "SoundManager"},
                "buttonPress": {"clip": "button"}, "motorFx": {"clip": "motor"}, "gameWinFx": {"clip": "game_win"}}}]},
            {"name": "LevelController", "components": [{"type": "ControllerGame4", "fields": {
              "_buildPoint": {"ref": "BuildPoint"}, "_levelComplete": {"ref": "Panel"},
              "levelCauntText": {"ref": "Canvas/LevelText"}, "_levelGame": [)" +
               table + R"(]}}]},
            {"name": "BuildPoint"},
            {"name": "Panel"},
            {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
              {"name": "LevelText", "components": [{"type": "UiRect"}, {"type": "TextLabel"}]}]})";
    }
    // Loads a scene whose table is element 0 and `level`, builds level 1;
    // seeds the start turns; runs the first frame when `start`.
    bool load(const std::string& level, bool start = true) {
        if (!loadOnly(sceneObjects({level, level}))) return false;
        Random::seed(kSeed);
        if (start) h->step(1);
        return true;
    }

    ControllerGame4& controller() { return get<ControllerGame4>("LevelController"); }
    SceneObject& tile(int i) { return *h->find("BuildPoint/" + levelName + "/T" + std::to_string(i)); }
    float yaw(int i) { return tile(i).transform().eulerAngles().y; }
    RoadTile& tileComponent(int i) { return *tile(i).getComponent<RoadTile>(); }
    // A tap through the pointer, where the camera shows the tile.
    void tap(int i) {
        const Vec3 p = Camera::main()->worldToScreenPoint(tile(i).transform().position());
        Input::pushTap(p.xy());
        h->step(1);
    }
    std::string levelName = "level";
};

}  // namespace mh::test
