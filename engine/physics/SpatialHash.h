#pragma once
// The broadphase: a uniform grid of cubic cells kept in an open-addressing hash table, so
// that only occupied cells cost memory. Each cell lists the items whose bounding boxes touch
// it, each with a copy of its box, so that a query rejects most of a cell's items without
// touching anything else; the first few entries live inside the table's slot, so a lookup
// usually costs one or two cache lines. Items are moved incrementally by the owner.
#include <cstdint>
#include <glm/common.hpp>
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
        bool Contains(glm::ivec3 c) const {
            return c.x >= lo.x && c.y >= lo.y && c.z >= lo.z && c.x <= hi.x && c.y <= hi.y && c.z <= hi.z;
        }
        bool operator==(const CellRange&) const = default;
    };

    /// One item as listed in a cell: its id, the owner's tag and its world box.
    struct Entry {
        uint32_t item = 0;
        uint32_t tag = 0;
        glm::vec3 min{0.0f};
        glm::vec3 max{0.0f};
    };

    /// cellSize in metres.
    explicit SpatialHash(float cellSize);

    float CellSize() const { return _cellSize; }
    /// The cells a world box touches; coordinates are clamped to the grid's range.
    CellRange RangeOf(glm::vec3 min, glm::vec3 max) const { return CellRange{CellOf(min), CellOf(max)}; }
    /// The cell holding a world point.
    glm::ivec3 CellOf(glm::vec3 p) const { return {ToCell(p.x), ToCell(p.y), ToCell(p.z)}; }

    /// Lists the item, with its world box and a tag of the owner's choosing, in every cell of
    /// the range (which must be RangeOf(min, max)).
    void Insert(uint32_t item, const CellRange& range, glm::vec3 min, glm::vec3 max, uint32_t tag);
    /// Refreshes the item's box and tag in the cells of the range, where it is listed already.
    void Update(uint32_t item, const CellRange& range, glm::vec3 min, glm::vec3 max, uint32_t tag);
    void Remove(uint32_t item, const CellRange& range);

    /// Calls f(entry) for every entry listed in the cell.
    template <class F> void ForEachInCell(glm::ivec3 cell, F&& f) const {
        const int64_t s = FindSlot(Key(cell));
        if (s >= 0) ForEachInSlot(_slots[static_cast<size_t>(s)], f);
    }
    /// Calls f(entry) once for every item listed in the cells of the range whose box touches
    /// [min, max]. An item that spans several of those cells is reported in the first of
    /// them only. Walks the occupied cells instead when there are fewer.
    template <class F>
    void ForEachInRange(const CellRange& range, glm::vec3 min, glm::vec3 max, F&& f) const {
        const CellRange r = Clip(range);
        if (r.Empty()) return;
        auto visitIn = [&](glm::ivec3 c) {
            return [&, c](const Entry& e) {
                if (e.min.x > max.x || min.x > e.max.x || e.min.y > max.y || min.y > e.max.y ||
                    e.min.z > max.z || min.z > e.max.z)
                    return;
                // Past the range's first cell on an axis, only the item's own first cell reports.
                if ((c.x > r.lo.x && ToCell(e.min.x) < c.x) || (c.y > r.lo.y && ToCell(e.min.y) < c.y) ||
                    (c.z > r.lo.z && ToCell(e.min.z) < c.z))
                    return;
                f(e);
            };
        };
        if (r.CellCount() > static_cast<int64_t>(_liveCells)) {
            for (size_t i = 0; i < _keys.size(); ++i) {
                if (_keys[i] == EMPTY_KEY) continue;
                const glm::ivec3 c = Decode(_keys[i]);
                if (r.Contains(c)) ForEachInSlot(_slots[i], visitIn(c));
            }
            return;
        }
        // Find the cells first and ask for all of them at once, so that their memory loads
        // overlap instead of queueing up one after the other.
        constexpr int BATCH = 32;
        int64_t found[BATCH];
        glm::ivec3 coords[BATCH];
        int n = 0;
        auto flush = [&] {
            for (int i = 0; i < n; ++i)
                ForEachInSlot(_slots[static_cast<size_t>(found[i])], visitIn(coords[i]));
            n = 0;
        };
        for (int x = r.lo.x; x <= r.hi.x; ++x)
            for (int y = r.lo.y; y <= r.hi.y; ++y)
                for (int z = r.lo.z; z <= r.hi.z; ++z) {
                    const int64_t s = FindSlot(Key({x, y, z}));
                    if (s < 0) continue;
                    __builtin_prefetch(&_slots[static_cast<size_t>(s)]);
                    found[n] = s;
                    coords[n] = {x, y, z};
                    if (++n == BATCH) flush();
                }
        flush();
    }

    /// Calls f(a, b) once for every two items that share a cell, whose boxes touch and of
    /// which at least one carries a tag bit of `tagMask`. Each pair is reported in the first
    /// cell both are listed in, so it comes once however many cells they share.
    template <class F> void ForEachPair(uint32_t tagMask, F&& f) const {
        const Entry* local[64];
        std::vector<const Entry*> many;
        for (size_t k = 0; k < _keys.size(); ++k) {
            const Slot& s = _slots[k];
            if (_keys[k] == EMPTY_KEY || s.count < 2) continue;
            const glm::ivec3 cell = Decode(_keys[k]);
            const Entry** entries = local;
            if (s.count > 64) {
                many.resize(s.count);
                entries = many.data();
            }
            uint32_t n = 0;
            ForEachInSlot(s, [&](const Entry& e) { entries[n++] = &e; });
            for (uint32_t i = 0; i < n; ++i) {
                const Entry& a = *entries[i];
                for (uint32_t j = i + 1; j < n; ++j) {
                    const Entry& b = *entries[j];
                    if (((a.tag | b.tag) & tagMask) == 0) continue;
                    if (a.min.x > b.max.x || b.min.x > a.max.x || a.min.y > b.max.y || b.min.y > a.max.y ||
                        a.min.z > b.max.z || b.min.z > a.max.z)
                        continue;
                    // Touching boxes share every cell of their overlap; its lowest one reports.
                    if (CellOf(glm::max(a.min, b.min)) != cell) continue;
                    f(a.item, b.item);
                }
            }
        }
    }

    /// The smallest range holding every occupied cell (empty when nothing is stored).
    const CellRange& OccupiedRange() const;
    /// The range clipped to the occupied cells.
    CellRange Clip(const CellRange& range) const;
    size_t LiveCells() const { return _liveCells; }

  private:
    static constexpr uint64_t EMPTY_KEY = ~0ull;
    static constexpr uint32_t NO_SPILL = ~0u;
    static constexpr uint32_t INLINE_ITEMS = 3;
    struct alignas(64) Slot { // four cache lines; its key is kept apart in _keys
        uint32_t count = 0;
        uint32_t spill = NO_SPILL; // index into _spills of the entries past the inline ones
        Entry entries[INLINE_ITEMS];
    };

    template <class F> void ForEachInSlot(const Slot& s, F&& f) const {
        const uint32_t inlineCount = s.count < INLINE_ITEMS ? s.count : INLINE_ITEMS;
        for (uint32_t i = 0; i < inlineCount; ++i)
            f(s.entries[i]);
        if (s.spill != NO_SPILL)
            for (const Entry& e : _spills[s.spill])
                f(e);
    }
    Entry* FindEntry(Slot& s, uint32_t item);

    static constexpr int COORD_BITS = 21;
    static constexpr int COORD_LIMIT = 1 << (COORD_BITS - 1); // cells from -2^20 to 2^20 - 1
    static constexpr uint64_t COORD_MASK = (1ull << COORD_BITS) - 1;
    static uint64_t Key(glm::ivec3 c) {
        const auto u = [](int v) { return static_cast<uint64_t>(v + COORD_LIMIT) & COORD_MASK; };
        return (u(c.x) << (2 * COORD_BITS)) | (u(c.y) << COORD_BITS) | u(c.z);
    }
    static glm::ivec3 Decode(uint64_t key);
    size_t HomeOf(uint64_t key) const { return static_cast<size_t>((key * 0x9E3779B97F4A7C15ull) >> _shift); }
    int64_t FindSlot(uint64_t key) const {
        const size_t mask = _keys.size() - 1;
        for (size_t i = HomeOf(key);; i = (i + 1) & mask) {
            const uint64_t k = _keys[i];
            if (k == key) return static_cast<int64_t>(i);
            if (k == EMPTY_KEY) return -1;
        }
    }
    void Add(const Entry& entry, glm::ivec3 cell);
    void Erase(uint32_t item, glm::ivec3 cell);
    void EraseSlot(size_t slot);
    void Grow();
    int ToCell(float v) const {
        const float c = v * _inverseCellSize;
        // Written so that NaN lands on the lower limit instead of an undefined conversion.
        if (!(c > static_cast<float>(-COORD_LIMIT))) return -COORD_LIMIT;
        if (c >= static_cast<float>(COORD_LIMIT - 1)) return COORD_LIMIT - 1;
        // floor by truncation (std::floor is a library call on the baseline instruction set)
        const int i = static_cast<int>(c);
        return static_cast<float>(i) > c ? i - 1 : i;
    }

    float _cellSize;
    float _inverseCellSize;
    // Fibonacci hashing: the top bits of key × golden ratio depend on every bit of the key.
    // Keys apart from the slots, so that probing (and finding a cell empty) stays in a small
    // dense array; both have a power-of-two size, 2^(64 - _shift).
    std::vector<uint64_t> _keys;
    std::vector<Slot> _slots;
    int _shift;
    std::vector<std::vector<Entry>> _spills;
    std::vector<uint32_t> _freeSpills;
    size_t _liveCells = 0;
    mutable CellRange _occupied;
    mutable bool _occupiedStale = false;
};

} // namespace engine
