#pragma once
// The broadphase: a uniform grid of cubic cells kept in an open-addressing hash table, so
// that only occupied cells cost memory. Each cell lists the ids of the items whose bounding
// boxes touch it. Items are moved incrementally: an item whose box stays in the same cells
// is not touched at all.
#include <cstdint>
#include <glm/vec3.hpp>
#include <vector>

namespace engine {

class SpatialHash {
  public:
    /// Inclusive range of cell coordinates.
    struct CellRange {
        glm::ivec3 lo{0};
        glm::ivec3 hi{-1};
        bool Empty() const { return hi.x < lo.x || hi.y < lo.y || hi.z < lo.z; }
        int64_t CellCount() const;
        bool operator==(const CellRange&) const = default;
    };

    /// cellSize in metres.
    explicit SpatialHash(float cellSize);

    float CellSize() const { return _cellSize; }
    /// The cells a world box touches; coordinates are clamped to the grid's range.
    CellRange RangeOf(glm::vec3 min, glm::vec3 max) const;
    /// The cell holding a world point.
    glm::ivec3 CellOf(glm::vec3 p) const;

    void Insert(uint32_t item, const CellRange& range);
    void Remove(uint32_t item, const CellRange& range);
    void Clear();

    /// The items listed in one cell, or nullptr for an empty cell.
    const std::vector<uint32_t>* Find(glm::ivec3 cell) const;
    /// Calls f(item) for every entry of every cell of the range (an item that spans several
    /// cells comes once per cell). Walks the occupied cells instead when there are fewer.
    template <class F> void ForEachInRange(const CellRange& range, F&& f) const {
        const CellRange r = Clip(range);
        if (r.Empty()) return;
        if (r.CellCount() > static_cast<int64_t>(_liveCells)) {
            for (const Cell& cell : _cells) {
                if (cell.items.empty()) continue;
                const glm::ivec3 c = cell.coord;
                if (c.x < r.lo.x || c.y < r.lo.y || c.z < r.lo.z || c.x > r.hi.x || c.y > r.hi.y ||
                    c.z > r.hi.z)
                    continue;
                for (uint32_t item : cell.items)
                    f(item);
            }
            return;
        }
        for (int x = r.lo.x; x <= r.hi.x; ++x)
            for (int y = r.lo.y; y <= r.hi.y; ++y)
                for (int z = r.lo.z; z <= r.hi.z; ++z)
                    if (const std::vector<uint32_t>* items = Find({x, y, z}))
                        for (uint32_t item : *items)
                            f(item);
    }

    /// The smallest range holding every occupied cell (empty when nothing is stored).
    const CellRange& OccupiedRange() const;
    /// The range clipped to the occupied cells.
    CellRange Clip(const CellRange& range) const;
    size_t LiveCells() const { return _liveCells; }

  private:
    struct Cell {
        uint64_t key = 0;
        glm::ivec3 coord{0};
        std::vector<uint32_t> items;
    };
    static constexpr uint64_t EMPTY_SLOT = ~0ull;
    struct Slot {
        uint64_t key = EMPTY_SLOT;
        uint32_t cell = 0;
    };

    static uint64_t Key(glm::ivec3 c);
    size_t SlotOf(uint64_t key) const;
    uint32_t FindOrAddCell(glm::ivec3 c);
    void EraseSlot(size_t slot);
    void Grow();
    int ToCell(float v) const;

    float _cellSize;
    float _inverseCellSize;
    std::vector<Slot> _slots; // size is a power of two
    std::vector<Cell> _cells;
    std::vector<uint32_t> _freeCells;
    size_t _liveCells = 0;
    mutable CellRange _occupied;
    mutable bool _occupiedStale = false;
};

} // namespace engine
