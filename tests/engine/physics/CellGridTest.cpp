#include "engine/physics/CellGrid.h"

#include "engine/core/Random.h"
#include "engine/physics/GridPasses.h"
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <utility>
#include <vector>

using namespace engine;

namespace {

constexpr float SKIN = PhysicsWorld::CONTACT_SKIN;

enum class Shapes { MIXED, SPHERES, BOXES };

// A crowd of rows for the grid: how many, over how wide a square, how big, how many of
// them far bigger than the rest (the big list), and how many hidden after the build.
struct Crowd {
    const char* name;
    int count;
    float side;
    float smallest, largest; // half extents
    int bigEvery;            // 0: none
    int forgetEvery;         // 0: none
    bool flat = false;       // every centre at one height
    float cluster = 0.0f;    // but for every tenth row, all within a square this wide
    Shapes shapes = Shapes::MIXED;
    int layers = 1; // rows on this many layers, each meeting the next but not itself past the first
};

const Crowd CROWDS[] = {
    {"Sparse", 2000, 160.0f, 0.5f, 0.5f, 0, 0},     // a run of cells holds a few rows at most
    {"Dense", 1000, 10.0f, 0.2f, 0.6f, 0, 0},        // runs far longer than a group of lanes
    {"Mixed", 800, 30.0f, 0.1f, 1.5f, 97, 0},        // sizes spread, a few far bigger ones
    {"SomeHidden", 1500, 40.0f, 0.3f, 0.8f, 0, 5},   // moved or gone since the build
    {"Flat", 1200, 100.0f, 0.5f, 0.5f, 0, 0, true},  // one layer of cells
    // Wide bounds over a dense heap: cells sized for a sparse crowd, runs far longer than a
    // group of lanes.
    {"Clustered", 1000, 400.0f, 0.5f, 0.5f, 0, 0, true, 12.0f},
    {"Spheres", 1500, 40.0f, 0.3f, 0.8f, 0, 5, false, 0.0f, Shapes::SPHERES},
    {"Boxes", 1500, 40.0f, 0.3f, 0.8f, 0, 5, false, 0.0f, Shapes::BOXES},
    {"SpheresOnLayers", 1500, 30.0f, 0.3f, 0.8f, 0, 0, false, 0.0f, Shapes::SPHERES, 3},
};

// Layer l meets layer l + 1; layer 0 meets itself too.
constexpr uint32_t MEETS[32] = {0b011u, 0b101u, 0b010u};

bool Touch(const ProxyRows& r, size_t a, size_t b) {
    if (!(MEETS[ProxyRows::LayerOf(r.flags[a])] & r.layerBit[b])) return false;
    const bool box = r.cx[a] - r.hx[a] <= (r.cx[b] + r.hx[b]) + SKIN && r.cx[b] - r.hx[b] <= (r.cx[a] + r.hx[a]) + SKIN &&
                     r.cy[a] - r.hy[a] <= (r.cy[b] + r.hy[b]) + SKIN && r.cy[b] - r.hy[b] <= (r.cy[a] + r.hy[a]) + SKIN &&
                     r.cz[a] - r.hz[a] <= (r.cz[b] + r.hz[b]) + SKIN && r.cz[b] - r.hz[b] <= (r.cz[a] + r.hz[a]) + SKIN;
    if (!box) return false;
    if (!(r.flags[a] & r.flags[b] & ProxyRows::SPHERE)) return true;
    const float dx = r.cx[a] - r.cx[b], dy = r.cy[a] - r.cy[b], dz = r.cz[a] - r.cz[b];
    const float reach = (r.hx[a] + r.hx[b]) + SKIN;
    return dx * dx + dy * dy + dz * dz <= reach * reach;
}

class GridPairsAt : public testing::TestWithParam<int> {
  protected:
    void SetUp() override {
        if (!passes::UseLanes(GetParam())) GTEST_SKIP() << "this processor has no " << GetParam() << " lanes";
    }
    void TearDown() override { passes::UseLanes(0); }
};
INSTANTIATE_TEST_SUITE_P(Grid, GridPairsAt, testing::Values(0, 4, 1), [](const auto& info) {
    return info.param == 0 ? std::string("Widest") : std::to_string(info.param) + "Lanes";
});

// The pair pass over a grid built from a table's rows finds every touching pair of the rows it
// lists exactly once, in every kind of crowd, whatever the members' order, and through builds
// that take the last build's order (as the world's do) while the rows move.
TEST_P(GridPairsAt, FindEveryTouchingPairOnceInEveryCrowd) {
    for (const Crowd& crowd : CROWDS) {
        SCOPED_TRACE(crowd.name);
        Random rng(11);
        const auto n = static_cast<size_t>(crowd.count);
        ProxyRows table;
        table.Resize(n);
        const float half = crowd.side * 0.5f;
        for (size_t k = 0; k < n; ++k) {
            const bool big = crowd.bigEvery && k % static_cast<size_t>(crowd.bigEvery) == 0;
            const bool sphere = crowd.shapes == Shapes::MIXED ? k % 3 != 0 : crowd.shapes == Shapes::SPHERES;
            const float h = big ? 12.0f : rng.Range(crowd.smallest, crowd.largest);
            const float spread = crowd.cluster > 0.0f && k % 10 != 0 ? crowd.cluster * 0.5f : half;
            table.cx[k] = rng.Range(-spread, spread);
            table.cy[k] = crowd.flat ? 1.0f : rng.Range(0.0f, 3.0f);
            table.cz[k] = rng.Range(-spread, spread);
            table.hx[k] = h;
            table.hy[k] = sphere ? h : rng.Range(crowd.smallest, crowd.largest);
            table.hz[k] = sphere ? h : h * 0.7f;
            const uint32_t layer = static_cast<uint32_t>(k % static_cast<size_t>(crowd.layers));
            table.flags[k] = (sphere ? ProxyRows::SPHERE : ProxyRows::ALIGNED_BOX) | ProxyRows::HAS_BODY |
                             (layer << ProxyRows::LAYER_SHIFT);
            table.layerBit[k] = 1u << layer;
            table.slot[k] = static_cast<uint32_t>(k);
        }
        std::vector<uint32_t> members(n);
        for (size_t k = 0; k < n; ++k)
            members[k] = static_cast<uint32_t>(k);
        std::shuffle(members.begin(), members.end(), std::mt19937(5));
        CellGrid grid;
        for (int round = 0; round < 3; ++round) {
            grid.Build(table, members, n);
            std::vector<bool> hidden(n, false);
            for (size_t k = static_cast<size_t>(round); crowd.forgetEvery && k < n;
                 k += static_cast<size_t>(crowd.forgetEvery)) {
                grid.Forget(static_cast<uint32_t>(k));
                hidden[k] = true;
            }
            std::vector<bool> inGrid(n, false);
            for (size_t row = 0; row < grid.Rows().Size(); ++row)
                inGrid[grid.Rows().slot[row]] = !hidden[grid.Rows().slot[row]];
            size_t listedBig = 0;
            for (size_t row = 0; row < grid.Big().Size(); ++row)
                listedBig += !grid.Big().Masked(row);
            EXPECT_EQ(static_cast<size_t>(std::count(inGrid.begin(), inGrid.end(), true)), grid.LiveRows());
            if (crowd.bigEvery) {
                EXPECT_GT(listedBig, 0u);
            }

            std::vector<passes::PairCandidate> found;
            passes::GridPairs(grid, MEETS, found);
            std::vector<std::pair<uint32_t, uint32_t>> seen, expected;
            for (const passes::PairCandidate& c : found) {
                const uint32_t a = c.a & ~passes::NEEDS_SHAPE;
                const bool bothSpheres = table.flags[a] & table.flags[c.b] & ProxyRows::SPHERE;
                EXPECT_EQ((c.a & passes::NEEDS_SHAPE) != 0, !bothSpheres);
                seen.emplace_back(std::min(a, c.b), std::max(a, c.b));
            }
            for (size_t a = 0; a < n; ++a)
                for (size_t b = a + 1; b < n; ++b)
                    if (inGrid[a] && inGrid[b] && Touch(table, a, b))
                        expected.emplace_back(static_cast<uint32_t>(a), static_cast<uint32_t>(b));
            std::sort(seen.begin(), seen.end());
            ASSERT_GT(expected.size(), 20u) << "round " << round;
            ASSERT_EQ(seen, expected) << "round " << round; // each once, none missed
            // The next build takes this one's order, the rows moved a little.
            members.assign(grid.Rows().slot.begin(), grid.Rows().slot.begin() + static_cast<long>(grid.Rows().Size()));
            for (size_t row = 0; row < grid.Big().Size(); ++row)
                members.push_back(grid.Big().slot[row]);
            for (size_t k = 0; k < n; ++k) {
                table.cx[k] += rng.Range(-0.4f, 0.4f);
                table.cz[k] += rng.Range(-0.4f, 0.4f);
            }
        }
    }
}

} // namespace
