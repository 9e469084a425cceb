#pragma once
// Colliders' hot data as a structure of arrays, one row per collider: what the broadphase,
// the pair tests and the queries read, kept apart from the cold data (the collider, its
// transform and body, its full shape) so that a pass over many rows reads only what it
// tests, several lanes at a time. Every array holds PADDING rows more than Size(), all of
// them matching nothing, so that a pass may read a whole group of lanes past its end.
//
// A row keeps the shape's centre and its half extents along the world axes (a sphere's are
// its radius), from which a pass works out the bounds exactly as the shape does: low corner
// centre - half, high corner centre + half.
#include <cstddef>
#include <cstdint>
#include <limits>
#include <vector>

namespace engine {

struct ProxyRows {
    /// Lanes a pass may read past the last row.
    static constexpr size_t PADDING = 8;
    // Flags of a row; the collider's layer sits above them, at LAYER_SHIFT.
    static constexpr uint32_t SPHERE = 1u;      ///< centre and radius say it all
    static constexpr uint32_t ALIGNED_BOX = 2u; ///< a box on the world axes: its bounds say it all
    static constexpr uint32_t TRIGGER = 4u;
    static constexpr uint32_t HAS_BODY = 8u;
    static constexpr int LAYER_SHIFT = 8;

    std::vector<float> cx, cy, cz; ///< centre of the shape, world space
    std::vector<float> hx, hy, hz; ///< half extents along the world axes
    std::vector<uint32_t> layerBit; ///< 1 << the collider's layer; 0 in a row that matches nothing
    std::vector<uint32_t> flags;
    std::vector<uint32_t> slot; ///< the world's slot of the collider

    size_t Size() const { return _size; }
    bool Empty() const { return _size == 0; }
    static int LayerOf(uint32_t flags) { return static_cast<int>((flags >> LAYER_SHIFT) & 31u); }

    /// Keeps the first `n` rows; new ones match nothing until written.
    void Resize(size_t n) {
        if (n + PADDING > cx.size()) Reserve(2 * (n + PADDING));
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
        cx[to] = from.cx[row];
        cy[to] = from.cy[row];
        cz[to] = from.cz[row];
        hx[to] = from.hx[row];
        hy[to] = from.hy[row];
        hz[to] = from.hz[row];
        layerBit[to] = from.layerBit[row];
        flags[to] = from.flags[row];
        slot[to] = from.slot[row];
    }
    /// The row matches nothing from now on.
    void Mask(size_t row) {
        layerBit[row] = 0u;
        cx[row] = NAN_VALUE; // every comparison with its bounds fails too
    }
    bool Masked(size_t row) const { return layerBit[row] == 0u; }

  private:
    void Reserve(size_t rows) {
        for (auto* v : {&cx, &cy, &cz})
            v->resize(rows, NAN_VALUE);
        for (auto* v : {&hx, &hy, &hz})
            v->resize(rows, 0.0f);
        for (auto* v : {&layerBit, &flags, &slot})
            v->resize(rows, 0u);
    }
    static constexpr float NAN_VALUE = std::numeric_limits<float>::quiet_NaN();
    size_t _size = 0;
};

} // namespace engine
