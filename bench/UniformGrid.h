#pragma once
// Plain baselines for the broadphase benches, each as fast as its idea allows:
//   - UniformGrid: a dense uniform grid of cubic cells, each item listed once by the cell of
//     its centre, built by counting sort (count, prefix sum, scatter) with the items' data
//     copied in cell order so that a cell's items lie side by side. Built once it answers
//     sphere queries (a static grid); rebuilt every step it finds every touching pair.
//   - SortAndSweep: the items sorted by the low end of their x extent (insertion sort from
//     the last step's order, which is nearly sorted when things move a little), then swept.
// Items are spheres (radius r) or axis-aligned cubes (half-edge r) given as flat arrays.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

namespace bench {

struct FlatItems {
    const float* x = nullptr;
    const float* y = nullptr;
    const float* z = nullptr;
    const float* r = nullptr;
    const uint8_t* box = nullptr; // non-zero: an axis-aligned cube of half-edge r; null: all spheres
    size_t n = 0;
};

class UniformGrid {
  public:
    /// Lists every item in the cell of its centre; `cell` in metres.
    void Build(const FlatItems& items, float cell) {
        _cell = cell;
        _inverse = 1.0f / cell;
        const size_t n = items.n;
        float lo[3] = {INFINITY, INFINITY, INFINITY}, hi[3] = {-INFINITY, -INFINITY, -INFINITY};
        _reach = 0.0f;
        for (size_t k = 0; k < n; ++k) {
            const float p[3] = {items.x[k], items.y[k], items.z[k]};
            for (int a = 0; a < 3; ++a) {
                lo[a] = std::min(lo[a], p[a]);
                hi[a] = std::max(hi[a], p[a]);
            }
            const float reach = items.box && items.box[k] ? items.r[k] * 1.7320509f : items.r[k];
            _reach = std::max(_reach, reach);
        }
        for (int a = 0; a < 3; ++a) {
            _origin[a] = n ? lo[a] : 0.0f;
            _dims[a] = n ? static_cast<int>((hi[a] - lo[a]) * _inverse) + 1 : 1;
        }
        const size_t cells = static_cast<size_t>(_dims[0]) * static_cast<size_t>(_dims[1]) *
                             static_cast<size_t>(_dims[2]);
        _start.assign(cells + 1, 0u);
        _cellOf.resize(n);
        for (size_t k = 0; k < n; ++k) {
            const uint32_t c = CellIndex(Coord(items.x[k], 0), Coord(items.y[k], 1), Coord(items.z[k], 2));
            _cellOf[k] = c;
            ++_start[c + 1];
        }
        for (size_t c = 0; c < cells; ++c)
            _start[c + 1] += _start[c];
        _fill.assign(_start.begin(), _start.end() - 1);
        _x.resize(n);
        _y.resize(n);
        _z.resize(n);
        _r.resize(n);
        _box.resize(n);
        _id.resize(n);
        for (size_t k = 0; k < n; ++k) {
            const uint32_t at = _fill[_cellOf[k]]++;
            _x[at] = items.x[k];
            _y[at] = items.y[k];
            _z[at] = items.z[k];
            _r[at] = items.r[k];
            _box[at] = items.box ? items.box[k] : 0;
            _id[at] = static_cast<uint32_t>(k);
        }
    }

    /// Every item the sphere touches, the same exact test as the physics world makes; returns
    /// the count, the items' indices written to out (in the grid's own order).
    size_t Query(float cx, float cy, float cz, float radius, uint32_t* out) const {
        const float grow = radius + _reach;
        int lo[3], hi[3];
        const float c[3] = {cx, cy, cz};
        for (int a = 0; a < 3; ++a) {
            lo[a] = std::max(0, Coord(c[a] - grow, a));
            hi[a] = std::min(_dims[a] - 1, Coord(c[a] + grow, a));
            if (c[a] + grow < _origin[a]) return 0;
        }
        size_t found = 0;
        const float radiusSq = radius * radius;
        for (int i = lo[0]; i <= hi[0]; ++i)
            for (int j = lo[1]; j <= hi[1]; ++j) {
                // Cells along z lie in a row: one run of items.
                const uint32_t begin = _start[CellIndex(i, j, lo[2])], end = _start[CellIndex(i, j, hi[2]) + 1];
                for (uint32_t k = begin; k < end; ++k) {
                    const float dx = _x[k] - cx, dy = _y[k] - cy, dz = _z[k] - cz;
                    bool hit;
                    if (!_box[k]) {
                        const float reach = _r[k] + radius;
                        hit = dx * dx + dy * dy + dz * dz <= reach * reach;
                    } else {
                        const float h = _r[k];
                        const float ex = std::max(std::abs(dx) - h, 0.0f), ey = std::max(std::abs(dy) - h, 0.0f),
                                    ez = std::max(std::abs(dz) - h, 0.0f);
                        hit = ex * ex + ey * ey + ez * ez <= radiusSq;
                    }
                    out[found] = _id[k];
                    found += hit ? 1 : 0;
                }
            }
        return found;
    }

