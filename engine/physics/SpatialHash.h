#pragma once
// The broadphase: a uniform grid of cubic cells kept in an open-addressing hash table, so
// that only occupied cells cost memory. Each cell lists the items whose bounding boxes touch
// it, each with a copy of its box, so that a query rejects most of a cell's items without
// touching anything else. The table maps a cell to its slot in a packed array of occupied
// cells, where the first few entries live inline, so a lookup usually costs the key's cache
// line and the slot's. Items are moved incrementally by the owner.
#include <algorithm>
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
        int64_t CellCount() const {
            if (Empty()) return 0;
            return int64_t{hi.x - lo.x + 1} * int64_t{hi.y - lo.y + 1} * int64_t{hi.z - lo.z + 1};
        }
        bool Contains(glm::ivec3 c) const {
            return c.x >= lo.x && c.y >= lo.y && c.z >= lo.z && c.x <= hi.x && c.y <= hi.y && c.z <= hi.z;
        }
        bool operator==(const CellRange&) const = default;
    };

    /// One item as listed in a cell: its id, the owner's tag and its world box.
    struct Entry {
        uint32_t item = 0;
        uint32_t tag = 0; ///< the owner's bits (OWNER_TAG_BITS) and the grid's own above them
        glm::vec3 min{0.0f};
        glm::vec3 max{0.0f};
    };
    /// The tag bits left to the owner; the grid keeps the others for itself.
    static constexpr uint32_t OWNER_TAG_BITS = (1u << 27) - 1;
    /// Set in an entry's tag when the item's range is at most two cells along each axis: the
    /// LATER bits then name which of its cells this is, and the grid remembers where in each
    /// of them its entry sits.
    static constexpr uint32_t SMALL = 1u << 27;
    /// Set in the tag of an unused entry of a cell's slot.
    static constexpr uint32_t VACANT = 1u << 28;
    /// Set in an entry's tag when the cell is not the item's first along x, y or z: a walk
    /// over a range reports an item in the first cell it has there, and these bits tell
    /// whether that is this one without working out the item's cells again.
    static constexpr uint32_t LATER_X = 1u << 29, LATER_Y = 1u << 30, LATER_Z = 1u << 31;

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
        const int64_t s = LookUp(cell);
        if (s >= 0) ForEachInSlot(_slots[static_cast<size_t>(s)], f);
    }
    /// Calls f(begin, end, skip) for every occupied cell of the range, with the cell's
    /// entries as one or more runs [begin, end). An entry whose tag shares a bit with `skip`
    /// is vacant, or belongs to an item that the walk meets in an earlier cell of the range
    /// too; skipping those reports every item once. Walks the occupied cells instead when
    /// there are fewer.
    template <class F> void ForEachRunInRange(const CellRange& range, F&& f) const {
        const CellRange r = Clip(range);
        if (r.Empty()) return;
        auto skipOf = [&r](glm::ivec3 c) {
            return VACANT | (c.x > r.lo.x ? LATER_X : 0u) | (c.y > r.lo.y ? LATER_Y : 0u) |
                   (c.z > r.lo.z ? LATER_Z : 0u);
        };
        if (r.CellCount() > static_cast<int64_t>(_slots.size())) {
            for (const Slot& s : _slots) {
                const glm::ivec3 c = Decode(s.key);
                if (r.Contains(c)) RunsOfSlot(s, skipOf(c), f);
            }
            return;
        }
        // Find the cells first and ask for all of them at once, so that their memory loads
        // overlap instead of queueing up one after the other.
        RefreshIndex();
        constexpr int BATCH = 32;
        uint32_t found[BATCH];
        uint32_t skip[BATCH];
        int n = 0;
        auto flush = [&] {
            for (int i = 0; i < n; ++i)
                RunsOfSlot(_slots[found[i]], skip[i], f);
            n = 0;
        };
        for (int x = r.lo.x; x <= r.hi.x; ++x)
            for (int y = r.lo.y; y <= r.hi.y; ++y)
                for (int z = r.lo.z; z <= r.hi.z; ++z) {
                    const int64_t s = LookUp({x, y, z});
                    if (s < 0) continue;
                    __builtin_prefetch(&_slots[static_cast<size_t>(s)]);
                    __builtin_prefetch(reinterpret_cast<const char*>(&_slots[static_cast<size_t>(s)]) + 64);
                    __builtin_prefetch(reinterpret_cast<const char*>(&_slots[static_cast<size_t>(s)]) + 128);
                    found[n] = static_cast<uint32_t>(s);
                    skip[n] = skipOf({x, y, z});
                    if (++n == BATCH) flush();
                }
        flush();
    }
    /// Calls f(entry) once for every item listed in the cells of the range whose box touches
    /// [min, max].
    template <class F>
    void ForEachInRange(const CellRange& range, glm::vec3 min, glm::vec3 max, F&& f) const {
        ForEachRunInRange(range, [&](const Entry* begin, const Entry* end, uint32_t skip) {
            for (const Entry* e = begin; e != end; ++e) {
                if (!(e->tag & skip) && e->min.x <= max.x && min.x <= e->max.x && e->min.y <= max.y &&
                    min.y <= e->max.y && e->min.z <= max.z && min.z <= e->max.z)
                    f(*e);
            }
        });
    }

    /// Calls f(a, b) once for every two items that share a cell, whose boxes touch and of
    /// which at least one carries a tag bit of `tagMask`. Each pair is reported in the first
    /// cell both are listed in, so it comes once however many cells they share.
    /// Each pair comes as (the one listed first in the cell, the other); the order of the
    /// pairs themselves is the grid's own.
    template <class F> void ForEachPair(uint32_t tagMask, F&& f) const {
        const Entry* local[64];
        uint32_t localMarked[64];
        std::vector<const Entry*> many;
        std::vector<uint32_t> manyMarked;
        for (const Slot& s : _slots) {
            if (s.count < 2) continue;
            // A cell of unmarked entries only (static blocks) has no pair to report: found out
            // with reads alone, before anything is gathered.
            bool anyMarked = false;
            ForEachInSlot(s, [&](const Entry& e) { anyMarked = anyMarked || (e.tag & tagMask); });
            if (!anyMarked) continue;
            const glm::ivec3 cell = Decode(s.key);
            const Entry** entries = local;
            uint32_t* marked = localMarked; // the entries carrying a bit of tagMask
            if (s.count > 64) {
                many.resize(s.count);
                manyMarked.resize(s.count);
                entries = many.data();
                marked = manyMarked.data();
            }
            uint32_t n = 0, m = 0;
            ForEachInSlot(s, [&](const Entry& e) {
                if (e.tag & tagMask) marked[m++] = n;
                entries[n++] = &e;
            });
            const auto touch = [&](const Entry& a, const Entry& b) {
                if (a.min.x > b.max.x || b.min.x > a.max.x || a.min.y > b.max.y || b.min.y > a.max.y ||
                    a.min.z > b.max.z || b.min.z > a.max.z)
                    return;
                // Touching boxes share every cell of their overlap; its lowest one reports.
                if (CellOf(glm::max(a.min, b.min)) != cell) return;
                f(a.item, b.item);
            };
            // Only pairs with a marked entry: a crowded cell of unmarked ones (a wall of static
            // blocks) costs its marked entries, not the square of its count.
            for (uint32_t k = 0; k < m; ++k) {
                const uint32_t i = marked[k];
                const Entry& a = *entries[i];
                for (uint32_t j = i + 1; j < n; ++j)
                    touch(a, *entries[j]);
                for (uint32_t j = 0; j < i; ++j)
                    if (!(entries[j]->tag & tagMask)) touch(*entries[j], a);
            }
        }
    }

    /// Calls f(a, b) once for every item a of this grid and item b of `other` (a grid of the
    /// same cell size) whose boxes touch, with at least one of them carrying a tag bit of
    /// tagMask: the pairs between two sets of items kept in grids of their own.
    template <class F> void ForEachPairWith(const SpatialHash& other, uint32_t tagMask, F&& f) const {
        const bool mine = _slots.size() <= other._slots.size(); // walk the smaller grid
        const SpatialHash& walk = mine ? *this : other;
        const SpatialHash& look = mine ? other : *this;
        for (const Slot& s : walk._slots) {
            const int64_t found = look.FindSlot(s.key);
            if (found < 0) continue;
            const Slot& t = look._slots[static_cast<size_t>(found)];
            const glm::ivec3 cell = Decode(s.key);
            walk.ForEachInSlot(s, [&](const Entry& a) {
                look.ForEachInSlot(t, [&](const Entry& b) {
                    if (((a.tag | b.tag) & tagMask) == 0) return;
                    if (a.min.x > b.max.x || b.min.x > a.max.x || a.min.y > b.max.y || b.min.y > a.max.y ||
                        a.min.z > b.max.z || b.min.z > a.max.z)
                        return;
                    // Touching boxes share every cell of their overlap; its lowest one reports.
                    if (CellOf(glm::max(a.min, b.min)) != cell) return;
                    if (mine)
                        f(a.item, b.item);
                    else
                        f(b.item, a.item);
                });
            });
        }
    }
    bool Empty() const { return _slots.empty(); }
    /// Builds the dense index of cells now if it is out of date (queries do it themselves):
    /// an owner that moves its items after a pass over the whole grid saves them the hashing.
    void RefreshIndexNow() const { RefreshIndex(); }

    /// The smallest range holding every occupied cell (empty when nothing is stored).
    const CellRange& OccupiedRange() const;
    /// The range clipped to the occupied cells.
    CellRange Clip(const CellRange& range) const;
    size_t LiveCells() const { return _slots.size(); }

  private:
    static constexpr uint64_t EMPTY_KEY = ~0ull;
    static constexpr uint32_t NO_SPILL = ~0u;
    // Most cells hold a handful of items; those fit in the cell's slot and only crowded
    // cells spill over into a list of their own.
    static constexpr uint32_t INLINE_ITEMS = 5;
    struct Slot {
        uint64_t key = EMPTY_KEY;
        uint32_t count = 0;
        uint32_t spill = NO_SPILL; // index into _spills of the entries past the inline ones
        // The unused ones are marked vacant, so that a query can test all of them in one run
        // of fixed length instead of stopping at the count.
        Entry entries[INLINE_ITEMS];
        Slot() {
            for (Entry& e : entries)
                e = Vacant();
        }
    };
    static Entry Vacant() { return Entry{0u, VACANT, glm::vec3(0.0f), glm::vec3(0.0f)}; }

    template <class F> void RunsOfSlot(const Slot& s, uint32_t skip, F& f) const {
        f(s.entries, s.entries + INLINE_ITEMS, skip);
        if (s.spill != NO_SPILL) {
            const std::vector<Entry>& more = _spills[s.spill];
            f(more.data(), more.data() + more.size(), skip);
        }
    }
    template <class F> void ForEachInSlot(const Slot& s, F&& f) const {
        const uint32_t inlineCount = s.count < INLINE_ITEMS ? s.count : INLINE_ITEMS;
        for (uint32_t i = 0; i < inlineCount; ++i)
            f(s.entries[i]);
        if (s.spill != NO_SPILL)
            for (const Entry& e : _spills[s.spill])
                f(e);
    }
    Entry* FindEntry(Slot& s, uint32_t item);
    /// The item's entry in the cell: straight from its remembered place when the item is
    /// small (most are), else by a walk over the cell's entries. `tag` is what the grid wrote
    /// (or would write) in the item's entry of this cell.
    Entry* EntryOf(Slot& s, uint32_t item, uint32_t tag);
    Entry& At(Slot& s, uint32_t position) {
        return position < INLINE_ITEMS ? s.entries[position] : _spills[s.spill][position - INLINE_ITEMS];
    }
    /// Which of a small item's (up to eight) cells an entry's tag names.
    static uint32_t CornerOf(uint32_t tag) {
        return ((tag & LATER_X) ? 4u : 0u) | ((tag & LATER_Y) ? 2u : 0u) | ((tag & LATER_Z) ? 1u : 0u);
    }
    void Remember(const Entry& e, uint32_t position) {
        if (!(e.tag & SMALL)) return;
        const size_t at = size_t{e.item} * 8 + CornerOf(e.tag);
        if (at >= _placeOf.size()) _placeOf.resize(std::max<size_t>(at + 8, 2 * _placeOf.size()), 0u);
        _placeOf[at] = position;
    }
    static uint32_t SmallBit(const CellRange& range) {
        const glm::ivec3 d = range.hi - range.lo;
        return (d.x <= 1 && d.y <= 1 && d.z <= 1) ? SMALL : 0u;
    }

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
            if (k == key) return _slotOf[i];
            if (k == EMPTY_KEY) return -1;
        }
    }
    /// The slot of a cell, or -1: from the dense index when it is current, else the table.
    int64_t LookUp(glm::ivec3 c) const {
        if (!_indexValid) return FindSlot(Key(c));
        if (!_indexRange.Contains(c)) return -1; // the index covers every occupied cell
        return _index[IndexOf(c)];
    }
    size_t IndexOf(glm::ivec3 c) const {
        const glm::ivec3 d = c - _indexRange.lo;
        return (static_cast<size_t>(d.x) * static_cast<size_t>(_indexSize.y) + static_cast<size_t>(d.y)) *
                   static_cast<size_t>(_indexSize.z) +
               static_cast<size_t>(d.z);
    }
    /// Rebuilds the dense index when it is out of date and the occupied cells are compact
    /// enough for one.
    void RefreshIndex() const;
    void Add(const Entry& entry, glm::ivec3 cell);
    void Erase(uint32_t item, glm::ivec3 cell, uint32_t tag);
    void EraseSlot(uint32_t slot);
    size_t TablePosition(uint64_t key) const;
    void Grow();
    static uint32_t LaterBits(const CellRange& itemCells, glm::ivec3 c) {
        return (c.x > itemCells.lo.x ? LATER_X : 0u) | (c.y > itemCells.lo.y ? LATER_Y : 0u) |
               (c.z > itemCells.lo.z ? LATER_Z : 0u);
    }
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
    // The table holds only keys and where their cells are, so that probing (and finding a
    // cell empty) stays in a small dense array of a power-of-two size, 2^(64 - _shift). The
    // cells themselves lie packed in _slots, occupied ones only, so that the memory a query
    // touches stays small.
    std::vector<uint64_t> _keys;
    std::vector<uint32_t> _slotOf; // parallel to _keys: index into _slots
    std::vector<Slot> _slots;
    int _shift;
    std::vector<std::vector<Entry>> _spills;
    std::vector<uint32_t> _freeSpills;
    // Per small item, eight places: where its entry sits among the entries of each of its
    // cells, kept as entries come, go and fill the places of others.
    std::vector<uint32_t> _placeOf;
    // A dense index from cell to slot over a block holding every occupied cell, so that
    // queries find cells without hashing. Kept up to date as cells come and go inside its
    // block; a cell outside it invalidates it, and the next query builds it again (unless
    // the occupied cells lie too sparse for one, when the table answers).
    mutable std::vector<int32_t> _index;
    mutable CellRange _indexRange;
    mutable glm::ivec3 _indexSize{0};
    mutable bool _indexValid = false;
    mutable CellRange _occupied;
    mutable bool _occupiedStale = false;
};

} // namespace engine
