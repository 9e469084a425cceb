#include "engine/physics/CellGrid.h"

#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace engine {

namespace {

// Items more than this many times the typical size go to the big list (when sizes differ
// that much at all).
constexpr float TYPICAL_SPREAD = 2.0f;
// Cells per item at most (and a floor for small grids): a sparse crowd keeps about six.
constexpr size_t CELLS_PER_ITEM = 8;
constexpr size_t MIN_CELLS = 4096;
constexpr double SPARSE_CELLS_PER_ITEM = 1.0;
constexpr float SPARSE_WIDEST = 3.1f; // times the touching size, the cell scale included
constexpr float PhysicsWorldSkin = PhysicsWorld::CONTACT_SKIN;

} // namespace

void CellGrid::Gathered::CopyTo(ProxyRows& to, size_t at) const {
    to.cx[at] = cx;
    to.cy[at] = cy;
    to.cz[at] = cz;
    to.hx[at] = hx;
    to.hy[at] = hy;
    to.hz[at] = hz;
    to.layerBit[at] = layerBit;
    to.flags[at] = flags;
    to.slot[at] = slot;
}

void CellGrid::Clear() {
    ++_builds;
    _rows.Clear();
    _big.Clear();
    _start.assign(2, 0u);
    _dims[0] = _dims[1] = _dims[2] = 1;
    _reach = 0.0f;
    _liveRows = 0;
    _layers = 0;
    _flagsOfAll = _flagsOfAny = 0;
}

void CellGrid::Forget(uint32_t slot) {
    const uint32_t e = EntryOf(slot);
    if (e == NONE) return;
    if (e & BIG)
        _big.Mask(e & ~BIG);
    else {
        _rows.Mask(e);
        --_liveRows;
    }
    _entryOf[slot] = NONE;
}

uint32_t CellGrid::EntryOf(uint32_t slot) const {
    if (slot >= _entryOf.size()) return NONE;
    // Left from an earlier build unless the row it names is this slot's, still listed.
    const uint32_t e = _entryOf[slot];
    if (e == NONE) return NONE;
    const ProxyRows& rows = (e & BIG) ? _big : _rows;
    const uint32_t row = e & ~BIG;
    return row < rows.Size() && rows.slot[row] == slot && !rows.Masked(row) ? e : NONE;
}

