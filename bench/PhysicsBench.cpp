// Physics queries and steps on a battle-like scene: a field of 100 one-metre blocks (five
// wide, twenty rows) with 500 enemy-sized spheres scattered around it. Our world is measured
// against a general-purpose collision library on the same scene and the same seeded queries,
// in two ways:
//   - its whole contact query (contactTest), which also builds contact manifolds;
//   - BM_PhysicsOverlapSphereVsLibraryBroadphase: the library's own broadphase (an AABB
//     query of its dynamic tree) followed by the same exact sphere test ours makes, timed
//     turn about with ours in one benchmark, the hit counts of every query checked equal:
//     the comparison that holds against the best the library can do.
// The broadphase against testing everything is in BroadphaseBench.cpp.
//
// BM_PhysicsOverlapSphereVsStaticGrid times ours against a static uniform grid of 2 m cells
// holding the same scene as flat arrays (each item in the cell of its centre, built once by
// counting sort), with the same exact test and the hit counts of every query checked equal.
//
// Targets: overlap at least 2x the library's broadphase with the same exact test (x), and
// at least 1.5x the static grid; rays at least level with the library.
#include "bench/SideBySide.h"
#include "bench/UniformGrid.h"
#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <memory>
#include <vector>

#ifdef IRONBORE_HAVE_BULLET
#include <btBulletCollisionCommon.h>
#endif

namespace {

constexpr int QUERY_COUNT = 4096;
constexpr float ENEMY_RADIUS = 0.5f;

struct Placement {
    std::vector<glm::vec3> blocks;
    std::vector<glm::vec3> enemies;
    std::vector<glm::vec3> points; // query origins
    std::vector<glm::vec3> dirs;   // unit ray directions, mostly level
};

const Placement& BattleField() {
    static const Placement p = [] {
        Placement out;
        engine::Random rng(777);
        for (int row = 0; row < 20; ++row)
            for (int col = 0; col < 5; ++col)
                out.blocks.emplace_back(static_cast<float>(col) - 2.0f, 0.5f, static_cast<float>(row) * 2.0f);
        for (int i = 0; i < 500; ++i)
            out.enemies.emplace_back(rng.Range(-25.0f, 25.0f), rng.Range(0.5f, 1.0f),
                                     rng.Range(-10.0f, 60.0f));
        for (int i = 0; i < QUERY_COUNT; ++i) {
            out.points.emplace_back(rng.Range(-25.0f, 25.0f), rng.Range(0.2f, 1.5f),
                                    rng.Range(-10.0f, 60.0f));
            out.dirs.push_back(glm::normalize(
                glm::vec3(rng.Range(-1.0f, 1.0f), rng.Range(-0.1f, 0.1f), rng.Range(-1.0f, 1.0f)) +
                glm::vec3(0.0f, 0.0f, 1e-3f)));
        }
        return out;
    }();
    return p;
}

// Our side of the scene, in a fresh engine.
struct OurScene {
    engine::Engine engine;
    explicit OurScene(const Placement& p) {
        engine::Scene& scene = engine.GetScene();
        for (glm::vec3 b : p.blocks) {
            engine::GameObject& o = scene.CreateObject("block");
            o.GetTransform().SetPosition(b);
            o.AddComponent<engine::BoxCollider>(glm::vec3(1.0f));
        }
        for (glm::vec3 e : p.enemies) {
            engine::GameObject& o = scene.CreateObject("enemy");
            o.GetTransform().SetPosition(e);
            o.AddComponent<engine::SphereCollider>(ENEMY_RADIUS);
        }
    }
    engine::PhysicsWorld& World() { return engine.Physics(); }
};

} // namespace

