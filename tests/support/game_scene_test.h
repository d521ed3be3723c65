#pragma once
// What the game fixtures share: a fresh folder with the game's clips linked
// in, a fresh harness over it, no process-wide state from another test, and
// the lookups their tests use.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/runtime/harness.h"
#include "engine/ui/text_label.h"
#include "games/register.h"
#include "tests/support/fixture.h"
#include "tests/support/game_state.h"

namespace mh::test {

class GameSceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        registerGameTypes();
        resetGameState();
        dir = freshDir();
        linkGameAudio(dir);  // freshDir() starts empty
        h = std::make_unique<Harness>();
    }
    void TearDown() override {
        h.reset();
        resetGameState();
    }
    // A new game for the next case of a table: no scene, no input, an empty
    // log (a new harness clears both), the same folder.
    void newHarness() {
        h.reset();
        h = std::make_unique<Harness>();
    }

    void writeTemplate(const std::string& path, const std::string& root) {
        writeFile(dir / "templates" / (path + ".json"), "{\"format\": 1, \"root\": " + root + "}");
    }
    // Loads a whole scene document (its physics settings too); runs no frame.
    bool loadDocument(const std::string& document) { return h->loadSceneFile(writeFile(dir / "scene.json", document)); }
    // Loads the objects; runs no frame.
    bool loadOnly(const std::string& objects) { return loadDocument(sceneJson(objects)); }
    // Loads and runs the first frame (the start steps); false, with the log
    // holding why, on a data error.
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
    bool active(const std::string& path) { return obj(path).activeInHierarchy(); }
    std::string text(const std::string& path) { return get<TextLabel>(path).text(); }

    // Every clip started so far, in order.
    std::vector<std::string> sounds() const {
        std::vector<std::string> out;
        const nlohmann::json state = h->dump();  // kept: the loop reads into it
        for (const auto& s : state["sounds"]) out.push_back(s["clip"]);
        return out;
    }
    int sounds(const std::string& clip) const {
        int n = 0;
        for (const std::string& s : sounds()) n += s == clip;
        return n;
    }
    // How often the log holds this line.
    static int logCount(const std::string& line) {
        int n = 0;
        for (const auto& l : Log::lines()) n += l == line;
        return n;
    }

    std::filesystem::path dir;
    std::unique_ptr<Harness> h;
};

}  // namespace mh::test
