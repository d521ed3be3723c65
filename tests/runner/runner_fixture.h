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
#include "tests/support/game_scene_test.h"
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

class RunnerTest : public GameSceneTest {
protected:
    int count(const std::vector<std::string>& list, const std::string& what) const {
        int n = 0;
        for (const auto& s : list) n += s == what;
        return n;
    }
};

}  // namespace mh::test