void CellGrid::Build(const ProxyRows& table, const std::vector<uint32_t>& members, size_t slots, float minCell) {
    ++_builds;
    _entryOf.resize(std::max(_entryOf.size(), slots), NONE);
    const size_t n = members.size();
    if (n == 0) {
        Clear();
        return;
    }

    // The cell: the largest size (twice the half extent and the skin), unless a few are far
    // bigger than most.
    const float skin = PhysicsWorldSkin;
    float largest = 0.0f, smallest = INFINITY;
    float lo[3] = {INFINITY, INFINITY, INFINITY}, hi[3] = {-INFINITY, -INFINITY, -INFINITY};
    // The members' rows gathered in member order first, each row's words side by side: they
    // lie anywhere in the table, and every later pass reads them in turn from here, one
    // stream instead of one per array. (One scratch for every grid: a build leaves nothing in
    // it that the next one needs.)
    thread_local std::vector<Gathered> gather;
    if (gather.size() < n) gather.resize(n);
    Gathered* rows = gather.data();
    {
        const float* cx = table.cx.data();
        const float* cy = table.cy.data();
        const float* cz = table.cz.data();
        const float* hx = table.hx.data();
        const float* hy = table.hy.data();
        const float* hz = table.hz.data();
        const uint32_t* layerBit = table.layerBit.data();
        const uint32_t* flags = table.flags.data();
        const uint32_t* slot = table.slot.data();
        const uint32_t* memberSlots = members.data();
        for (size_t k = 0; k < n; ++k) {
            const uint32_t m = memberSlots[k];
            Gathered& g = rows[k];
            const float x = cx[m], y = cy[m], z = cz[m];
            g.cx = x;
            g.cy = y;
            g.cz = z;
            g.hx = hx[m];
            g.hy = hy[m];
            g.hz = hz[m];
            g.layerBit = layerBit[m];
            g.flags = flags[m];
            g.slot = slot[m];
            const float h = g.Half();
            largest = std::max(largest, h);
            smallest = std::min(smallest, h);
            lo[0] = std::min(lo[0], x);
            hi[0] = std::max(hi[0], x);
            lo[1] = std::min(lo[1], y);
            hi[1] = std::max(hi[1], y);
            lo[2] = std::min(lo[2], z);
            hi[2] = std::max(hi[2], z);
        }
    }
    auto sizeOf = [skin](float half) { return 2.0f * half + skin; };
    largest = sizeOf(largest);
    smallest = sizeOf(smallest);
    float cell = largest;
    if (largest > TYPICAL_SPREAD * smallest && n > 4) {
        // Sizes by half octaves above the smallest; the typical size is the median's bucket.
        constexpr int BUCKETS = 64;
        size_t count[BUCKETS] = {};
        const float base = std::max(smallest, 1e-6f);
        // Half octaves straight from the float's exponent and its first mantissa bit.
        auto bucketOf = [base](float d) {
            const float ratio = std::max(d, base) / base;
            uint32_t bits = 0;
            std::memcpy(&bits, &ratio, sizeof bits);
            const int halfOctaves = static_cast<int>(bits >> 22) - (127 << 1);
            return std::clamp(halfOctaves, 0, BUCKETS - 1);
        };
        for (size_t k = 0; k < n; ++k)
            ++count[bucketOf(sizeOf(rows[k].Half()))];
        size_t seen = 0;
        int median = 0;
        for (; median < BUCKETS - 1; ++median) {
            seen += count[median];
            if (2 * seen >= n) break;
        }
        const float typical = base * std::exp2(0.5f * static_cast<float>(median + 1));
        cell = 0.0f;
        for (size_t k = 0; k < n; ++k) {
            const float d = sizeOf(rows[k].Half());
            if (d <= TYPICAL_SPREAD * typical) cell = std::max(cell, d);
        }
    }
    // A hair wider, so that rounding never puts touching items two cells apart.
    cell = std::max({cell * 1.0001f * _scale, minCell, 1e-4f});
    const size_t budget = CELLS_PER_ITEM * n + MIN_CELLS;
    // A sparse crowd takes wider cells, up to about three times the touching size (a grid
    // whose cells are that wide already keeps them): a run of three cells then holds a few
    // rows to test in one group of lanes instead of one row or none, and there are fewer
    // cells to count and to walk.
    auto cellsAt = [&](float size) {
        double cells = 1.0;
        for (int a = 0; a < 3; ++a)
            cells *= std::floor(static_cast<double>(hi[a] - lo[a]) / size) + 1.0;
        return cells; // (infinite, or NaN, past the float's range)
    };
    for (float scale = _scale * 1.25f;
         scale <= SPARSE_WIDEST && cellsAt(cell) > SPARSE_CELLS_PER_ITEM * static_cast<double>(n); scale *= 1.25f)
        cell *= 1.25f;
    // A world far wider than its crowd takes coarser cells, never more memory; one whose
    // extent a float cannot even hold (a collider sent to 1e38) takes fewer cells along each
    // axis instead: coordinates beyond clamp to the edge cells, which keeps neighbours
    // neighbours.
    for (int tries = 0;; ++tries) {
        size_t cells = 1;
        for (int a = 0; a < 3; ++a) {
            const float span = (hi[a] - lo[a]) / cell; // (infinite, or NaN, past the float's range)
            _dims[a] = span < static_cast<float>(budget) ? static_cast<int>(span) + 1 : static_cast<int>(budget) + 1;
            cells *= static_cast<size_t>(_dims[a]);
            if (cells > budget) break;
        }
        if (cells <= budget) break;
        if (tries == 64 || !std::isfinite(cell * 1.5f)) {
            const int side = std::max(1, static_cast<int>(std::cbrt(static_cast<double>(budget))));
            for (int& d : _dims)
                d = std::min(d, side);
            break;
        }
        cell *= 1.5f;
    }
    _cell = cell;
    _inverse = 1.0f / cell;
    for (int a = 0; a < 3; ++a)
        _origin[a] = lo[a];

    // Count, sum, scatter. The big ones keep their order in a list of their own.
    const size_t cells = static_cast<size_t>(_dims[0]) * static_cast<size_t>(_dims[1]) * static_cast<size_t>(_dims[2]);
    _start.assign(cells + 1, 0u);
    uint32_t* start = _start.data();
    size_t listed = 0;
    float reach = 0.0f;
    const bool allFit = largest <= cell;
    const int dimY = _dims[1], dimZ = _dims[2];
    for (size_t k = 0; k < n; ++k) {
        Gathered& g = rows[k];
        if (!allFit && sizeOf(g.Half()) > cell) {
            g.cell = NONE;
            continue;
        }
        const uint32_t c = static_cast<uint32_t>((Coord(g.cx, 0) * dimY + Coord(g.cy, 1)) * dimZ + Coord(g.cz, 2));
        g.cell = c;
        ++start[c];
        ++listed;
        if (!allFit) reach = std::max(reach, g.Half());
    }
    // How far an item reaches from its centre, its skin included.
    _reach = ((allFit ? (largest - skin) * 0.5f : reach) + skin) * 1.0001f + 1e-6f;
    // Each cell's end; the scatter below, from the last member back, counts each down to the
    // cell's start and keeps the members' order within a cell.
    for (size_t c = 1; c < cells; ++c)
        start[c] += start[c - 1];
    start[cells] = static_cast<uint32_t>(listed);
    _big.Clear();
    if (!allFit)
        for (size_t k = 0; k < n; ++k) {
            const Gathered& g = rows[k];
            if (g.cell != NONE) continue;
            const size_t at = _big.Append();
            g.CopyTo(_big, at);
            _entryOf[g.slot] = BIG | static_cast<uint32_t>(at);
        }
    // The rows copied straight to their places: the members come in the last build's order,
    // so that the places are written nearly in turn.
    _rows.Resize(listed);
    _liveRows = listed;
    float* rcx = _rows.cx.data();
    float* rcy = _rows.cy.data();
    float* rcz = _rows.cz.data();
    float* rhx = _rows.hx.data();
    float* rhy = _rows.hy.data();
    float* rhz = _rows.hz.data();
    uint32_t* rLayer = _rows.layerBit.data();
    uint32_t* rFlags = _rows.flags.data();
    uint32_t* rSlot = _rows.slot.data();
    uint32_t* entryOf = _entryOf.data();
    uint32_t layers = 0, flagsOfAll = ~0u, flagsOfAny = 0;
    for (size_t k = n; k-- > 0;) {
        const Gathered& g = rows[k];
        const uint32_t c = g.cell;
        if (c == NONE) continue;
        const uint32_t at = --start[c];
        rcx[at] = g.cx;
        rcy[at] = g.cy;
        rcz[at] = g.cz;
        rhx[at] = g.hx;
        rhy[at] = g.hy;
        rhz[at] = g.hz;
        rLayer[at] = g.layerBit;
        layers |= g.layerBit;
        rFlags[at] = g.flags;
        flagsOfAll &= g.flags;
        flagsOfAny |= g.flags;
        rSlot[at] = g.slot;
        entryOf[g.slot] = at;
    }
    _layers = layers;
    _flagsOfAll = listed ? flagsOfAll : 0u;
    _flagsOfAny = flagsOfAny;
}

} // namespace engine
