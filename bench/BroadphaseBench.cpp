// The broadphase against testing everything, at 1,000, 10,000 and 50,000 moving spheres.
//
// The crowd keeps one density at every size (a battle grows wider, not denser): enemy-sized
// spheres over a square of ground, each walking in its own direction and turning back at the
// edge. Every benchmark runs the game's side and the brute force turn about (SideBySide):
// ours_ns and base_ns per operation, x = base_ns / ours_ns.
//
// The brute force gets the spheres as flat arrays, one per coordinate, and tests them eight
// at a time with AVX2 (scalar when the processor has none) without a branch per sphere: as
// fast as testing everything can be, so that the broadphase wins by skipping work and not by
// a slow baseline. Both sides pay for moving every sphere each step, the game's side also for
// building its grid again from the spheres' rows (the world's CellGrid and pair pass).
//
//   BM_BroadphaseQuery/N      one OverlapSphere of radius 2 on a world where nothing moved
//                             since the last query (the grid is as a frame's queries find it)
//   BM_BroadphasePairPass/N   move every sphere, build the grid again, find every pair
//                             of touching spheres (same exact test on both sides; the pair
//                             counts are checked equal)
//   BM_BroadphaseWorldStep/N  move every body's transform, PhysicsWorld::Step and its
//                             callbacks, against moving the flat arrays and testing every pair
//
// Target: the world step at least 10x the brute force at 10,000 bodies.
//
// The same against stronger baselines (bench/UniformGrid.h), each finding the same pairs
// (counts checked equal every iteration):
//   BM_BroadphasePairPassVsGrid/N    against a dense uniform grid of cells one diameter wide
//                                    rebuilt by counting sort every step, 14 cells per cell
//   BM_BroadphasePairPassVsSweep/N   against sort and sweep along x (insertion sort from the
//                                    last step's order)
//   BM_BroadphaseWorldStepVsGrid/N   the whole world step against moving the flat arrays and
//                                    the counting-sort grid's pair pass; our pairs counted by
//                                    the contact callbacks
//   BM_BroadphaseWorldStepVsLibraryBroadphase/N   against the physics library's dynamic-tree
//                                    broadphase (btDbvtBroadphase): the bodies' transforms
//                                    set, their boxes refreshed, the overlapping pairs found
//                                    and given the same exact test
//   BM_BroadphaseWorldStepVsLibraryCollision/N    against the library's whole collision pass
//                                    (performDiscreteCollisionDetection: broadphase and
//                                    contact manifolds), its contacts within the skin counted
// Targets: at least 1.5x the counting-sort grid at every size, world step and pair pass.
#include "bench/SideBySide.h"
#include "bench/UniformGrid.h"
#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/CellGrid.h"
#include "engine/physics/GridPasses.h"
#include "engine/physics/ProxyRows.h"
#include "engine/physics/SphereCollider.h"

#include <benchmark/benchmark.h>
#include <immintrin.h>
#include <memory>
#include <string>

#ifdef IRONBORE_HAVE_BULLET
#include <btBulletCollisionCommon.h>
#endif

#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

namespace {

constexpr float RADIUS = 0.5f;
constexpr float STEP_METRES = 0.06f; // a walker's stride per fixed step
constexpr int QUERY_BATCH = 256;
constexpr float QUERY_RADIUS = 2.0f;
constexpr float SKIN = engine::PhysicsWorld::CONTACT_SKIN;
constexpr size_t LANES = 8;
constexpr float FAR_AWAY = 1e15f; // padding spheres: their squared distance stays finite

float SideOf(size_t n) {
    return 80.0f * std::sqrt(static_cast<float>(n) / 1000.0f);
}

// The spheres as flat arrays, padded to a whole number of lanes (and one lane more, so that
// a run of lanes may start anywhere) with spheres far from everything.
struct Crowd {
    size_t n = 0;
    float half = 0.0f;
    std::vector<float> x, y, z, r, vx, vz;

