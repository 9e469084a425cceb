#pragma once
// The broadphase: a dense uniform grid built in one go by counting sort (count per cell,
// prefix sum, scatter), each item listed once, in the cell of its centre, with its row copied
// so that the items of a cell, and of a row of neighbouring cells along z, lie side by side
// and are tested as one run of lanes.
//
// Cells are as wide as the largest item that is not far bigger than the typical one, so that
// two touching items lie in the same or in neighbouring cells; the few far bigger ones (a
// floor, a wall) are kept in a list of their own that every search also tests. (A sparse
// crowd takes cells a few times wider, so that a run holds a few items, not one or none.)
// A search widens its box by the largest half size in the grid (its reach) and walks the
// runs of the cells it covers. The cells span the items' centres only: coordinates outside
// clamp to the edge cells, which keeps neighbours neighbours, so the grid never grows with
// the world.
//
// The grid is not updated in place. Its owner masks the row of an item that moves or leaves
// (it then matches nothing) and tests the moved ones apart until it builds the grid again.
#include "engine/physics/ProxyRows.h"

#include <cstdint>
#include <vector>

namespace engine {

class CellGrid {
  public:
    static constexpr uint32_t NONE = ~0u;
    static constexpr uint32_t BIG = 1u << 31; ///< set in EntryOf for an item of the big list

    /// Lists the rows `members` of `table` (rows of the world's slots; `table.slot` of each
    /// names it); `slots` is how many slots the world has. Cells are never narrower than
    /// minCell metres.
    void Build(const ProxyRows& table, const std::vector<uint32_t>& members, size_t slots, float minCell = 0.0f);
    void Clear();
    /// Cells this many times the size that makes touching items neighbours (at least 1):
    /// wider cells make longer runs of rows, which suits queries over a sparse crowd.
    void SetCellScale(float scale) { _scale = scale > 1.0f ? scale : 1.0f; }
    bool Empty() const { return _rows.Empty() && _big.Empty(); }
    size_t Count() const { return _rows.Size() + _big.Size(); }
    /// The rows (not the big ones) still listed: neither moved nor gone since the build.
    size_t LiveRows() const { return _liveRows; }
    /// The layers of the rows (not the big ones) as bits, as built.
    uint32_t Layers() const { return _layers; }
    /// The flags every row (not the big ones) has, and those some row has, as built.
    uint32_t FlagsOfAll() const { return _flagsOfAll; }
    uint32_t FlagsOfAny() const { return _flagsOfAny; }
    /// Counts the builds and clears: what is worked out from the rows holds while this does.
    uint64_t Builds() const { return _builds; }

    /// Where the slot's item is listed: a row of Rows(), BIG | a row of Big(), or NONE.
    uint32_t EntryOf(uint32_t slot) const;
    /// Hides the slot's item (moved or gone) until the next build.
    void Forget(uint32_t slot);

    const ProxyRows& Rows() const { return _rows; }
    const ProxyRows& Big() const { return _big; }

    // The cells, for the passes: cell (i, j, k) is number (i * dims[1] + j) * dims[2] + k and
    // holds the rows Start()[c] to Start()[c + 1].
    const int* Dims() const { return _dims; }
    const uint32_t* Start() const { return _start.data(); }
    float Reach() const { return _reach; }
    /// The cell coordinate along `axis` of a world coordinate, clamped to the grid.
    int Coord(float v, int axis) const {
        float c = (v - _origin[axis]) * _inverse;
        const float top = static_cast<float>(_dims[axis] - 1);
        c = c >= 0.0f ? (c > top ? top : c) : 0.0f; // (NaN to the first cell)
        return static_cast<int>(c);
    }
    float CellSize() const { return _cell; }
    /// The block of cells along an axis, world coordinates (every listed centre lies inside).
    float Lo(int axis) const { return _origin[axis]; }
    float Hi(int axis) const { return _origin[axis] + static_cast<float>(_dims[axis]) * _cell; }

  private:
    // A member's row as the build gathers it, its words side by side, and its cell (NONE for
    // a big one).
    struct Gathered {
        float cx, cy, cz, hx, hy, hz;
        uint32_t layerBit, flags, slot, cell;
        float Half() const { // the largest half extent
            const float yz = hy < hz ? hz : hy;
            return hx < yz ? yz : hx;
        }
        void CopyTo(ProxyRows& to, size_t at) const;
    };

    ProxyRows _rows;
    ProxyRows _big;
    std::vector<uint32_t> _start;
    std::vector<uint32_t> _entryOf;
    float _scale = 1.0f;
    float _cell = 1.0f;
    float _inverse = 1.0f;
    float _reach = 0.0f;
    size_t _liveRows = 0;
    uint32_t _layers = 0;
    uint32_t _flagsOfAll = 0;
    uint32_t _flagsOfAny = 0;
    uint64_t _builds = 0;
    float _origin[3] = {0.0f, 0.0f, 0.0f};
    int _dims[3] = {1, 1, 1};
};

} // namespace engine
