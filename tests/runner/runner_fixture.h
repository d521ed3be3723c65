#pragma once
// Small runner scenes written per test: a car body with four wheels in the
// air (so nothing but the test moves it), track pieces, the level manager.
#include <gtest/gtest.h>

#include <filesystem>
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
#include "games/runner/touch_hold_accelerate.h"
#include "tests/support/fixture.h"
#include "tests/support/game_state.h"
#include "tests/support/scene_builder.h"

namespace mh::test {

// A car floating where it is put: no gravity, four wheels that reach nothing.
// `extra` adds components (the rider, the user control).
inline std::string carJson(const std::string& name, Vec3 at, const std::string& extra = {},
                           const std::string& tag = "Player", Vec3 euler = {}) {
    Obj car(name);
    json wheelRefs = json::array();
    for (const char* wheel : {"WFL", "WFR", "WRL", "WRR"}) wheelRefs.push_back(objectRef(name + "/" + wheel));
    car.tag(tag).at(at).rotation(euler)
        .with("RigidBody", {{"mass", 1000}, {"useGravity", false}})
        .with("BoxCollider", {{"size", {1.8, 1, 4}}})
        .with("CarController", {{"m_WheelColliders", wheelRefs}, {"MaxCarSpeed", 30}, {"m_BrakeTorque", 1000},
                                {"m_ReverseTorque", 300}, {"m_FullTorqueOverAllWheels", 2000},
                                {"m_TractionControl", 0.5}})
        .child(Obj("FlipDetector"));
    for (const char* wheel : {"WFL", "WFR", "WRL", "WRR"})
        car.child(Obj(wheel).with("WheelCollider", {{"radius", 0.3}, {"suspensionDistance", 0.1}}));
    if (extra.empty()) return car;
    // The extra components are scene-data text: ",{...},{...}".
    json doc = car.data();
    for (const json& c : json::parse("[" + extra.substr(extra.find_first_not_of(" \n,")) + "]"))
        doc["components"].push_back(c);
    return doc.dump();
}

class RunnerTest : public ::testing::Test {
protected:
    void SetUp() override {
        registerGameTypes();
        dir = freshDir();
        linkGameAudio(dir);  // freshDir() starts empty
        resetGameState();
        h = std::make_unique<Harness>();
    }
    void TearDown() override {
        h.reset();
        resetGameState();
    }
    void writeTemplate(const std::string& path, const std::string& root) {
        writeFile(dir / "templates" / (path + ".json"), templateText(json::parse(root)));
    }
    // Loads the objects; runs no frame.
    bool loadOnly(const std::string& objects) {
        const std::string file = writeFile(dir / "scene.json", sceneJson(objects));
        return h->loadSceneFile(file);
    }
    // Loads and runs the first frame (the start steps).
    bool load(const std::string& objects) {
        if (!loadOnly(objects)) return false;
        h->step(1);
        return true;
    }
    SceneObject& obj(const std::string& path) {
        SceneObject* o = h->find(path);
        EXPECT_NE(o, nullptr) << path;
        return *o;
    }
    template <class T>
    T& get(const std::string& path) {
        T* c = obj(path).getComponent<T>();
        EXPECT_NE(c, nullptr) << path;
        return *c;
    }
    std::vector<std::string> sounds() const {
        std::vector<std::string> out;
        const nlohmann::json state = h->dump();
        for (const auto& s : state["sounds"]) out.push_back(s["clip"]);
        return out;
    }
    int count(const std::vector<std::string>& list, const std::string& what) const {
        int n = 0;
        for (const auto& s : list) n += s == what;
        return n;
    }
    std::string text(const std::string& path) { return get<TextLabel>(path).text(); }

    std::filesystem::path dir;
    std::unique_ptr<Harness> h;
};

}  // namespace mh::test