    Crowd(size_t count, uint64_t seed) : n(count), half(SideOf(count) * 0.5f) {
        engine::Random rng(seed);
        const size_t padded = (n + 2 * LANES - 1) / LANES * LANES;
        x.assign(padded, FAR_AWAY);
        y.assign(padded, FAR_AWAY);
        z.assign(padded, FAR_AWAY);
        r.assign(padded, 0.0f);
        vx.assign(padded, 0.0f);
        vz.assign(padded, 0.0f);
        for (size_t k = 0; k < n; ++k) {
            x[k] = rng.Range(-half, half);
            y[k] = rng.Range(0.5f, 1.0f);
            z[k] = rng.Range(-half, half);
            r[k] = RADIUS;
            const float a = rng.Range(0.0f, 6.2831853f);
            vx[k] = STEP_METRES * std::cos(a);
            vz[k] = STEP_METRES * std::sin(a);
        }
    }
    glm::vec3 At(size_t k) const { return {x[k], y[k], z[k]}; }

    // One step of walking, turning back at the edge; written without branches so that the
    // compiler vectorises it.
    void Move() {
        const float h = half;
        float* px = x.data();
        float* pz = z.data();
        float* pvx = vx.data();
        float* pvz = vz.data();
        for (size_t k = 0; k < n; ++k) {
            const float nx = px[k] + pvx[k], nz = pz[k] + pvz[k];
            pvx[k] = (nx > h || nx < -h) ? -pvx[k] : pvx[k];
            pvz[k] = (nz > h || nz < -h) ? -pvz[k] : pvz[k];
            px[k] = nx;
            pz[k] = nz;
        }
    }
};

std::vector<glm::vec3> QueryPoints(size_t n) {
    engine::Random rng(4242);
    const float half = SideOf(n) * 0.5f;
    std::vector<glm::vec3> points;
    for (int i = 0; i < 4096; ++i)
        points.emplace_back(rng.Range(-half, half), rng.Range(0.0f, 1.5f), rng.Range(-half, half));
    return points;
}

// ---- the brute force ----------------------------------------------------------------------

/// The lanes k to k + LANES - 1 whose sphere, its radius grown by `grow`, reaches (x, y, z).
__attribute__((target("avx2,fma"), always_inline)) inline unsigned
TouchingLanes(const Crowd& c, size_t k, __m256 x, __m256 y, __m256 z, __m256 grow) {
    const __m256 dx = _mm256_sub_ps(_mm256_loadu_ps(&c.x[k]), x);
    const __m256 dy = _mm256_sub_ps(_mm256_loadu_ps(&c.y[k]), y);
    const __m256 dz = _mm256_sub_ps(_mm256_loadu_ps(&c.z[k]), z);
    const __m256 reach = _mm256_add_ps(_mm256_loadu_ps(&c.r[k]), grow);
    const __m256 d2 = _mm256_fmadd_ps(dx, dx, _mm256_fmadd_ps(dy, dy, _mm256_mul_ps(dz, dz)));
    return static_cast<unsigned>(
        _mm256_movemask_ps(_mm256_cmp_ps(d2, _mm256_mul_ps(reach, reach), _CMP_LE_OQ)));
}

__attribute__((target("avx2,fma"))) size_t QueryAvx2(const Crowd& c, glm::vec3 p, float radius,
                                                     uint32_t* out) {
    const __m256 px = _mm256_set1_ps(p.x), py = _mm256_set1_ps(p.y), pz = _mm256_set1_ps(p.z);
    const __m256 pr = _mm256_set1_ps(radius);
    size_t found = 0;
    for (size_t k = 0; k < c.n; k += LANES) {
        unsigned mask = TouchingLanes(c, k, px, py, pz, pr);
        for (; mask; mask &= mask - 1)
            out[found++] = static_cast<uint32_t>(k + static_cast<size_t>(__builtin_ctz(mask)));
    }
    return found;
}

size_t QueryScalar(const Crowd& c, glm::vec3 p, float radius, uint32_t* out) {
    size_t found = 0;
    for (size_t k = 0; k < c.n; ++k) {
        const float dx = c.x[k] - p.x, dy = c.y[k] - p.y, dz = c.z[k] - p.z;
        const float reach = c.r[k] + radius;
        out[found] = static_cast<uint32_t>(k);
        found += static_cast<size_t>(dx * dx + dy * dy + dz * dz <= reach * reach);
    }
    return found;
}

// Every pair a < b of touching spheres (within the contact skin).
__attribute__((target("avx2,fma"))) void PairsAvx2(const Crowd& c,
                                                   std::vector<std::pair<uint32_t, uint32_t>>& out) {
    out.clear();
    const __m256 skin = _mm256_set1_ps(SKIN);
    for (size_t a = 0; a < c.n; ++a) {
        const __m256 ax = _mm256_set1_ps(c.x[a]), ay = _mm256_set1_ps(c.y[a]), az = _mm256_set1_ps(c.z[a]);
        const __m256 ar = _mm256_add_ps(_mm256_set1_ps(c.r[a]), skin);
        for (size_t b = a + 1; b < c.n; b += LANES) {
            unsigned mask = TouchingLanes(c, b, ax, ay, az, ar);
            for (; mask; mask &= mask - 1) {
                const size_t other = b + static_cast<size_t>(__builtin_ctz(mask));
                if (other < c.n) out.emplace_back(static_cast<uint32_t>(a), static_cast<uint32_t>(other));
            }
        }
    }
}

void PairsScalar(const Crowd& c, std::vector<std::pair<uint32_t, uint32_t>>& out) {
    out.clear();
    for (size_t a = 0; a < c.n; ++a)
        for (size_t b = a + 1; b < c.n; ++b) {
            const float dx = c.x[b] - c.x[a], dy = c.y[b] - c.y[a], dz = c.z[b] - c.z[a];
            const float reach = c.r[a] + c.r[b] + SKIN;
            if (dx * dx + dy * dy + dz * dz <= reach * reach)
                out.emplace_back(static_cast<uint32_t>(a), static_cast<uint32_t>(b));
        }
}

const bool HAS_AVX2 = __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma");

size_t BruteQuery(const Crowd& c, glm::vec3 p, float radius, uint32_t* out) {
    return HAS_AVX2 ? QueryAvx2(c, p, radius, out) : QueryScalar(c, p, radius, out);
}
void BrutePairs(const Crowd& c, std::vector<std::pair<uint32_t, uint32_t>>& out) {
    if (HAS_AVX2)
        PairsAvx2(c, out);
    else
        PairsScalar(c, out);
}

// ---- the game's side ----------------------------------------------------------------------

struct World {
    engine::Engine engine;
    std::vector<engine::Transform*> transforms;
    World(const Crowd& c, bool bodies) {
        engine.GetLog().SetStderrEnabled(false);
        for (size_t k = 0; k < c.n; ++k) {
            engine::GameObject& o = engine.GetScene().CreateObject("s");
            o.GetTransform().SetPosition(c.At(k));
            o.AddComponent<engine::SphereCollider>(RADIUS);
            if (bodies) o.AddComponent<engine::RigidBody>().SetKinematic(true);
            transforms.push_back(&o.GetTransform());
        }
    }
};

void Label(benchmark::State& state) {
    state.SetLabel(HAS_AVX2 ? "base: brute force, AVX2" : "base: brute force, scalar");
}

} // namespace

