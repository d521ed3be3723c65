#pragma once
// A small box-clearing scene without gravity, so nothing moves unless the
// test moves it: a road along y = 0, a platform x in [-1, 1] on it, two
// boxes high up and the loader floating between them, the controller with
// the fall rule (below y = -2), a camera with CameraControl and the panels,
// the restart panel naming its cause as "road", "band" or "fall".
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "engine/core/camera.h"
#include "engine/core/world_settings.h"
#include "engine/input/input.h"
#include "engine/physics/physics.h"
#include "engine/ui/image.h"
#include "games/clearbox/camera_control.h"
#include "games/clearbox/level_controller.h"
#include "games/clearbox/loader_player.h"
#include "shell/level_store.h"
#include "tests/support/game_scene_test.h"

namespace mh::test {

// The level template's root object.
inline std::string clearBoxLevel() {
    auto box = [](int n, float x) {
        return R"({"name": "Box)" + std::to_string(n) + R"(", "tag": "BoxRemov", "position": [)" + std::to_string(x) +
               R"(, 8, 0], "components": [{"type": "RigidBody", "fields": {"isKinematic": true}},
                 {"type": "BoxCollider"}, {"type": "clearBox", "fields": {"explosionShot": {"template": "fix/burst"}}}]})";
    };
    return R"({"name": "level", "children": [)" + box(1, -2) + "," + box(2, 1) + R"(,
        {"name": "LoaderPlayer", "position": [0, 5, 0], "components": [
            {"type": "RigidBody", "fields": {"mass": 2}}, {"type": "BoxCollider", "fields": {"size": [1, 0.5, 1]}},
            {"type": "LoaderPlayer", "fields": {"rbGO": {"ref": "LoaderPlayer"}}}]}]})";
}

inline std::string clearBoxScene(const std::string& cameraAt = "[0, 4, -15]", const std::string& extra = {}) {
    return R"({"format": 1, "physics": {"gravity": [0, 0, 0]}, "objects": [
    {"name": "SoundManager", "components": [{"type": "AudioSource"}, {"type": "SoundManager", "fields": {
        "fxSource": {"ref": "SoundManager"}, "buttonPress": {"clip": "button"}, "gameWinFx": {"clip": "game_win"},
        "gameOverFx": {"clip": "game_over"}}}]},
    {"name": "BuildPoint"},
    {"name": "LevelController", "components": [{"type": "LevelController", "fields": {
        "_doroga": {"ref": "Road"}, "_platforma": {"ref": "Platform"},
        "uiFillImage": {"ref": "Canvas/Bar"}, "uiStartText": {"ref": "Canvas/Count"},
        "levelCompleteText": {"ref": "Canvas/LevelComplete/Text"},
        "_levelRestart": {"ref": "Canvas/LevelRestart"}, "_levelComplete": {"ref": "Canvas/LevelComplete"},
        "_buildPoint": {"ref": "BuildPoint"},
        "_levelGame": [{"template": "fix/level"}, {"template": "fix/level"}, {"template": "fix/level"}],
        "levelCauntText": {"ref": "Canvas/LevelText"},
        "_tapText": {"ref": "Canvas/Tap"}, "_moveText": {"ref": "Canvas/Move"}}},
        {"type": "LoaderFall", "fields": {"levelController": {"ref": "LevelController"}, "fallHeight": -2}}]},
    {"name": "Road", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "fields": {"size": [40, 1, 2]}},
        {"type": "Doroga"}]},
    {"name": "Platform", "position": [0, 0.125, 0], "components": [
        {"type": "BoxCollider", "fields": {"size": [2, 0.25, 2]}}, {"type": "Platforma"}]},
    {"name": "Main Camera", "tag": "MainCamera", "position": )" +
           cameraAt + R"(, "components": [{"type": "Camera"},
        {"type": "CameraControl", "fields": {"offset": [0, 0, -15]}}]})" +
           extra + R"(,
    {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "LevelText", "components": [{"type": "UiRect"}, {"type": "TextLabel"}]},
        {"name": "Count", "components": [{"type": "UiRect"}, {"type": "TextLabel"}]},
        {"name": "Bar", "components": [{"type": "UiRect"}, {"type": "Image"}]},
        {"name": "Tap", "components": [{"type": "UiRect"}, {"type": "TextLabel"}]},
        {"name": "Move", "components": [{"type": "UiRect"}, {"type": "TextLabel"}]},
        {"name": "LevelComplete", "components": [{"type": "UiRect"}, {"type": "NextLevelGame5"}], "children": [
            {"name": "Text", "components": [{"type": "UiRect"}, {"type": "TextLabel"}]}]},
        {"name": "LevelRestart", "components": [{"type": "UiRect"}, {"type": "RestartLevelGame5"},
            {"type": "LossReasonText", "fields": {"loaderFall": {"ref": "LevelController"},
                "label": {"ref": "Canvas/LevelRestart/Text"}, "roadText": "road", "bandText": "band",
                "fallText": "fall"}}], "children": [
            {"name": "Text", "components": [{"type": "UiRect"}, {"type": "TextLabel", "fields": {"text": "lost"}}]}]}]}]})";
}

