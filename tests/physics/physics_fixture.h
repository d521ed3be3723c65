/*
 * Gives a physics test a scene to load, steps to run and a record of what its objects heard. A
 * test joins the JSON snippets below into a list of objects, passes it to load, attaches a log
 * where it needs one, steps the harness and then reads positions or events. Gravity is set through
 * a static call, so the fixture saves it before a test and puts it back afterwards.
 */
#pragma once
// A headless game with one small scene file, stepped one physics step per
// frame, and a component that writes down every physics event it hears.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/world_settings.h"
#include "engine/input/input.h"
#include "engine/physics/physics.h"
#include "engine/runtime/harness.h"
#include "tests/support/fixture.h"
#include "tests/support/scene_builder.h"

namespace mh::test {

// Every contact, trigger and pointer event, as "begin Ground", "enter Coin", "down".
class EventLog : public Component {
public:
    std::vector<std::string> events;
    // Grows together with the "begin" entries of events, so begins[i] belongs to the i-th of them.
    std::vector<Contact> begins;

    int count(const std::string& event) const {
        return static_cast<int>(std::count(events.begin(), events.end(), event));
    }
    // Compares the first word only: "begin" counts both "begin Ground" and "begin Crate". The
    // added space keeps a kind from matching a longer word, and the equality takes in events
    // without a name, such as "down".
    int countKind(const std::string& kind) const {
        return static_cast<int>(std::count_if(events.begin(), events.end(), [&](const std::string& e) {
            return e.rfind(kind + " ", 0) == 0 || e == kind;
        }));
    }

    void onContactBegin(const Contact& c) override {
        events.push_back("begin " + c.object->name());
        begins.push_back(c);
    }
    void onContactStay(const Contact& c) override { events.push_back("stay " + c.object->name()); }
    void onContactEnd(const Contact& c) override { events.push_back("end " + c.object->name()); }
    void onTriggerEnter(Collider& other) override { events.push_back("enter " + other.object().name()); }
    void onTriggerExit(Collider& other) override { events.push_back("exit " + other.object().name()); }
    void onPointerDown() override { events.push_back("down"); }
    void onPointerDrag() override { events.push_back("drag"); }
    void onPointerUp() override { events.push_back("up"); }
    void onClick() override { events.push_back("click"); }
};

class PhysicsSceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = freshDir();
        gravity = WorldSettings::gravity();
        WorldSettings::setGravity({0, -9.81f, 0});
        h.setFrameTime(0.02f);  // one physics step a frame
        Input::setScreenSize({1280, 720});  // the pixels below are worked out for this screen
    }
    void TearDown() override { WorldSettings::setGravity(gravity); }

    // The counter gives each scene its own file, S0.json, then S1.json, so one test can load
    // several. A failure is recorded with the harness's error and also returned, so that callers
    // can stop with ASSERT_TRUE.
    bool load(const std::string& objects) {
        const bool ok = h.loadSceneFile(writeFile(dir / ("S" + std::to_string(loads++) + ".json"), sceneJson(objects)));
        EXPECT_TRUE(ok) << h.error();
        return ok;
    }
    template <class T>
    T* get(const std::string& path) {
        SceneObject* o = h.find(path);
        return o ? o->getComponent<T>() : nullptr;
    }
    // Attach before stepping: the log holds only what arrives after it is added.
    EventLog* log(const std::string& path) {
        SceneObject* o = h.find(path);
        return o ? o->addComponent<EventLog>() : nullptr;
    }
    // The path must exist; unlike get, this does not check for null.
    Vec3 position(const std::string& path) { return h.find(path)->transform().position(); }

    std::filesystem::path dir;
    int loads = 0;
    Vec3 gravity;
    Harness h;
};

// Scene-data snippets.
inline std::string ground(float width = 40) {
    // The slab is 1 thick and centred at -0.5, so its top lies at y = 0.
    const std::string w = std::to_string(width);
    return R"({"name": "Ground", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "fields": {"size": [)" +
           w + ", 1, " + w + "]}}]}";
}

// Both field arguments are pasted in unchanged, so each must be a whole JSON object, braces
// included.
inline std::string box(const std::string& name, Vec3 at, const std::string& bodyFields = "{}",
                       const std::string& colliderFields = "{}") {
    return R"({"name": ")" + name + R"(", "position": )" + vec(at).dump() +
           R"(, "components": [{"type": "RigidBody", "fields": )" + bodyFields +
           R"(}, {"type": "BoxCollider", "fields": )" + colliderFields + "}]}";
}

inline std::string staticBox(const std::string& name, Vec3 at, Vec3 size, bool trigger = false) {
    return R"({"name": ")" + name + R"(", "position": )" + vec(at).dump() +
           R"(, "components": [{"type": "BoxCollider", "fields": {"size": )" + vec(size).dump() +
           R"(, "isTrigger": )" + (trigger ? "true" : "false") + "}}]}";
}

}  // namespace mh::test
