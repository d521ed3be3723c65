// The cost of our physics step: Bullet plus our bookkeeping (syncing the
// scene, contact and trigger reports), against a bare Bullet world holding
// the same bodies. Boxes fall onto a ground and pile up, so the steps timed
// cover falling, first contacts and resting.
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "engine/physics/physics.h"
#include "engine/physics/rigid_body.h"
#include "engine/runtime/harness.h"

namespace {

constexpr int kSteps = 150;  // 3 s: the boxes land and settle
constexpr float kStep = 0.02f;
// RigidBody's default angular drag of 0.05 as Bullet damping at kStep
// (engine/physics/world_sync.cpp, bulletDamping).
const float kAngularDamping = 1.0f - std::pow(1.0f / (1.0f + 0.05f * kStep), 1.0f / kStep);

// Boxes stand in a square grid of columns 1.5 apart, layers 1.5 apart: ten
// by ten up to 400 boxes (the 200-box row's pile), wider above so that a
// big pile is about four layers deep.
int gridSide(int boxes) {
    int side = 10;
    while (side * side * 4 < boxes) ++side;
    return side;
}

float groundSize(int boxes) { return std::max(40.0f, static_cast<float>(gridSide(boxes)) * 1.5f + 10); }

mh::Vec3 spot(int i, int side) {
    const float half = static_cast<float>(side / 2) * 1.5f - 0.5f;
    return {static_cast<float>(i % side) * 1.5f - half, 1.0f + static_cast<float>(i / (side * side)) * 1.5f,
            static_cast<float>((i / side) % side) * 1.5f - half};
}

std::string sceneFile(int boxes) {
    const std::string g = std::to_string(groundSize(boxes));
    std::string objects = R"({"name": "Ground", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "fields": {"size": [)" +
                          g + ", 1, " + g + "]}}]}";
    const int side = gridSide(boxes);
    for (int i = 0; i < boxes; ++i) {
        const mh::Vec3 p = spot(i, side);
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
    int sleeping() {
        int n = 0;
        for (mh::SceneObject* o : h.scene().roots())
            if (const auto* rb = o->getComponent<mh::RigidBody>(); rb && rb->isSleeping()) ++n;
        return n;
    }
};

// The engine's pool sizes (engine/physics/internal/world.h).
btDefaultCollisionConstructionInfo pools() {
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = 256;
    info.m_defaultMaxCollisionAlgorithmPoolSize = 256;
    return info;
}

// The same bodies in Bullet alone, with the engine's damping for its
// default angular drag of 0.05 at this step.
struct BareWorld {
    btDefaultCollisionConfiguration config{pools()};
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    btBoxShape groundShape;
    btBoxShape boxShape{btVector3(0.5f, 0.5f, 0.5f)};
    std::vector<std::unique_ptr<btRigidBody>> bodies;

    explicit BareWorld(int boxes) : groundShape(btVector3(groundSize(boxes) / 2, 0.5f, groundSize(boxes) / 2)) {
        world.setGravity(btVector3(0, -9.81f, 0));
        add(0, &groundShape, btVector3(0, -0.5f, 0));
        const int side = gridSide(boxes);
        for (int i = 0; i < boxes; ++i) {
            const mh::Vec3 p = spot(i, side);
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
        info.m_angularDamping = kAngularDamping;
        bodies.push_back(std::make_unique<btRigidBody>(info));
        world.addRigidBody(bodies.back().get());
    }
    void step() { world.stepSimulation(kStep, 0, kStep); }
    int sleeping() const {
        int n = 0;
        for (const auto& b : bodies) n += b->getInvMass() > 0 && !b->isActive();
        return n;
    }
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

// The scaling rows: N boxes, ours against bare Bullet, step by step in turn.
// Awake: the steps of the fall and first contacts (kSteps from the drop).
// Asleep: after kSettle steps, when every box sleeps ("sleeping" counts them
// in each world), the steps of a pile that nothing moves.
constexpr int kSettle = 400;
constexpr int kAsleepSteps = 300;

void stepsAgainstBare(benchmark::State& state, bool asleep) {
    const int boxes = static_cast<int>(state.range(0));
    const std::string file = sceneFile(boxes);
    double ours = 0, bare = 0;
    int oursSleeping = 0, bareSleeping = 0;
    const int timed = asleep ? kAsleepSteps : kSteps;
    for (auto _ : state) {
        auto a = std::make_unique<OurWorld>(file);
        auto b = std::make_unique<BareWorld>(boxes);
        for (int i = 0; asleep && i < kSettle; ++i) {
            a->step();
            b->step();
        }
        for (int i = 0; i < timed; ++i) {
            ours += timeStep(*a);
            bare += timeStep(*b);
        }
        oursSleeping = a->sleeping();
        bareSleeping = b->sleeping();
    }
    const double steps = static_cast<double>(state.iterations()) * timed;
    state.counters["ours_ms_per_step"] = ours / steps * 1e3;
    state.counters["bare_ms_per_step"] = bare / steps * 1e3;
    state.counters["ratio"] = bare > 0 ? ours / bare : 0;
    state.counters["sleeping"] = oursSleeping;
    state.counters["bare_sleeping"] = bareSleeping;
}

void BM_PhysicsAwakeVsBare(benchmark::State& state) { stepsAgainstBare(state, false); }
void BM_PhysicsAsleepVsBare(benchmark::State& state) { stepsAgainstBare(state, true); }
BENCHMARK(BM_PhysicsAwakeVsBare)->Unit(benchmark::kMillisecond)->Arg(200)->Arg(800)->Arg(3200)->Arg(12800)->Iterations(1);
BENCHMARK(BM_PhysicsAsleepVsBare)->Unit(benchmark::kMillisecond)->Arg(200)->Arg(800)->Arg(3200)->Arg(12800)->Iterations(1);

// Loading N boxes (reading and checking the file, building the scene) and
// the first step, against bare Bullet making the same world and stepping it
// once; then our unload of them (a scene with nothing in it replaces them).
void BM_PhysicsLoadAndUnload(benchmark::State& state) {
    const int boxes = static_cast<int>(state.range(0));
    const std::string file = sceneFile(boxes);
    const std::string empty = sceneFile(0);
    double load = 0, firstStep = 0, bareLoad = 0, unload = 0;
    for (auto _ : state) {
        mh::Harness h;
        double start = cpuSeconds();
        h.loadSceneFile(file);
        const double built = cpuSeconds();
        mh::physicsSystemOf(h.engine())->physicsStep(kStep);
        load += cpuSeconds() - start;
        firstStep += cpuSeconds() - built;
        h.step(1);  // the components start, as they do before any scene of the game's goes
        start = cpuSeconds();
        h.loadSceneFile(empty);
        unload += cpuSeconds() - start;
        start = cpuSeconds();
        auto b = std::make_unique<BareWorld>(boxes);
        b->step();
        bareLoad += cpuSeconds() - start;
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["load_and_step_ms"] = load / n * 1e3;
    state.counters["bare_load_and_step_ms"] = bareLoad / n * 1e3;
    state.counters["of_which_first_step_ms"] = firstStep / n * 1e3;
    state.counters["load_ratio"] = bareLoad > 0 ? load / bareLoad : 0;
    state.counters["unload_ms"] = unload / n * 1e3;
}
BENCHMARK(BM_PhysicsLoadAndUnload)->Unit(benchmark::kMillisecond)->Arg(200)->Arg(800)->Arg(3200)->Arg(12800)->Iterations(3);

}  // namespace
