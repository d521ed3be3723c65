#pragma once
// A headless game with one small scene file, for the visual component tests.
#include <gtest/gtest.h>

#include <string>

#include "engine/fx/fx.h"
#include "tests/support/scene_file_test.h"

namespace mh::test {

using FxSceneTest = SceneFileTest;

}  // namespace mh::test
