#pragma once
// A small content folder per test: a build list, scenes written by the test,
// and the game's own clips, so the sounds a test hears are the real ones.
#include <gtest/gtest.h>

#include <filesystem>
#include <initializer_list>
#include <string>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/runtime/harness.h"
#include "shell/shell.h"
#include "tests/support/fixture.h"
#include "tests/support/scene_builder.h"

namespace mh::test {

class ShellTest : public ::testing::Test {
protected:
    void SetUp() override {
        registerEngineTypes();
        registerShellTypes();
        dir = freshDir();
        linkGameAudio(dir);  // freshDir() starts empty
    }

    void buildList(std::initializer_list<std::string> scenes) {
        std::string list;
        for (const auto& s : scenes) list += (list.empty() ? "\"" : ", \"") + s + "\"";
        writeFile(dir / "build.json", "{\"scenes\": [" + list + "]}");
    }
    void scene(const std::string& name, const std::string& objects) {
        writeFile(dir / "scenes" / (name + ".json"), sceneJson(objects));
    }

    // The clip names of every sound of the run, in order.
    static std::vector<std::string> sounds(const Harness& h) {
        std::vector<std::string> out;
        const nlohmann::json state = h.dump();  // kept: a loop over a temporary's member would dangle
        for (const auto& s : state["sounds"]) out.push_back(s["clip"]);
        return out;
    }
    static std::vector<std::string> adEvents(const Harness& h) {
        std::vector<std::string> out;
        const nlohmann::json state = h.dump();
        for (const auto& e : state["ads"]) out.push_back(e["event"]);
        return out;
    }

    std::filesystem::path dir;
};

}  // namespace mh::test