static void BM_PhysicsOverlapSphere(benchmark::State& state) {
    const Placement& p = BattleField();
    OurScene scene(p);
    const float radius = static_cast<float>(state.range(0));
    std::vector<engine::Collider*> found;
    size_t i = 0, total = 0;
    for (auto _ : state) {
        total += scene.World().OverlapSphere(p.points[i], radius, found);
        benchmark::DoNotOptimize(found.data());
        i = (i + 1) % QUERY_COUNT;
    }
    state.counters["hits"] =
        benchmark::Counter(static_cast<double>(total) / static_cast<double>(state.iterations()));
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
}
BENCHMARK(BM_PhysicsOverlapSphere)->Arg(1)->Arg(3)->Arg(10);

static void BM_PhysicsRaycast(benchmark::State& state) {
    const Placement& p = BattleField();
    OurScene scene(p);
    const float length = static_cast<float>(state.range(0));
    size_t i = 0, hits = 0;
    for (auto _ : state) {
        const auto hit = scene.World().Raycast(p.points[i], p.dirs[i], length);
        hits += hit.has_value();
        benchmark::DoNotOptimize(hit);
        i = (i + 1) % QUERY_COUNT;
    }
    state.counters["hitRate"] =
        benchmark::Counter(static_cast<double>(hits) / static_cast<double>(state.iterations()));
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
}
BENCHMARK(BM_PhysicsRaycast)->Arg(2)->Arg(10)->Arg(50);

#ifdef IRONBORE_HAVE_BULLET
namespace {

struct LibraryScene {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btCollisionWorld world{&dispatcher, &broadphase, &config};
    btBoxShape box{btVector3(0.5f, 0.5f, 0.5f)};
    btSphereShape sphere{ENEMY_RADIUS};
    std::vector<std::unique_ptr<btCollisionObject>> objects;

    explicit LibraryScene(const Placement& p) {
        for (glm::vec3 b : p.blocks)
            Add(&box, b);
        for (glm::vec3 e : p.enemies)
            Add(&sphere, e);
        world.updateAabbs();
    }
    ~LibraryScene() {
        for (auto& o : objects)
            world.removeCollisionObject(o.get());
    }
    void Add(btCollisionShape* shape, glm::vec3 at) {
        auto o = std::make_unique<btCollisionObject>();
        o->setCollisionShape(shape);
        btTransform t;
        t.setIdentity();
        t.setOrigin(btVector3(at.x, at.y, at.z));
        o->setWorldTransform(t);
        world.addCollisionObject(o.get());
        objects.push_back(std::move(o));
    }
};

struct CollectContacts : btCollisionWorld::ContactResultCallback {
    std::vector<const btCollisionObject*>* found = nullptr;
    btScalar addSingleResult(btManifoldPoint& /*cp*/, const btCollisionObjectWrapper* /*a*/, int, int,
                             const btCollisionObjectWrapper* b, int, int) override {
        found->push_back(b->getCollisionObject());
        return 0;
    }
};

} // namespace

static void BM_PhysicsOverlapSphereLibrary(benchmark::State& state) {
    const Placement& p = BattleField();
    LibraryScene scene(p);
    const float radius = static_cast<float>(state.range(0));
    btSphereShape queryShape(radius);
    btCollisionObject query;
    query.setCollisionShape(&queryShape);
    std::vector<const btCollisionObject*> found;
    size_t i = 0, total = 0;
    for (auto _ : state) {
        btTransform t;
        t.setIdentity();
        t.setOrigin(btVector3(p.points[i].x, p.points[i].y, p.points[i].z));
        query.setWorldTransform(t);
        found.clear();
        CollectContacts collect;
        collect.found = &found;
        scene.world.contactTest(&query, collect);
        // Same answer shape as ours: each collider once.
        std::sort(found.begin(), found.end());
        found.erase(std::unique(found.begin(), found.end()), found.end());
        total += found.size();
        benchmark::DoNotOptimize(found.data());
        i = (i + 1) % QUERY_COUNT;
    }
    state.counters["hits"] =
        benchmark::Counter(static_cast<double>(total) / static_cast<double>(state.iterations()));
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
}
BENCHMARK(BM_PhysicsOverlapSphereLibrary)->Arg(1)->Arg(3)->Arg(10);

