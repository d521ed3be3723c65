#pragma once
// A headless game with one small scene file, for the UI and tween tests,
// and a component whose by-name methods record how buttons called them.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "engine/core/time.h"
#include "engine/data/registry.h"
#include "engine/input/input.h"
#include "engine/runtime/harness.h"
#include "engine/ui/ui.h"
#include "tests/support/scene_file_test.h"

namespace mh::test {

class ClickRecorder final : public Component {
public:
    static void describe(TypeInfo<ClickRecorder>& t) {
        t.method("Ping", &ClickRecorder::Ping);
        t.method("Level", &ClickRecorder::Level);
        t.method("Open", &ClickRecorder::Open);
    }
    void Ping() { calls.push_back("Ping"); }
    void Level(int n) { calls.push_back("Level " + std::to_string(n)); }
    void Open(const std::string& scene) { calls.push_back("Open " + scene); }
    std::vector<std::string> calls;
};

// A binding to the recorder on the root object "Menu"; argJson may be empty.
inline std::string bind(const std::string& method, const std::string& argJson = "") {
    std::string b = R"({"target": {"ref": "Menu"}, "component": "UiTestRecorder", "method": ")" + method + "\"";
    if (!argJson.empty()) b += ", \"arg\": " + argJson;
    return b + "}";
}

// A UI object: a rect of `size` canvas units at `position` from the
// parent's centre, plus these components (JSON, comma separated).
inline std::string uiObject(const std::string& name, const std::string& position, const std::string& size,
                            const std::string& components = "", const std::string& extra = "") {
    std::string c = R"({"type": "UiRect", "fields": {"position": )" + position + R"(, "size": )" + size + "}}";
    if (!components.empty()) c += ", " + components;
    return R"({"name": ")" + name + R"(", "components": [)" + c + "]" + (extra.empty() ? "" : ", " + extra) + "}";
}

// A canvas laid out for 640 x 360, so on the 1280 x 720 headless screen one
// canvas unit is two pixels and the canvas centre is the screen centre.
inline std::string canvas(const std::string& children, const std::string& fields = "") {
    std::string f = R"("referenceResolution": [640, 360])";
    if (!fields.empty()) f = fields;
    return R"({"name": "Canvas", "components": [{"type": "Canvas", "fields": {)" + f + R"(}}], "children": [)" +
           children + "]}";
}

inline std::string menu() {
    return R"({"name": "Menu", "components": [{"type": "UiTestRecorder"}]})";
}

class UiSceneTest : public SceneFileTest {
protected:
    void SetUp() override {
        registerType<ClickRecorder>("UiTestRecorder");
        SceneFileTest::SetUp();
        Input::setScreenSize({1280, 720});  // the pixels below are worked out for this screen
    }
    // Plays a timeline whose times count from now, for `seconds`. (Timeline
    // times are game time, which runs on across the loads of one test.)
    void play(const std::string& timeline, float seconds = 0.2f) {
        std::string shifted;
        std::istringstream lines(timeline);
        for (std::string line; std::getline(lines, line);) {
            if (line.find_first_not_of(" \t") == std::string::npos) continue;
            std::size_t end = 0;
            const double t = std::stod(line, &end);
            std::ostringstream at;
            at.precision(10);
            at << Time::timePrecise() + t;
            shifted += at.str() + line.substr(end) + "\n";
        }
        std::string error;
        ASSERT_TRUE(h.setTimeline(shifted, "test", error)) << error;
        h.runFor(seconds);
    }
    std::vector<std::string> calls() {
        ClickRecorder* r = get<ClickRecorder>("Menu");
        return r ? r->calls : std::vector<std::string>{"(no Menu)"};
    }
};

}  // namespace mh::test
