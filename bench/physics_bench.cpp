// The cost of our physics step: Bullet plus our bookkeeping (syncing the
// scene, contact and trigger reports), against a bare Bullet world holding
// the same bodies. Boxes fall onto a ground and pile up, so the steps timed
// cover falling, first contacts and resting.
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "engine/physics/physics.h"
#include "engine/runtime/harness.h"

namespace {

constexpr int kSteps = 150;  // 3 s: the boxes land and settle
constexpr float kStep = 0.02f;

mh::Vec3 spot(int i) { return {static_cast<float>(i % 10) * 1.5f - 7, 1.0f + static_cast<float>(i / 100) * 1.5f, static_cast<float>((i / 10) % 10) * 1.5f - 7}; }

std::string sceneFile(int boxes) {
    std::string objects =
        R"({"name": "Ground", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "fields": {"size": [40, 1, 40]}}]})";
    for (int i = 0; i < boxes; ++i) {
        const mh::Vec3 p = spot(i);
        objects += R"(, {"name": "B)" + std::to_string(i) + R"(", "position": [)" + std::to_string(p.x) + ", " +
                   std::to_string(p.y) + ", " + std::to_string(p.z) +
                   R"(], "components": [{"type": "RigidBody"}, {"type": "BoxCollider"}]})";
    }
    const auto path = std::filesystem::temp_directory_path() / ("minihaul_physics_bench_" + std::to_string(boxes) + ".json");
    std::ofstream(path) << R"({"format": 1, "objects": [)" << objects << "]}";
    return path.string();
}

// Our world, its system stepped directly (no frame around it).
struct OurWorld {
    mh::Harness h;
    mh::EngineSystem* world = nullptr;
    explicit OurWorld(const std::string& file) {
        h.loadSceneFile(file);
        world = mh::physicsSystemOf(h.engine());
    }
    void step() { world->physicsStep(kStep); }
};

// The same bodies in Bullet alone.
struct BareWorld {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    btBoxShape groundShape{btVector3(20, 0.5f, 20)};
    btBoxShape boxShape{btVector3(0.5f, 0.5f, 0.5f)};
    std::vector<std::unique_ptr<btRigidBody>> bodies;

    explicit BareWorld(int boxes) {
        world.setGravity(btVector3(0, -9.81f, 0));
        add(0, &groundShape, btVector3(0, -0.5f, 0));
        for (int i = 0; i < boxes; ++i) {
            const mh::Vec3 p = spot(i);
            add(1, &boxShape, btVector3(p.x, p.y, p.z));
        }
    }
    ~BareWorld() {
        for (auto& b : bodies) world.removeRigidBody(b.get());
    }
    void add(float mass, btCollisionShape* shape, btVector3 at) {
        btVector3 inertia(0, 0, 0);
        if (mass > 0) shape->calculateLocalInertia(mass, inertia);
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
        info.m_startWorldTransform.setOrigin(at);
        info.m_angularDamping = 0.05f;
        bodies.push_back(std::make_unique<btRigidBody>(info));
        world.addRigidBody(bodies.back().get());
    }
    void step() { world.stepSimulation(kStep, 0, kStep); }
};

// This thread's CPU time: other work on a busy machine does not count.
double cpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

template <class World>
double timeStep(World& w) {
    const double start = cpuSeconds();
    w.step();
    return cpuSeconds() - start;
}

// One physics step of 50 boxes, averaged over their fall and settling.
void BM_PhysicsStep50Boxes(benchmark::State& state) {
    const std::string file = sceneFile(50);
    for (auto _ : state) {
        state.PauseTiming();
        auto w = std::make_unique<OurWorld>(file);
        state.ResumeTiming();
        for (int i = 0; i < kSteps; ++i) w->step();
        state.PauseTiming();
        w.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kSteps);
    state.counters["us_per_step"] = benchmark::Counter(static_cast<double>(state.iterations() * kSteps),
                                                       benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_PhysicsStep50Boxes)->Unit(benchmark::kMillisecond);

// 200 bodies, ours against bare Bullet in the same run; "ratio" is ours over
// bare (the target is below 1.25).
void BM_PhysicsStep200VsBareBullet(benchmark::State& state) {
    const std::string file = sceneFile(200);
    double ours = 0, bare = 0;
    for (auto _ : state) {
        auto a = std::make_unique<OurWorld>(file);
        auto b = std::make_unique<BareWorld>(200);
        // Step by step, in turn, so both see the same machine.
        for (int i = 0; i < kSteps; ++i) {
            ours += timeStep(*a);
            bare += timeStep(*b);
        }
    }
    const double steps = static_cast<double>(state.iterations()) * kSteps;
    state.counters["ours_ms_per_step"] = ours / steps * 1e3;
    state.counters["bare_ms_per_step"] = bare / steps * 1e3;
    state.counters["ratio"] = bare > 0 ? ours / bare : 0;
}
BENCHMARK(BM_PhysicsStep200VsBareBullet)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