static void BM_BroadphaseQuery(benchmark::State& state) {
    const auto n = static_cast<size_t>(state.range(0));
    const Crowd crowd(n, 1);
    World world(crowd, false);
    const std::vector<glm::vec3> points = QueryPoints(n);
    std::vector<engine::Collider*> found;
    std::vector<uint32_t> brute(n + LANES);
    std::vector<size_t> oursCount(QUERY_BATCH), baseCount(QUERY_BATCH);
    engine::PhysicsWorld& physics = world.engine.Physics();
    physics.OverlapSphere(points[0], QUERY_RADIUS, found); // the first query catches up with the scene
    bench::SideBySide sides;
    size_t next = 0;
    for (auto _ : state) {
        const size_t first = next;
        sides.Run(
            [&] {
                for (int q = 0; q < QUERY_BATCH; ++q) {
                    oursCount[static_cast<size_t>(q)] = physics.OverlapSphere(
                        points[(first + static_cast<size_t>(q)) % points.size()], QUERY_RADIUS, found);
                    benchmark::DoNotOptimize(found.data());
                }
            },
            [&] {
                for (int q = 0; q < QUERY_BATCH; ++q) {
                    baseCount[static_cast<size_t>(q)] =
                        BruteQuery(crowd, points[(first + static_cast<size_t>(q)) % points.size()],
                                   QUERY_RADIUS, brute.data());
                    benchmark::DoNotOptimize(brute.data());
                }
            });
        if (oursCount != baseCount) {
            state.SkipWithError("the two sides found different spheres");
            return;
        }
        next = (next + QUERY_BATCH) % points.size();
    }
    sides.Report(state, QUERY_BATCH);
    Label(state);
}
BENCHMARK(BM_BroadphaseQuery)->Arg(1000)->Arg(10000)->Arg(50000);

