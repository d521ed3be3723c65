#pragma once
// Test scenes built with the JSON library instead of glued strings:
//
//   Obj("Car").at(0, 1, 0).tag("Player")
//       .with("RigidBody", {{"mass", 1000}})
//       .with("CarController", {{"m_WheelColliders", {objectRef("Car/WFL")}}})
//       .child(Obj("WFL").with("WheelCollider"));
//   writeFile(dir / "scene.json", sceneJson(camera.text() + "," + car.text()));
//
// Each piece also reads as the text the string fixtures glue together
// (Obj::text()), so a fixture can move over one object at a time.
#include <nlohmann/json.hpp>

#include <string>
#include <utility>
#include <vector>

#include "engine/math/math.h"

namespace mh::test {

using nlohmann::json;

// Field values that name something: an object of the tree, a template, a clip.
inline json objectRef(const std::string& path) { return {{"ref", path}}; }
inline json templateRef(const std::string& path) { return {{"template", path}}; }
inline json clip(const std::string& name) { return {{"clip", name}}; }
// A position, rotation or size as scene data writes it.
inline json vec(float x, float y, float z = 0) { return json::array({x, y, z}); }
inline json vec(Vec3 v) { return vec(v.x, v.y, v.z); }

class Obj {
public:
    explicit Obj(const std::string& name) : j_{{"name", name}} {}

    Obj& tag(const std::string& t) { return set("tag", t); }
    Obj& layer(int l) { return set("layer", l); }
    Obj& inactive() { return set("active", false); }
    Obj& at(float x, float y, float z = 0) { return set("position", vec(x, y, z)); }
    Obj& at(Vec3 v) { return set("position", vec(v)); }
    Obj& rotation(float x, float y, float z) { return set("rotation", vec(x, y, z)); }
    Obj& rotation(Vec3 euler) { return set("rotation", vec(euler)); }
    Obj& scale(float x, float y, float z = 1) { return set("scale", vec(x, y, z)); }
    // A component; `fields` as scene data writes them.
    Obj& with(const std::string& type, json fields = json::object()) {
        json c = {{"type", type}};
        if (!fields.empty()) c["fields"] = std::move(fields);
        j_["components"].push_back(std::move(c));
        return *this;
    }
    Obj& withDisabled(const std::string& type, json fields = json::object()) {
        with(type, std::move(fields));
        j_["components"].back()["enabled"] = false;
        return *this;
    }
    Obj& child(const Obj& c) {
        j_["children"].push_back(c.j_);
        return *this;
    }
    const json& data() const { return j_; }
    std::string text() const { return j_.dump(); }
    operator std::string() const { return text(); }  // for the glued-string fixtures

private:
    template <class V>
    Obj& set(const char* key, V&& value) {
        j_[key] = std::forward<V>(value);
        return *this;
    }
    json j_;
};

// A template document around its root object.
inline std::string templateText(const json& root) { return json{{"format", 1}, {"root", root}}.dump(1); }

// The scene's sound service with every clip set, as each scene of the game has it.
inline Obj soundManager(const std::string& name = "SoundManager") {
    return Obj(name).with("AudioSource").with(
        "SoundManager",
        {{"fxSource", objectRef(name)},         {"buttonPress", clip("button")},     {"gameOverFx", clip("game_over")},
         {"gameWinFx", clip("game_win")}, {"placePart", clip("place_part")},   {"motorFx", clip("motor")},
         {"signalFx", clip("signal")},    {"coinFx", clip("coin")},            {"boxFx", clip("box")},
         {"oilFx", clip("oil")},          {"carbreakFx", clip("car_break")},   {"truckcrashFX", clip("truck_crash")},
         {"cubefinishFX", clip("cube_finish")}, {"cubecolorFX", clip("cube_color")}, {"bombacubeFX", clip("bomb_cube")}});
}

// A button object whose click calls one method on one object.
inline Obj button(const std::string& name, const std::string& target, const std::string& component,
                  const std::string& method, json arg = nullptr) {
    json binding = {{"target", objectRef(target)}, {"component", component}, {"method", method}};
    if (!arg.is_null()) binding["arg"] = std::move(arg);
    return Obj(name).with("Button", {{"onClick", json::array({binding})}});
}

}  // namespace mh::test