static void BM_PhysicsRaycastLibrary(benchmark::State& state) {
    const Placement& p = BattleField();
    LibraryScene scene(p);
    const float length = static_cast<float>(state.range(0));
    size_t i = 0, hits = 0;
    for (auto _ : state) {
        const glm::vec3 to = p.points[i] + p.dirs[i] * length;
        const btVector3 a(p.points[i].x, p.points[i].y, p.points[i].z), b(to.x, to.y, to.z);
        btCollisionWorld::ClosestRayResultCallback closest(a, b);
        scene.world.rayTest(a, b, closest);
        hits += closest.hasHit();
        benchmark::DoNotOptimize(closest.m_hitPointWorld);
        i = (i + 1) % QUERY_COUNT;
    }
    state.counters["hitRate"] =
        benchmark::Counter(static_cast<double>(hits) / static_cast<double>(state.iterations()));
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
}
BENCHMARK(BM_PhysicsRaycastLibrary)->Arg(2)->Arg(10)->Arg(50);

namespace {

// The library's broadphase answers with every object whose (margin-grown) box touches the
// query's box; each is then given the exact test ours makes, in the callback itself, so that
// nothing is stored that is not a hit. The scene's boxes are not rotated.
struct ExactSphereCallback : btBroadphaseAabbCallback {
    btVector3 centre;
    btScalar radius = 0;
    std::vector<const btCollisionObject*>* found = nullptr;
    bool process(const btBroadphaseProxy* proxy) override {
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        const btCollisionShape* shape = object->getCollisionShape();
        const btVector3& at = object->getWorldTransform().getOrigin();
        bool hit = false;
        if (shape->getShapeType() == SPHERE_SHAPE_PROXYTYPE) {
            const btScalar reach = static_cast<const btSphereShape*>(shape)->getRadius() + radius;
            hit = (at - centre).length2() <= reach * reach;
        } else {
            const btVector3 half = static_cast<const btBoxShape*>(shape)->getHalfExtentsWithMargin();
            btVector3 d = centre - at;
            d.setMax(-half);
            d.setMin(half);
            hit = (centre - (at + d)).length2() <= radius * radius;
        }
        if (hit) found->push_back(object);
        return true;
    }
};

} // namespace

static void BM_PhysicsOverlapSphereVsLibraryBroadphase(benchmark::State& state) {
    const Placement& p = BattleField();
    OurScene ours(p);
    LibraryScene library(p);
    library.broadphase.optimize(); // the tree as a loaded level would have it
    const float radius = static_cast<float>(state.range(0));
    constexpr int BATCH = 256;
    std::vector<engine::Collider*> found;
    std::vector<const btCollisionObject*> libraryFound;
    std::vector<size_t> oursCount(BATCH), libraryCount(BATCH);
    ours.World().OverlapSphere(p.points[0], radius, found); // catches up with the scene once
    bench::SideBySide sides;
    size_t next = 0, total = 0;
    for (auto _ : state) {
        const size_t first = next;
        sides.Run(
            [&] {
                for (int q = 0; q < BATCH; ++q) {
                    const glm::vec3 c = p.points[(first + static_cast<size_t>(q)) % QUERY_COUNT];
                    oursCount[static_cast<size_t>(q)] = ours.World().OverlapSphere(c, radius, found);
                    benchmark::DoNotOptimize(found.data());
                }
            },
            [&] {
                ExactSphereCallback callback;
                callback.radius = radius;
                callback.found = &libraryFound;
                for (int q = 0; q < BATCH; ++q) {
                    const glm::vec3 c = p.points[(first + static_cast<size_t>(q)) % QUERY_COUNT];
                    libraryFound.clear();
                    callback.centre = btVector3(c.x, c.y, c.z);
                    library.broadphase.aabbTest(callback.centre - btVector3(radius, radius, radius),
                                                callback.centre + btVector3(radius, radius, radius),
                                                callback);
                    libraryCount[static_cast<size_t>(q)] = libraryFound.size();
                    benchmark::DoNotOptimize(libraryFound.data());
                }
            });
        if (oursCount != libraryCount) {
            state.SkipWithError("the library's broadphase and ours found different hits");
            return;
        }
        for (size_t c : oursCount)
            total += c;
        next = (next + BATCH) % QUERY_COUNT;
    }
    sides.Report(state, BATCH);
    state.counters["hits"] = static_cast<double>(total) / static_cast<double>(state.iterations() * BATCH);
    state.SetLabel("base: btDbvtBroadphase::aabbTest + exact sphere test");
}
BENCHMARK(BM_PhysicsOverlapSphereVsLibraryBroadphase)->Arg(1)->Arg(3)->Arg(10);
#endif

