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
constexpr float PhysicsWorldSkin = PhysicsWorld::CONTACT_SKIN;

// The largest half extent.
float HalfOf(const ProxyRows& t, uint32_t row) {
    return std::max(t.hx[row], std::max(t.hy[row], t.hz[row]));
}

} // namespace

void CellGrid::Clear() {
    _rows.Clear();
    _big.Clear();
    _start.assign(2, 0u);
    _dims[0] = _dims[1] = _dims[2] = 1;
    _reach = 0.0f;
    _liveRows = 0;
    _layers = 0;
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
    for (uint32_t m : members) {
        const float h = HalfOf(table, m);
        largest = std::max(largest, h);
        smallest = std::min(smallest, h);
        lo[0] = std::min(lo[0], table.cx[m]);
        hi[0] = std::max(hi[0], table.cx[m]);
        lo[1] = std::min(lo[1], table.cy[m]);
        hi[1] = std::max(hi[1], table.cy[m]);
        lo[2] = std::min(lo[2], table.cz[m]);
        hi[2] = std::max(hi[2], table.cz[m]);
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
        for (uint32_t m : members)
            ++count[bucketOf(sizeOf(HalfOf(table, m)))];
        size_t seen = 0;
        int median = 0;
        for (; median < BUCKETS - 1; ++median) {
            seen += count[median];
            if (2 * seen >= n) break;
        }
        const float typical = base * std::exp2(0.5f * static_cast<float>(median + 1));
        cell = 0.0f;
        for (uint32_t m : members) {
            const float d = sizeOf(HalfOf(table, m));
            if (d <= TYPICAL_SPREAD * typical) cell = std::max(cell, d);
        }
    }
    // A hair wider, so that rounding never puts touching items two cells apart.
    cell = std::max({cell * 1.0001f * _scale, minCell, 1e-4f});
    const size_t budget = CELLS_PER_ITEM * n + MIN_CELLS;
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
    _scratch.resize(n);
    size_t listed = 0;
    float reach = 0.0f;
    const bool allFit = largest <= cell;
    for (size_t k = 0; k < n; ++k) {
        const uint32_t m = members[k];
        if (!allFit && sizeOf(HalfOf(table, m)) > cell) {
            _scratch[k] = NONE;
            continue;
        }
        const uint32_t c = static_cast<uint32_t>(
            (Coord(table.cx[m], 0) * _dims[1] + Coord(table.cy[m], 1)) * _dims[2] + Coord(table.cz[m], 2));
        _scratch[k] = c;
        ++_start[c + 1];
        ++listed;
        if (!allFit) reach = std::max(reach, HalfOf(table, m));
    }
    // How far an item reaches from its centre, its skin included.
    _reach = ((allFit ? (largest - skin) * 0.5f : reach) + skin) * 1.0001f + 1e-6f;
    for (size_t c = 0; c < cells; ++c)
        _start[c + 1] += _start[c];
    // Each row's place by counting sort, then the rows copied in cell order: reading them
    // scattered costs less than writing them scattered.
    _order.resize(listed);
    _big.Clear();
    for (size_t k = 0; k < n; ++k) {
        const uint32_t c = _scratch[k];
        if (c == NONE) {
            const uint32_t m = members[k];
            const size_t at = _big.Append();
            _big.Copy(at, table, m);
            _entryOf[table.slot[m]] = BIG | static_cast<uint32_t>(at);
            continue;
        }
        _order[_start[c]++] = static_cast<uint32_t>(k);
    }
    // The scatter moved each start to its cell's end: shift back.
    for (size_t c = cells; c > 0; --c)
        _start[c] = _start[c - 1];
    _start[0] = 0;
    _rows.Resize(listed);
    _liveRows = listed;
    _layers = 0;
    _cellOf.resize(listed);
    for (size_t at = 0; at < listed; ++at) {
        const uint32_t k = _order[at];
        const uint32_t m = members[k];
        _rows.Copy(at, table, m);
        _layers |= table.layerBit[m];
        _cellOf[at] = _scratch[k];
        _entryOf[table.slot[m]] = static_cast<uint32_t>(at);
    }
}

} // namespace engine
