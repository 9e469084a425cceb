#pragma once
// Colliders' hot data as a structure of arrays, one row per collider: what the broadphase,
// the pair tests and the queries read, kept apart from the cold data (the collider, its
// transform and body, its full shape) so that a pass over many rows reads only what it
// tests, several lanes at a time. Every array holds PADDING rows more than Size(), all of
// them matching nothing, so that a pass may read a whole group of lanes past its end.
#include <cstddef>
#include <cstdint>
#include <limits>
#include <vector>

namespace engine {

struct ProxyRows {
    /// Lanes a pass may read past the last row.
    static constexpr size_t PADDING = 8;
    // Flags of a row.
    static constexpr uint32_t SPHERE = 1u;      ///< centre and radius say it all
    static constexpr uint32_t ALIGNED_BOX = 2u; ///< a box on the world axes: its bounds say it all
    static constexpr uint32_t TRIGGER = 4u;
    static constexpr uint32_t HAS_BODY = 8u;

    std::vector<float> minX, minY, minZ; ///< world bounds, low corner
    std::vector<float> maxX, maxY, maxZ; ///< world bounds, high corner grown by the contact skin
    std::vector<float> cx, cy, cz;       ///< centre of the shape
    std::vector<float> radius;           ///< spheres; 0 for boxes
    std::vector<uint32_t> layerBit;      ///< 1 << the collider's layer
    std::vector<uint32_t> meets;         ///< the layers its layer meets, as bits
    std::vector<uint32_t> flags;
    std::vector<uint32_t> slot; ///< the world's slot of the collider

    size_t Size() const { return _size; }
    bool Empty() const { return _size == 0; }

    /// Keeps the first `n` rows; new ones match nothing until written.
    void Resize(size_t n) {
        if (n + PADDING > minX.size()) Reserve(2 * (n + PADDING));
        for (size_t k = n; k < _size; ++k)
            Mask(k); // rows given up become padding again
        _size = n;
    }
    void Clear() { Resize(0); }
    /// Appends a row (to be written by Copy); returns its index.
    size_t Append() {
        Resize(_size + 1);
        return _size - 1;
    }
    void Copy(size_t to, const ProxyRows& from, size_t row) {
        minX[to] = from.minX[row];
        minY[to] = from.minY[row];
        minZ[to] = from.minZ[row];
        maxX[to] = from.maxX[row];
        maxY[to] = from.maxY[row];
        maxZ[to] = from.maxZ[row];
        cx[to] = from.cx[row];
        cy[to] = from.cy[row];
        cz[to] = from.cz[row];
        radius[to] = from.radius[row];
        layerBit[to] = from.layerBit[row];
        meets[to] = from.meets[row];
        flags[to] = from.flags[row];
        slot[to] = from.slot[row];
    }
    /// The row matches nothing from now on (its bounds are empty).
    void Mask(size_t row) {
        minX[row] = INF;
        maxX[row] = -INF;
        layerBit[row] = 0u;
    }
    bool Masked(size_t row) const { return !(minX[row] <= maxX[row]); }

  private:
    void Reserve(size_t rows) {
        for (auto* v : {&minX, &minY, &minZ})
            v->resize(rows, INF);
        for (auto* v : {&maxX, &maxY, &maxZ})
            v->resize(rows, -INF);
        for (auto* v : {&cx, &cy, &cz, &radius})
            v->resize(rows, 0.0f);
        for (auto* v : {&layerBit, &meets, &flags, &slot})
            v->resize(rows, 0u);
    }
    static constexpr float INF = std::numeric_limits<float>::infinity();
    size_t _size = 0;
};

} // namespace engine
