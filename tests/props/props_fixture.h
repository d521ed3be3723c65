/*
 * Builds scene objects as JSON, writes them to disk and loads them back through the harness, so a
 * test's objects take the same route as scene files. The builders nest: components go into an
 * object, objects go into a list, and the list goes to a loader or to the validator. The fixture
 * then steps the loaded scene and reads objects back by path, by name or through the log. An
 * object already asked to be destroyed counts as gone in the existence and name-count readers.
 */
#pragma once
// Small scenes for the prop, hazard and arena tests: objects built as JSON
// values, optional templates written beside the scene, and a few readers.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/input/input.h"
#include "engine/physics/physics.h"
#include "engine/runtime/harness.h"
#include "games/register.h"
#include "tests/support/game_scene_test.h"

namespace mh::test {

using nlohmann::json;

inline json at(Vec3 p) {
    return json::array({p.x, p.y, p.z});
}

inline json object(const std::string& name, Vec3 position, json components, json children = json::array()) {
    json o = {{"name", name}, {"position", at(position)}, {"components", std::move(components)}};
    // The key is left out when there are no children, so a leaf object carries no empty list.
    if (!children.empty()) o["children"] = std::move(children);
    return o;
}

inline json component(const std::string& type, json fields = json::object()) {
    return {{"type", type}, {"fields", std::move(fields)}};
}

// A body that the test moves by its transform (or by velocity when dynamic).
inline json mover(const std::string& name, Vec3 position, bool kinematic, const std::string& tag = "Untagged") {
    json o = object(name, position,
                    {component("RigidBody", {{"isKinematic", kinematic}, {"useGravity", false}}),
                     component("SphereCollider", {{"radius", 0.3}})});
    // The tag sits beside the name at the object's top level, not among a component's fields, so
    // it is added afterwards.
    o["tag"] = tag;
    return o;
}

// What `minihaul validate` says of a build whose one scene, `name`, holds `objects`.
inline std::vector<std::string> validateScene(const std::string& name, const std::vector<json>& objects) {
    // Types are registered before the harness is built and the content validated. An empty result
    // means nothing was reported.
    registerGameTypes();
    const auto dir = freshDir();
    writeFile(dir / "build.json", json{{"scenes", {name}}}.dump());
    writeFile(dir / "scenes" / (name + ".json"), json{{"format", 1}, {"objects", objects}}.dump());
    Harness h(dir.string());
    std::vector<std::string> messages;
    // A harness that fails to start yields its own error as the only message, so callers check
    // both cases alike.
    if (!h.ok()) return {h.error()};
    for (const DataError& e : h.content().validateAll()) messages.push_back(e.text());
    return messages;
}

inline bool mentions(const std::vector<std::string>& messages, const std::string& part) {
    return std::any_of(messages.begin(), messages.end(),
                       [&](const std::string& m) { return m.find(part) != std::string::npos; });
}

class PropsTest : public GameSceneTest {
protected:
    void SetUp() override {
        GameSceneTest::SetUp();
        // A fixed seed makes random draws repeat from test to test, whatever ran before.
        Random::seed(7);
    }
    void writeTemplate(const std::string& path, const json& root) {
        writeFile(dir / "templates" / (path + ".json"), json{{"format", 1}, {"root", root}}.dump(1));
    }
    // Loads the objects; with `start`, runs the first frame (the start steps).
    bool load(const std::vector<json>& objects, bool start = true) {
        // Zero gravity leaves movement to the test, and a 0.02 s step gives 50 physics steps a
        // second. Each load overwrites the same scene.json.
        const json doc = {{"format", 1}, {"physics", {{"gravity", {0, 0, 0}}, {"step", 0.02}}}, {"objects", objects}};
        if (!h->loadSceneFile(writeFile(dir / "scene.json", doc.dump(1)))) return false;
        if (start) h->step(1);
        return true;
    }
    bool exists(const std::string& path) {
        SceneObject* o = h->find(path);
        return o && !o->destroyRequested();
    }
    Vec3 pos(const std::string& path) { return obj(path).transform().position(); }
    void place(const std::string& path, Vec3 p) { obj(path).transform().setPosition(p); }
    int countNamed(const std::string& name) {
        int n = 0;
        // Compares the object's own name, not its path, so same-named objects under different
        // parents all count.
        h->scene().forEachObject([&](SceneObject& o) { n += o.name() == name && !o.destroyRequested(); });
        return n;
    }
    int logged(const std::string& line) const {
        int n = 0;
        // The whole line must match, unlike the substring search in mentions(), and repeats add
        // up.
        for (const std::string& l : Log::lines()) n += l == line;
        return n;
    }
};

}  // namespace mh::test