namespace {

// Our side of the pair pass: every sphere moved, its row written, the grid built and the
// pairs found as the world does it (CellGrid and its pair pass), then given the same exact
// test as the baselines'.
class OurPairPass {
  public:
    explicit OurPairPass(Crowd& crowd) : _c(crowd) {
        _rows.Resize(_c.n);
        _members.resize(_c.n);
        for (size_t k = 0; k < _c.n; ++k) {
            _members[k] = static_cast<uint32_t>(k);
            _rows.flags[k] = engine::ProxyRows::SPHERE | engine::ProxyRows::HAS_BODY;
            _rows.layerBit[k] = 1u;
            _rows.slot[k] = static_cast<uint32_t>(k);
        }
        pairs.reserve(_c.n * 4);
    }
    void Run() {
        _c.Move();
        // The rows as the world writes them: centre and half extents.
        for (size_t k = 0; k < _c.n; ++k) {
            _rows.cx[k] = _c.x[k];
            _rows.cy[k] = _c.y[k];
            _rows.cz[k] = _c.z[k];
            _rows.hx[k] = _c.r[k];
            _rows.hy[k] = _c.r[k];
            _rows.hz[k] = _c.r[k];
        }
        _grid.Build(_rows, _members, _c.n);
        // The next build takes them in this one's order, as the world does.
        for (size_t k = 0; k < _c.n; ++k)
            _members[k] = _grid.Rows().slot[k];
        _candidates.clear();
        engine::passes::GridPairs(_grid, _meets, _candidates);
        pairs.clear();
        for (const engine::passes::PairCandidate& p : _candidates) {
            const uint32_t a = p.a & ~engine::passes::NEEDS_SHAPE, b = p.b;
            const float dx = _c.x[b] - _c.x[a], dy = _c.y[b] - _c.y[a], dz = _c.z[b] - _c.z[a];
            const float reach = _c.r[a] + _c.r[b] + SKIN;
            if (dx * dx + dy * dy + dz * dz <= reach * reach) pairs.emplace_back(a, b);
        }
        benchmark::DoNotOptimize(pairs.data());
    }
    std::vector<std::pair<uint32_t, uint32_t>> pairs;

  private:
    Crowd& _c;
    engine::ProxyRows _rows;
    std::vector<uint32_t> _members;
    engine::CellGrid _grid;
    std::vector<engine::passes::PairCandidate> _candidates;
    uint32_t _meets[32] = {~0u}; // layer 0 meets every layer
};

bench::FlatItems FlatOf(const Crowd& c) {
    return bench::FlatItems{c.x.data(), c.y.data(), c.z.data(), c.r.data(), nullptr, c.n};
}

// The spheres' grid: cells one diameter and the skin wide.
constexpr float GRID_CELL = 2.0f * RADIUS + SKIN;

} // namespace

