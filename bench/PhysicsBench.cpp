// Physics queries and steps on a battle-like scene: a field of 100 one-metre blocks (five
// wide, twenty rows) with 500 enemy-sized spheres scattered around it. Our world is measured
// side by side with a general-purpose collision library on the same scene and the same
// seeded queries, and our broadphase against testing every collider.
//
// Targets: overlap at least 2x the library's rate, rays at least level with it, the
// broadphase at least 20x brute force at 1,000 spheres.
#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/SpatialHash.h"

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
#endif

// ---- broadphase against testing everything, 1,000 spheres -----------------------------

namespace {

// The brute-force side gets the same spheres as flat arrays (centres and radii, one array
// per coordinate) and the cheapest exact test for them, so that it is as fast as testing
// everything can be: the broadphase has to win by skipping work, not by a slow baseline.
struct FlatSpheres {
    std::vector<float> x, y, z, radius;
    void Add(const engine::WorldShape& s) {
        x.push_back(s.center.x);
        y.push_back(s.center.y);
        z.push_back(s.center.z);
        radius.push_back(s.radius);
    }
    size_t Size() const { return x.size(); }
    // Touching counts, as in the world's queries; skin widens the test for contacts.
    bool Overlaps(size_t k, glm::vec3 c, float r, float skin = 0.0f) const {
        const float dx = x[k] - c.x, dy = y[k] - c.y, dz = z[k] - c.z;
        const float reach = radius[k] + r + skin;
        return dx * dx + dy * dy + dz * dz <= reach * reach;
    }
};

struct ThousandSpheres {
    engine::Engine engine;
    FlatSpheres flat; // for the brute-force side, computed once
    std::vector<glm::vec3> points;
    explicit ThousandSpheres(bool withBodies) {
        engine::Random rng(4242);
        for (int i = 0; i < 1000; ++i) {
            const glm::vec3 at(rng.Range(-40.0f, 40.0f), rng.Range(0.5f, 1.0f), rng.Range(-40.0f, 40.0f));
            engine::GameObject& o = engine.GetScene().CreateObject("s");
            o.GetTransform().SetPosition(at);
            auto& c = o.AddComponent<engine::SphereCollider>(ENEMY_RADIUS);
            if (withBodies) o.AddComponent<engine::RigidBody>().SetKinematic(true);
            flat.Add(c.ComputeWorldShape());
        }
        for (int i = 0; i < QUERY_COUNT; ++i)
            points.emplace_back(rng.Range(-40.0f, 40.0f), rng.Range(0.0f, 1.5f), rng.Range(-40.0f, 40.0f));
    }
};

} // namespace

static void BM_PhysicsBroadphaseOverlap1000(benchmark::State& state) {
    ThousandSpheres scene(false);
    std::vector<engine::Collider*> found;
    size_t i = 0;
    for (auto _ : state) {
        scene.engine.Physics().OverlapSphere(scene.points[i], 2.0f, found);
        benchmark::DoNotOptimize(found.data());
        i = (i + 1) % QUERY_COUNT;
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
}
BENCHMARK(BM_PhysicsBroadphaseOverlap1000);

static void BM_PhysicsBruteForceOverlap1000(benchmark::State& state) {
    ThousandSpheres scene(false);
    std::vector<size_t> found;
    size_t i = 0;
    for (auto _ : state) {
        found.clear();
        const glm::vec3 centre = scene.points[i];
        for (size_t k = 0; k < scene.flat.Size(); ++k)
            if (scene.flat.Overlaps(k, centre, 2.0f)) found.push_back(k);
        benchmark::DoNotOptimize(found.data());
        i = (i + 1) % QUERY_COUNT;
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
}
BENCHMARK(BM_PhysicsBruteForceOverlap1000);

// Pair finding: one world step over 1,000 sphere bodies against testing every pair.
static void BM_PhysicsBroadphasePairs1000(benchmark::State& state) {
    ThousandSpheres scene(true);
    engine::PhysicsWorld& world = scene.engine.Physics();
    for (auto _ : state) {
        world.Step(engine::Time::FIXED_DELTA);
        world.DispatchCallbacks();
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
}
BENCHMARK(BM_PhysicsBroadphasePairs1000);

// The broadphase alone, without the rest of a world step (bodies, contact bookkeeping,
// callbacks): the grid's candidate pairs, each confirmed by the same sphere test the brute
// force below uses.
static void BM_PhysicsGridPairs1000(benchmark::State& state) {
    ThousandSpheres scene(false);
    const FlatSpheres& f = scene.flat;
    engine::SpatialHash grid(engine::PhysicsWorld::DEFAULT_CELL_SIZE);
    const float skin = engine::PhysicsWorld::CONTACT_SKIN;
    for (uint32_t k = 0; k < f.Size(); ++k) {
        const glm::vec3 c(f.x[k], f.y[k], f.z[k]);
        const glm::vec3 reach(f.radius[k] + skin * 0.5f);
        grid.Insert(k, grid.RangeOf(c - reach, c + reach), c - reach, c + reach, 1u);
    }
    std::vector<std::pair<size_t, size_t>> pairs;
    for (auto _ : state) {
        pairs.clear();
        grid.ForEachPair(1u, [&](uint32_t a, uint32_t b) {
            if (f.Overlaps(b, glm::vec3(f.x[a], f.y[a], f.z[a]), f.radius[a], skin)) pairs.emplace_back(a, b);
        });
        benchmark::DoNotOptimize(pairs.data());
    }
    state.counters["pairs"] = static_cast<double>(pairs.size());
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
}
BENCHMARK(BM_PhysicsGridPairs1000);

static void BM_PhysicsBruteForcePairs1000(benchmark::State& state) {
    ThousandSpheres scene(true);
    std::vector<std::pair<size_t, size_t>> pairs;
    for (auto _ : state) {
        pairs.clear();
        const FlatSpheres& f = scene.flat;
        const size_t n = f.Size();
        for (size_t a = 0; a < n; ++a) {
            const glm::vec3 c(f.x[a], f.y[a], f.z[a]);
            for (size_t b = a + 1; b < n; ++b)
                if (f.Overlaps(b, c, f.radius[a], engine::PhysicsWorld::CONTACT_SKIN))
                    pairs.emplace_back(a, b);
        }
        benchmark::DoNotOptimize(pairs.data());
    }
    state.counters["pairs"] = static_cast<double>(pairs.size());
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
}
BENCHMARK(BM_PhysicsBruteForcePairs1000);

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