namespace {
// The scene as flat arrays in a static uniform grid of 2 m cells.
void BuildStaticGrid(const Placement& p, bench::UniformGrid& grid) {
    std::vector<float> x, y, z, r;
    std::vector<uint8_t> box;
    for (glm::vec3 b : p.blocks) {
        x.push_back(b.x);
        y.push_back(b.y);
        z.push_back(b.z);
        r.push_back(0.5f);
        box.push_back(1);
    }
    for (glm::vec3 e : p.enemies) {
        x.push_back(e.x);
        y.push_back(e.y);
        z.push_back(e.z);
        r.push_back(ENEMY_RADIUS);
        box.push_back(0);
    }
    grid.Build(bench::FlatItems{x.data(), y.data(), z.data(), r.data(), box.data(), x.size()}, 2.0f);
}
} // namespace

static void BM_PhysicsOverlapSphereVsStaticGrid(benchmark::State& state) {
    const Placement& p = BattleField();
    OurScene ours(p);
    bench::UniformGrid grid;
    BuildStaticGrid(p, grid);
    const float radius = static_cast<float>(state.range(0));
    constexpr int BATCH = 256;
    std::vector<engine::Collider*> found;
    std::vector<uint32_t> gridFound(p.blocks.size() + p.enemies.size());
    std::vector<size_t> oursCount(BATCH), gridCount(BATCH);
    ours.World().OverlapSphere(p.points[0], radius, found); // catches up with the scene once
    bench::SideBySide sides;
    size_t next = 0, total = 0;
    for (auto _ : state) {
        const size_t first = next;
        sides.Run(
            [&] {
                for (int q = 0; q < BATCH; ++q) {
                    const glm::vec3 c = p.points[(first + static_cast<size_t>(q)) % QUERY_COUNT];
                    oursCount[static_cast<size_t>(q)] = ours.World().OverlapSphere(c, radius, found);
                    benchmark::DoNotOptimize(found.data());
                }
            },
            [&] {
                for (int q = 0; q < BATCH; ++q) {
                    const glm::vec3 c = p.points[(first + static_cast<size_t>(q)) % QUERY_COUNT];
                    gridCount[static_cast<size_t>(q)] = grid.Query(c.x, c.y, c.z, radius, gridFound.data());
                    benchmark::DoNotOptimize(gridFound.data());
                }
            });
        if (oursCount != gridCount) {
            state.SkipWithError("the static grid and ours found different hits");
            return;
        }
        for (size_t c : oursCount)
            total += c;
        next = (next + BATCH) % QUERY_COUNT;
    }
    sides.Report(state, BATCH);
    state.counters["hits"] = static_cast<double>(total) / static_cast<double>(state.iterations() * BATCH);
    state.SetLabel("base: static uniform grid of 2 m cells + exact test");
}
BENCHMARK(BM_PhysicsOverlapSphereVsStaticGrid)->Arg(1)->Arg(3)->Arg(10);