/// Our pair pass against a baseline that finds the same pairs in its own copy of the crowd;
/// `findPairs(crowd, pairs)` is the baseline's whole step, its upkeep included.
template <typename FindPairs>
static void PairPassAgainst(benchmark::State& state, FindPairs findPairs) {
    const auto n = static_cast<size_t>(state.range(0));
    Crowd ours(n, 2), base(n, 2);
    OurPairPass pass(ours);
    std::vector<std::pair<uint32_t, uint32_t>> basePairs;
    basePairs.reserve(n * 4);
    bench::SideBySide sides;
    for (auto _ : state) {
        sides.Run([&] { pass.Run(); },
                  [&] {
                      base.Move();
                      findPairs(base, basePairs);
                      benchmark::DoNotOptimize(basePairs.data());
                  });
        if (pass.pairs.size() != basePairs.size()) {
            state.SkipWithError("the two sides found different pairs");
            return;
        }
    }
    sides.Report(state, 1.0);
    state.counters["pairs"] = static_cast<double>(basePairs.size());
}

static void BM_BroadphasePairPass(benchmark::State& state) {
    PairPassAgainst(state, [](Crowd& crowd, auto& pairs) { BrutePairs(crowd, pairs); });
    Label(state);
}
BENCHMARK(BM_BroadphasePairPass)->Arg(1000)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond);

static void BM_BroadphasePairPassVsGrid(benchmark::State& state) {
    bench::UniformGrid grid;
    PairPassAgainst(state, [&grid](Crowd& crowd, auto& pairs) {
        grid.Build(FlatOf(crowd), GRID_CELL);
        grid.Pairs(SKIN, pairs);
    });
    state.SetLabel("base: uniform grid rebuilt by counting sort");
}
BENCHMARK(BM_BroadphasePairPassVsGrid)->Arg(1000)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond);

static void BM_BroadphasePairPassVsSweep(benchmark::State& state) {
    bench::SortAndSweep sweep;
    PairPassAgainst(state, [&sweep](Crowd& crowd, auto& pairs) { sweep.Pairs(FlatOf(crowd), SKIN, pairs); });
    state.SetLabel("base: sort and sweep along x");
}
BENCHMARK(BM_BroadphasePairPassVsSweep)->Arg(1000)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond);

static void BM_BroadphaseWorldStep(benchmark::State& state) {
    const auto n = static_cast<size_t>(state.range(0));
    Crowd ours(n, 3), base(n, 3);
    World world(ours, true);
    engine::PhysicsWorld& physics = world.engine.Physics();
    physics.Step(engine::Time::FIXED_DELTA); // the first step registers everything
    physics.DispatchCallbacks();
    std::vector<std::pair<uint32_t, uint32_t>> basePairs;
    basePairs.reserve(n * 4);
    bench::SideBySide sides;
    for (auto _ : state) {
        sides.Run(
            [&] {
                ours.Move();
                for (size_t k = 0; k < n; ++k)
                    world.transforms[k]->SetPosition(ours.At(k));
                physics.Step(engine::Time::FIXED_DELTA);
                physics.DispatchCallbacks();
            },
            [&] {
                base.Move();
                BrutePairs(base, basePairs);
                benchmark::DoNotOptimize(basePairs.data());
            });
    }
    sides.Report(state, 1.0);
    state.counters["pairs"] = static_cast<double>(basePairs.size());
    Label(state);
}
BENCHMARK(BM_BroadphaseWorldStep)->Arg(1000)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond);

namespace {
// Counts the contacts its sphere reports (each touching pair reports on both spheres).
class ContactCount : public engine::Component {
  public:
    explicit ContactCount(size_t& count) : _count(count) {}
    void OnContactStay(engine::Collider&) override { ++_count; }

  private:
    size_t& _count;
};
} // namespace

