#pragma once
// Small truck-assembly scenes written per test, played through the pointer.
//
// The screen is 1024 x 512 under an orthographic camera of half-height 4, so
// one world unit is exactly 64 pixels and screen-to-world maths is exact in
// binary: a drop "exactly 1.5 units" away really is 1.5, not 1.4999999.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/runtime/harness.h"
#include "games/assembly/part_bottom.h"
#include "games/register.h"
#include "tests/support/game_scene_test.h"
#include "tests/support/game_state.h"
#include "tests/support/scene_builder.h"

namespace mh::test {

inline std::string cameraJson() {
    return Obj("Main Camera").tag("MainCamera").at(0, 0, -10).with("Camera", {{"orthographic", true}, {"orthographicSize", 4}});
}

// A loose part of 1 x 1 units at its tray place and tray scale, aimed at `target`.
inline std::string partJson(const std::string& name, float x, float y, float trayScale, const std::string& target) {
    return Obj(name)
        .at(x, y)
        .scale(trayScale, trayScale)
        .with("PartBottom", {{"partTop", objectRef(target)}})
        .with("BoxCollider2D", {{"size", {1, 1}}});
}

inline std::string markerJson(const std::string& name, float x, float y) { return Obj(name).at(x, y); }

class AssemblyTest : public GameSceneTest {
protected:
    void SetUp() override {
        GameSceneTest::SetUp();
        newHarness();
    }
    // A fresh run: no sounds, loads or prefs from before.
    void newHarness() {
        h.reset();
        h = std::make_unique<Harness>();
        Input::setScreenSize({1024, 512});
    }

    static Vec2 toScreen(Vec2 world) { return {512 + 64 * world.x, 256 - 64 * world.y}; }
    Vec2 at(const std::string& path) { return obj(path).transform().position().xy(); }
    float scale(const std::string& path) { return obj(path).transform().localScale().x; }

    // A finger goes down at `from`, moves to `to` over a few frames and lifts.
    void press(Vec2 world) {
        Input::pushPointerDown(toScreen(world));
        h->step(1);
    }
    void moveTo(Vec2 world) {
        Input::pushPointerMove(toScreen(world));
        h->step(1);
    }
    void release() {
        Input::pushPointerUp();
        h->step(1);
    }
    void drag(Vec2 from, Vec2 to) {
        press(from);
        moveTo((from + to) * 0.5f);
        moveTo(to);
        release();
    }

};

}  // namespace mh::test
