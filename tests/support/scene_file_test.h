#pragma once
// A headless game that loads small scene files written by the test.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/runtime/harness.h"
#include "tests/support/fixture.h"

namespace mh::test {

class SceneFileTest : public ::testing::Test {
protected:
    void SetUp() override { dir = freshDir(); }
    // Loads a scene made of these objects (JSON, comma separated).
    // Each load gets a file of its own, so a reload never reads a stale one.
    bool load(const std::string& objects) {
        return h.loadSceneFile(writeFile(dir / ("S" + std::to_string(loads++) + ".json"), sceneJson(objects)));
    }
    template <class T>
    T* get(const std::string& path) {
        SceneObject* o = h.find(path);
        return o ? o->getComponent<T>() : nullptr;
    }

    std::filesystem::path dir;
    int loads = 0;
    Harness h;
};

}  // namespace mh::test