static void BM_BroadphaseWorldStepVsGrid(benchmark::State& state) {
    const auto n = static_cast<size_t>(state.range(0));
    Crowd ours(n, 3), base(n, 3);
    World world(ours, true);
    size_t contacts = 0;
    for (engine::Transform* t : world.transforms)
        t->Object().AddComponent<ContactCount>(contacts);
    engine::PhysicsWorld& physics = world.engine.Physics();
    physics.Step(engine::Time::FIXED_DELTA); // the first step registers everything
    physics.DispatchCallbacks();
    bench::UniformGrid grid;
    std::vector<std::pair<uint32_t, uint32_t>> basePairs;
    basePairs.reserve(n * 4);
    bench::SideBySide sides;
    for (auto _ : state) {
        sides.Run(
            [&] {
                ours.Move();
                for (size_t k = 0; k < n; ++k)
                    world.transforms[k]->SetPosition(ours.At(k));
                contacts = 0;
                physics.Step(engine::Time::FIXED_DELTA);
                physics.DispatchCallbacks();
            },
            [&] {
                base.Move();
                grid.Build(FlatOf(base), GRID_CELL);
                grid.Pairs(SKIN, basePairs);
                benchmark::DoNotOptimize(basePairs.data());
            });
        if (contacts != 2 * basePairs.size()) {
            state.SkipWithError("the two sides found different pairs");
            return;
        }
    }
    sides.Report(state, 1.0);
    state.counters["pairs"] = static_cast<double>(basePairs.size());
    state.SetLabel("base: flat arrays moved, uniform grid rebuilt by counting sort");
}
BENCHMARK(BM_BroadphaseWorldStepVsGrid)->Arg(1000)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond);

#ifdef IRONBORE_HAVE_BULLET
namespace {

// The crowd in the library's collision world, one object per sphere.
struct LibraryCrowd {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btCollisionWorld world{&dispatcher, &broadphase, &config};
    // Grown by the skin: the library makes contact points only for spheres that touch, so
    // that its pairs hold every pair within the skin, which the exact test then picks out.
    btSphereShape sphere{RADIUS + SKIN};
    std::vector<std::unique_ptr<btCollisionObject>> objects;
    const Crowd& crowd;