class ClearBoxTest : public GameSceneTest {
protected:
    void SetUp() override {
        GameSceneTest::SetUp();
        writeTemplate("fix/level", clearBoxLevel());
        writeTemplate("fix/burst", R"({"name": "burst"})");
        h->setFrameTime(0.02f);  // one physics step a frame: "one step" means one frame
    }

    // Loads the whole scene document at this level and runs its first frame.
    bool load(const std::string& scene = clearBoxScene(), int level = 1) {
        h->prefs().setInt(keys::Game5ClearBox, level);
        if (!loadDocument(scene)) return false;
        h->step(1);
        return true;
    }

    // Looks the body up on each call, since every load() builds a new loader. It needs a loaded
    // scene: the result of find() is dereferenced unchecked.
    RigidBody& loader() { return *h->find("LoaderPlayer")->getComponent<RigidBody>(); }
    // Puts the loader somewhere, moving or still; the world has no gravity.
    void placeLoader(Vec3 at, Vec3 velocity = {}) {
        loader().setPosition(at);
        loader().setVelocity(velocity);
        // Spin left over from an earlier contact would otherwise carry on after the loader is
        // moved.
        loader().setAngularVelocity({});
    }
    // A few steps on the platform, moving (so nothing is decided yet).
    void brushPlatform() {
        // Resting height on the platform is 0.25 + 0.25 = 0.5, so 0.45 overlaps it by 0.05 and
        // makes contact certain. The sideways speed of 0.2 keeps the loader from counting as at
        // rest.
        placeLoader({0, 0.45f, 0}, {0.2f, 0, 0});
        h->step(3);
    }
    void brushRoad(int steps = 1) {
        // On the road the resting height is 0.25, so 0.2 overlaps it by 0.05. At x = 5 the loader
        // spans 4.5 to 5.5, well past the platform's edge at 1, so only the road is touched.
        placeLoader({5, 0.2f, 0}, {0.2f, 0, 0});
        h->step(steps);
    }
    // With zero velocity and no gravity, a loader placed in open air stays exactly there, so the
    // rest test sees it still from the first of these frames.
    void restAt(Vec3 at, int steps = 3) {
        placeLoader(at);
        h->step(steps);
    }

    // False also for an object that is gone.
    bool shown(const std::string& path) {
        SceneObject* o = h->find(path);
        return o && o->activeInHierarchy();
    }
    float fill() { return get<Image>("Canvas/Bar").fillAmount(); }
    LevelController& controller() { return get<LevelController>("LevelController"); }

    bool tapBox(const std::string& name) {
        SceneObject* box = h->scene().findByName(name);
        if (!box) return false;
        Input::pushTap(Camera::main()->worldToScreenPoint(box->transform().position()).xy());
        h->step(1);
        return h->scene().findByName(name) == nullptr;
    }
};

}  // namespace mh::test