// Instructions per query on each side, for callgrind: the whole round of seeded queries,
// after one that lets our world catch up with the scene, in a function of its own
// (valgrind --tool=callgrind --toggle-collect='bench::TimedOurQueries*', or
// 'bench::TimedGridQueries*', then divide by the query count).
namespace bench {
__attribute__((noinline)) size_t TimedOurQueries(engine::PhysicsWorld& world, const Placement& p, float radius,
                                                 std::vector<engine::Collider*>& found) {
    size_t total = 0;
    for (const glm::vec3& c : p.points) {
        total += world.OverlapSphere(c, radius, found);
        benchmark::DoNotOptimize(found.data());
    }
    return total;
}
__attribute__((noinline)) size_t TimedGridQueries(const UniformGrid& grid, const Placement& p, float radius,
                                                  uint32_t* found) {
    size_t total = 0;
    for (const glm::vec3& c : p.points) {
        total += grid.Query(c.x, c.y, c.z, radius, found);
        benchmark::DoNotOptimize(found);
    }
    return total;
}
} // namespace bench

static void BM_PhysicsOverlapSphereCounted(benchmark::State& state) {
    const Placement& p = BattleField();
    OurScene ours(p);
    bench::UniformGrid grid;
    BuildStaticGrid(p, grid);
    const float radius = static_cast<float>(state.range(0));
    std::vector<engine::Collider*> found;
    std::vector<uint32_t> gridFound(p.blocks.size() + p.enemies.size());
    ours.World().OverlapSphere(p.points[0], radius, found); // catches up with the scene once
    size_t oursTotal = 0, gridTotal = 0;
    for (auto _ : state) {
        oursTotal += bench::TimedOurQueries(ours.World(), p, radius, found);
        gridTotal += bench::TimedGridQueries(grid, p, radius, gridFound.data());
    }
    if (oursTotal != gridTotal) state.SkipWithError("the static grid and ours found different hits");
    state.counters["queries"] = static_cast<double>(state.iterations() * QUERY_COUNT);
}
BENCHMARK(BM_PhysicsOverlapSphereCounted)->Arg(1)->Arg(3)->Arg(10)->Iterations(1);

// ---- a whole step of a busy battle ------------------------------------------------------

// 100 blocks, 500 walking enemies (kinematic, moved by their own code every step) and 40
// fast continuous shots: the cost of one fixed step with its callbacks.
static void BM_PhysicsBattleStep(benchmark::State& state) {
    const Placement& p = BattleField();
    engine::Engine engine;
    engine::Scene& objects = engine.GetScene();
    for (glm::vec3 b : p.blocks) {
        engine::GameObject& o = objects.CreateObject("block");
        o.GetTransform().SetPosition(b);
        o.AddComponent<engine::BoxCollider>(glm::vec3(1.0f));
    }
    std::vector<engine::Transform*> enemies;
    for (glm::vec3 e : p.enemies) {
        engine::GameObject& o = objects.CreateObject("walker");
        o.GetTransform().SetPosition(e);
        o.AddComponent<engine::SphereCollider>(ENEMY_RADIUS);
        o.AddComponent<engine::RigidBody>().SetKinematic(true);
        enemies.push_back(&o.GetTransform());
    }
    std::vector<engine::RigidBody*> shots;
    engine::Random rng(99);
    for (int i = 0; i < 40; ++i) {
        engine::GameObject& o = objects.CreateObject("shot");
        o.AddComponent<engine::SphereCollider>(0.1f, glm::vec3(0.0f), true);
        auto& body = o.AddComponent<engine::RigidBody>();
        body.SetUseGravity(false);
        body.SetContinuous(true);
        shots.push_back(&body);
    }
    engine::PhysicsWorld& world = engine.Physics();
    int frame = 0;
    for (auto _ : state) {
        const float dir = (frame / 50) % 2 == 0 ? 1.0f : -1.0f; // walk back and forth
        for (engine::Transform* t : enemies)
            t->Translate({0.0f, 0.0f, 0.06f * dir});
        if (frame % 25 == 0)
            for (engine::RigidBody* s : shots) {
                s->GetTransform().SetPosition({rng.Range(-3.0f, 3.0f), 1.0f, -5.0f});
                s->SetVelocity({rng.Range(-5.0f, 5.0f), 0.0f, 60.0f});
            }
        world.Step(engine::Time::FIXED_DELTA);
        world.DispatchCallbacks();
        ++frame;
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
}
BENCHMARK(BM_PhysicsBattleStep);