    /// Every two spheres a < b whose surfaces are within `skin` (the cell must be at least the
    /// largest diameter plus the skin, so that touching spheres lie in neighbouring cells).
    void Pairs(float skin, std::vector<std::pair<uint32_t, uint32_t>>& out) const {
        out.clear();
        // Each cell against itself and the 13 neighbours that come after it.
        static constexpr int FORWARD[13][3] = {{0, 0, 1},  {0, 1, -1}, {0, 1, 0},  {0, 1, 1},  {1, -1, -1},
                                               {1, -1, 0}, {1, -1, 1}, {1, 0, -1}, {1, 0, 0},  {1, 0, 1},
                                               {1, 1, -1}, {1, 1, 0},  {1, 1, 1}};
        auto test = [&](uint32_t a, uint32_t b) {
            const float dx = _x[b] - _x[a], dy = _y[b] - _y[a], dz = _z[b] - _z[a];
            const float reach = _r[a] + _r[b] + skin;
            if (dx * dx + dy * dy + dz * dz <= reach * reach)
                out.emplace_back(std::min(_id[a], _id[b]), std::max(_id[a], _id[b]));
        };
        for (int i = 0; i < _dims[0]; ++i)
            for (int j = 0; j < _dims[1]; ++j)
                for (int k = 0; k < _dims[2]; ++k) {
                    const uint32_t c = CellIndex(i, j, k);
                    const uint32_t begin = _start[c], end = _start[c + 1];
                    if (begin == end) continue;
                    for (uint32_t a = begin; a < end; ++a)
                        for (uint32_t b = a + 1; b < end; ++b)
                            test(a, b);
                    for (const auto& d : FORWARD) {
                        const int ni = i + d[0], nj = j + d[1], nk = k + d[2];
                        if (ni >= _dims[0] || nj < 0 || nj >= _dims[1] || nk < 0 || nk >= _dims[2]) continue;
                        const uint32_t n = CellIndex(ni, nj, nk);
                        for (uint32_t b = _start[n]; b < _start[n + 1]; ++b)
                            for (uint32_t a = begin; a < end; ++a)
                                test(a, b);
                    }
                }
    }

  private:
    int Coord(float v, int axis) const {
        const int c = static_cast<int>(std::floor((v - _origin[axis]) * _inverse));
        return std::clamp(c, -1, _dims[axis]);
    }
    uint32_t CellIndex(int i, int j, int k) const {
        i = std::clamp(i, 0, _dims[0] - 1);
        j = std::clamp(j, 0, _dims[1] - 1);
        k = std::clamp(k, 0, _dims[2] - 1);
        return static_cast<uint32_t>((i * _dims[1] + j) * _dims[2] + k);
    }

    float _cell = 1.0f, _inverse = 1.0f, _reach = 0.0f;
    float _origin[3] = {0, 0, 0};
    int _dims[3] = {1, 1, 1};
    std::vector<uint32_t> _start, _fill, _cellOf, _id;
    std::vector<float> _x, _y, _z, _r;
    std::vector<uint8_t> _box;
};

/// Sort and sweep along x over spheres: the order is kept from one call to the next.
class SortAndSweep {
  public:
    void Pairs(const FlatItems& items, float skin, std::vector<std::pair<uint32_t, uint32_t>>& out) {
        out.clear();
        const size_t n = items.n;
        if (_order.size() != n) {
            _order.resize(n);
            for (size_t k = 0; k < n; ++k)
                _order[k] = static_cast<uint32_t>(k);
        }
        _lo.resize(n);
        for (size_t k = 0; k < n; ++k) {
            const uint32_t id = _order[k];
            _lo[k] = items.x[id] - items.r[id];
        }
        // Insertion sort: the last step's order is nearly right.
        for (size_t k = 1; k < n; ++k) {
            const float key = _lo[k];
            const uint32_t id = _order[k];
            size_t j = k;
            for (; j > 0 && _lo[j - 1] > key; --j) {
                _lo[j] = _lo[j - 1];
                _order[j] = _order[j - 1];
            }
            _lo[j] = key;
            _order[j] = id;
        }
        for (size_t k = 0; k < n; ++k) {
            const uint32_t a = _order[k];
            const float ax = items.x[a], ay = items.y[a], az = items.z[a], ar = items.r[a] + skin;
            const float hiX = ax + ar;
            for (size_t m = k + 1; m < n && _lo[m] <= hiX; ++m) {
                const uint32_t b = _order[m];
                const float dx = items.x[b] - ax, dy = items.y[b] - ay, dz = items.z[b] - az;
                const float reach = ar + items.r[b];
                if (dx * dx + dy * dy + dz * dz <= reach * reach) out.emplace_back(std::min(a, b), std::max(a, b));
            }
        }
    }

  private:
    std::vector<uint32_t> _order;
    std::vector<float> _lo;
};

} // namespace bench
