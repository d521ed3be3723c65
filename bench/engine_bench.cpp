// Engine costs a player feels: loading a scene, reloading it, one frame.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/time.h"
#include "engine/data/registry.h"
#include "engine/runtime/harness.h"

namespace mh {
namespace {

// A component with a small frame step; `turn` makes it rotate its object
// too, to see the engine's share of a frame beside the transform maths.
class Spinner final : public Component {
public:
    static void describe(TypeInfo<Spinner>& t) {
        t.field("speed", &Spinner::speed);
        t.field("turn", &Spinner::turn);
    }
    float speed = 90;
    float angle = 0;
    bool turn = false;
    void onFrame() override {
        angle += speed * Time::deltaTime();
        if (turn) transform().rotate(Vec3::up(), speed * Time::deltaTime());
    }
};

// A content folder with one scene of `count` objects in groups of ten.
std::string makeContent(const std::string& name, int count, bool turn = false) {
    registerType<Spinner>("Spinner");
    auto dir = std::filesystem::temp_directory_path() / ("minihaul-bench-" + name);
    std::filesystem::create_directories(dir / "scenes");
    std::ofstream(dir / "build.json") << R"({"scenes": [")" << name << R"("]})";
    std::ofstream s(dir / "scenes" / (name + ".json"));
    s << R"({"format": 1, "objects": [)";
    for (int g = 0; g < count / 10; ++g) {
        s << (g ? "," : "") << R"({"name": "Group)" << g << R"(", "position": [)" << g << R"(, 0, 0], "children": [)";
        for (int i = 0; i < 9; ++i)
            s << (i ? "," : "") << R"({"name": "Item)" << i << R"(", "tag": "Item", "position": [0, )" << i
              << R"(, 0], "rotation": [0, 90, 0], "components": [{"type": "Spinner", "fields": {"speed": )" << (i + 1)
              << R"(, "turn": )" << (turn ? "true" : "false") << "}}]}";
        s << "]}";
    }
    s << "]}";
    return dir.string();
}

void BM_LoadAndStart2000(benchmark::State& state) {
    std::string dir = makeContent("Big", 2000);
    for (auto _ : state) {
        Harness h(dir);  // a fresh library: the file is read and checked too
        h.loadScene("Big");
        h.step(1);
        benchmark::DoNotOptimize(h.scene().objectCount());
    }
}
BENCHMARK(BM_LoadAndStart2000)->Unit(benchmark::kMillisecond);

void BM_Reload500(benchmark::State& state) {
    std::string dir = makeContent("Mid", 500);
    Harness h(dir);
    h.loadScene("Mid");
    for (auto _ : state) {
        h.engine().loadNow(SceneRequest{"Mid", -1});
        benchmark::DoNotOptimize(h.scene().objectCount());
    }
}
BENCHMARK(BM_Reload500)->Unit(benchmark::kMicrosecond);

// Unloading a scene of N root objects: linear in N (it was quadratic once).
void BM_UnloadRoots(benchmark::State& state) {
    Engine engine;
    for (auto _ : state) {
        state.PauseTiming();
        for (int i = 0; i < state.range(0); ++i) engine.scene().createObject("Root");
        state.ResumeTiming();
        engine.scene().destroyAll();
    }
}
BENCHMARK(BM_UnloadRoots)->Arg(25000)->Arg(200000)->Unit(benchmark::kMillisecond);

void runFrames(benchmark::State& state, const char* name, bool turn) {
    std::string dir = makeContent(name, 1110, turn);  // 111 groups: 999 spinners
    Harness h(dir);
    h.loadScene(name);
    h.step(1);
    for (auto _ : state) h.step(1);
    state.SetItemsProcessed(state.iterations() * 999);
}

void BM_Frame1000(benchmark::State& state) { runFrames(state, "Frame", false); }
BENCHMARK(BM_Frame1000)->Unit(benchmark::kMicrosecond);

void BM_Frame1000Turning(benchmark::State& state) { runFrames(state, "Turning", true); }
BENCHMARK(BM_Frame1000Turning)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace mh