    explicit LibraryCrowd(const Crowd& c) : crowd(c) {
        // Each placed before it is added, so that the tree and the pair cache start as the
        // crowd stands (not with every sphere at the origin, every pair overlapping).
        for (size_t k = 0; k < c.n; ++k) {
            auto o = std::make_unique<btCollisionObject>();
            o->setCollisionShape(&sphere);
            o->setUserIndex(static_cast<int>(k));
            btTransform t;
            t.setIdentity();
            t.setOrigin(btVector3(c.x[k], c.y[k], c.z[k]));
            o->setWorldTransform(t);
            world.addCollisionObject(o.get());
            objects.push_back(std::move(o));
        }
        world.updateAabbs();
        broadphase.calculateOverlappingPairs(&dispatcher);
        broadphase.optimize();
    }
    ~LibraryCrowd() {
        for (auto& o : objects)
            world.removeCollisionObject(o.get());
    }
    void Place() {
        for (size_t k = 0; k < crowd.n; ++k) {
            btTransform t;
            t.setIdentity();
            t.setOrigin(btVector3(crowd.x[k], crowd.y[k], crowd.z[k]));
            objects[k]->setWorldTransform(t);
        }
    }
    /// Transforms set, boxes refreshed, the broadphase's pairs given the exact test.
    size_t BroadphasePairs() {
        Place();
        world.updateAabbs();
        broadphase.calculateOverlappingPairs(&dispatcher);
        btOverlappingPairCache* cache = broadphase.getOverlappingPairCache();
        const int count = cache->getNumOverlappingPairs();
        btBroadphasePair* pairs = cache->getOverlappingPairArrayPtr();
        size_t touching = 0;
        for (int i = 0; i < count; ++i) {
            const auto a = static_cast<size_t>(
                static_cast<const btCollisionObject*>(pairs[i].m_pProxy0->m_clientObject)->getUserIndex());
            const auto b = static_cast<size_t>(
                static_cast<const btCollisionObject*>(pairs[i].m_pProxy1->m_clientObject)->getUserIndex());
            touching += Touch(a, b) ? 1u : 0u;
        }
        return touching;
    }
    /// The whole collision pass; the pairs it made contact points for, given the same exact
    /// test (its own contact distance rounds differently at the edge of the skin).
    size_t CollisionPairs() {
        Place();
        world.performDiscreteCollisionDetection();
        size_t touching = 0;
        const int manifolds = dispatcher.getNumManifolds();
        for (int i = 0; i < manifolds; ++i) {
            const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
            if (m->getNumContacts() == 0) continue;
            touching += Touch(static_cast<size_t>(m->getBody0()->getUserIndex()),
                              static_cast<size_t>(m->getBody1()->getUserIndex()))
                            ? 1u
                            : 0u;
        }
        return touching;
    }
    bool Touch(size_t a, size_t b) const {
        const float dx = crowd.x[b] - crowd.x[a], dy = crowd.y[b] - crowd.y[a], dz = crowd.z[b] - crowd.z[a];
        const float reach = crowd.r[a] + crowd.r[b] + SKIN;
        return dx * dx + dy * dy + dz * dz <= reach * reach;
    }
};

// Our world step as BM_BroadphaseWorldStepVsGrid times it, with its pairs counted.
struct OurWorldStep {
    Crowd& crowd;
    World world;
    size_t contacts = 0;
    explicit OurWorldStep(Crowd& c) : crowd(c), world(c, true) {
        for (engine::Transform* t : world.transforms)
            t->Object().AddComponent<ContactCount>(contacts);
        world.engine.Physics().Step(engine::Time::FIXED_DELTA);
        world.engine.Physics().DispatchCallbacks();
    }
    void Run() {
        crowd.Move();
        for (size_t k = 0; k < crowd.n; ++k)
            world.transforms[k]->SetPosition(crowd.At(k));
        contacts = 0;
        world.engine.Physics().Step(engine::Time::FIXED_DELTA);
        world.engine.Physics().DispatchCallbacks();
    }
    size_t Pairs() const { return contacts / 2; }
};

template <class Base> void WorldStepVsLibrary(benchmark::State& state, Base base, const char* label) {
    const auto n = static_cast<size_t>(state.range(0));
    Crowd ours(n, 3), theirs(n, 3);
    OurWorldStep step(ours);
    LibraryCrowd library(theirs);
    size_t basePairs = 0;
    bench::SideBySide sides;
    for (auto _ : state) {
        sides.Run([&] { step.Run(); },
                  [&] {
                      theirs.Move();
                      basePairs = base(library);
                  });
        if (step.Pairs() != basePairs) {
            const std::string error = "the two sides found different pairs: " + std::to_string(step.Pairs()) +
                                      " and " + std::to_string(basePairs);
            state.SkipWithError(error.c_str());
            return;
        }
    }
    sides.Report(state, 1.0);
    state.counters["pairs"] = static_cast<double>(basePairs);
    state.SetLabel(label);
}

} // namespace

static void BM_BroadphaseWorldStepVsLibraryBroadphase(benchmark::State& state) {
    WorldStepVsLibrary(
        state, [](LibraryCrowd& l) { return l.BroadphasePairs(); },
        "base: btDbvtBroadphase pairs + exact test");
}
BENCHMARK(BM_BroadphaseWorldStepVsLibraryBroadphase)->Arg(1000)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond);

static void BM_BroadphaseWorldStepVsLibraryCollision(benchmark::State& state) {
    WorldStepVsLibrary(
        state, [](LibraryCrowd& l) { return l.CollisionPairs(); },
        "base: btCollisionWorld::performDiscreteCollisionDetection");
}
BENCHMARK(BM_BroadphaseWorldStepVsLibraryCollision)->Arg(1000)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond);
#endif
