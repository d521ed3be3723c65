#pragma once
// A headless game with one small scene file, for the visual component tests.
#include <gtest/gtest.h>

#include <string>

#include "engine/fx/fx.h"
#include "engine/input/input.h"
#include "tests/support/scene_file_test.h"

namespace mh::test {

class FxSceneTest : public SceneFileTest {
protected:
    void SetUp() override {
        SceneFileTest::SetUp();
        Input::setScreenSize({1280, 720});  // the pixels below are worked out for this screen
    }
};

}  // namespace mh::test
