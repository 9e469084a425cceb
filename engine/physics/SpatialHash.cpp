/*
 * Lists items in every grid cell of their range and keeps the structures that find them in step. A
 * cell's key leads through the probing table to a packed slot, whose entries beyond five go to a
 * spill list. Adding and erasing entries also maintain the remembered places, the dense index and
 * the occupied box; the last two are rebuilt on demand once out of date. Update and Remove need
 * the same range the item was inserted with, since its cells and tag bits are worked out from it.
 */
#include "engine/physics/SpatialHash.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <glm/common.hpp>

namespace engine {

// A cell size that is zero, negative or NaN becomes 1. Sixty-four keys need the top six bits of
// the hash, hence a shift of 58.
SpatialHash::SpatialHash(float cellSize)
    : _cellSize(cellSize > 0.0f ? cellSize : 1.0f), _inverseCellSize(1.0f / _cellSize), _keys(64, EMPTY_KEY),
      _slotOf(64, 0u), _shift(64 - 6) {}

// Each coordinate was stored with 2^20 added: a z of -1 is kept as 1048575 and comes back as -1.
glm::ivec3 SpatialHash::Decode(uint64_t key) {
    const auto s = [](uint64_t v) { return static_cast<int>(v & COORD_MASK) - COORD_LIMIT; };
    return {s(key >> (2 * COORD_BITS)), s(key >> COORD_BITS), s(key)};
}

SpatialHash::Entry* SpatialHash::FindEntry(Slot& s, uint32_t item) {
    const uint32_t inlineCount = std::min(s.count, INLINE_ITEMS);
    for (uint32_t i = 0; i < inlineCount; ++i)
        if (s.entries[i].item == item) return &s.entries[i];
    if (s.spill != NO_SPILL)
        for (Entry& e : _spills[s.spill])
            if (e.item == item) return &e;
    return nullptr;
}

SpatialHash::Entry* SpatialHash::EntryOf(Slot& s, uint32_t item, uint32_t tag) {
    if (tag & SMALL) {
        const size_t at = size_t{item} * 8 + CornerOf(tag);
        // The remembered place is only a hint: it must lie below the count and still hold this
        // item, otherwise the walk below decides.
        if (at < _placeOf.size() && _placeOf[at] < s.count) {
            Entry& e = At(s, _placeOf[at]);
            if (e.item == item) return &e;
        }
    }
    return FindEntry(s, item);
}

void SpatialHash::Add(const Entry& entry, glm::ivec3 cell) {
    const uint64_t key = Key(cell);
    const size_t mask = _keys.size() - 1;
    size_t i = HomeOf(key);
    // At most half the keys are in use (the 33rd cell doubles a table of 64), so an empty one ends
    // the probe for a new cell.
    while (_keys[i] != key && _keys[i] != EMPTY_KEY)
        i = (i + 1) & mask;
    if (_keys[i] == EMPTY_KEY) {
        _keys[i] = key;
        _slotOf[i] = static_cast<uint32_t>(_slots.size());
        _slots.emplace_back();
        _slots.back().key = key;
        // A new cell outside the block must invalidate the index, because LookUp takes anything
        // outside it for unoccupied.
        if (_indexValid) {
            if (_indexRange.Contains(cell))
                _index[IndexOf(cell)] = static_cast<int32_t>(_slotOf[i]);
            else
                _indexValid = false;
        }
        if (!_occupiedStale) {
            if (_occupied.Empty()) {
                _occupied = CellRange{cell, cell};
            } else {
                _occupied.lo = glm::min(_occupied.lo, cell);
                _occupied.hi = glm::max(_occupied.hi, cell);
            }
        }
    }
    Slot& s = _slots[_slotOf[i]];
    // The count before the increment is the new entry's place: the sixth entry gets 5, which At
    // reads as spill element 0.
    Remember(entry, s.count);
    if (s.count < INLINE_ITEMS) {
        s.entries[s.count] = entry;
    } else {
        if (s.spill == NO_SPILL) {
            if (!_freeSpills.empty()) {
                s.spill = _freeSpills.back();
                _freeSpills.pop_back();
            } else {
                s.spill = static_cast<uint32_t>(_spills.size());
                _spills.emplace_back();
            }
        }
        _spills[s.spill].push_back(entry);
    }
    ++s.count;
    if (_slots.size() * 2 > _keys.size()) Grow();
}

void SpatialHash::Erase(uint32_t item, glm::ivec3 cell, uint32_t tag) {
    const int64_t found = FindSlot(Key(cell));
    Entry* entry = found >= 0 ? EntryOf(_slots[static_cast<size_t>(found)], item, tag) : nullptr;
    if (!entry) {
        assert(false && "item was not in this cell");
        return;
    }
    Slot& s = _slots[static_cast<size_t>(found)];
    // Fill the item's place with the cell's last entry.
    const uint32_t position = static_cast<uint32_t>(
        entry >= s.entries && entry < s.entries + INLINE_ITEMS
            ? entry - s.entries
            : INLINE_ITEMS + static_cast<uint32_t>(entry - _spills[s.spill].data()));
    // With seven entries, erasing place 2 moves place 6, the second spilled one, into it; a small
    // item's remembered place then becomes 2.
    if (s.count > INLINE_ITEMS) {
        *entry = _spills[s.spill].back();
        _spills[s.spill].pop_back();
    } else {
        *entry = s.entries[s.count - 1];
        s.entries[s.count - 1] = Vacant();
    }
    if (position + 1 < s.count) Remember(*entry, position); // the last entry moved into the hole
    --s.count;
    // Back at five entries the spill list is empty, and its number is kept for the next crowded
    // cell.
    if (s.spill != NO_SPILL && s.count <= INLINE_ITEMS) {
        _spills[s.spill].clear();
        _freeSpills.push_back(s.spill);
        s.spill = NO_SPILL;
    }
    if (s.count == 0) {
        // EraseSlot may put another cell in this slot, so s must not be used after it.
        EraseSlot(static_cast<uint32_t>(found));
        _occupiedStale = true;
    }
}

void SpatialHash::Grow() {
    std::vector<uint64_t> oldKeys(_keys.size() * 2, EMPTY_KEY);
    std::vector<uint32_t> oldSlotOf(_slotOf.size() * 2, 0u);
    oldKeys.swap(_keys);
    oldSlotOf.swap(_slotOf);
    // HomeOf reads _shift, so it has to drop before the keys are placed again. Slot numbers do not
    // change, which keeps the dense index valid.
    --_shift;
    const size_t mask = _keys.size() - 1;
    for (size_t k = 0; k < oldKeys.size(); ++k) {
        if (oldKeys[k] == EMPTY_KEY) continue;
        size_t i = HomeOf(oldKeys[k]);
        while (_keys[i] != EMPTY_KEY)
            i = (i + 1) & mask;
        _keys[i] = oldKeys[k];
        _slotOf[i] = oldSlotOf[k];
    }
}

size_t SpatialHash::TablePosition(uint64_t key) const {
    const size_t mask = _keys.size() - 1;
    size_t i = HomeOf(key);
    while (_keys[i] != key) {
        assert(_keys[i] != EMPTY_KEY && "cell is not in the table");
        i = (i + 1) & mask;
    }
    return i;
}

void SpatialHash::EraseSlot(uint32_t slot) {
    // Backward-shift deletion keeps every probe chain unbroken without tombstones.
    const size_t mask = _keys.size() - 1;
    size_t hole = TablePosition(_slots[slot].key);
    for (size_t i = (hole + 1) & mask; _keys[i] != EMPTY_KEY; i = (i + 1) & mask) {
        // With the hole at 5, a key at 7 whose home is 6 stays, since its probe never passes 5;
        // one with home 4 moves to 5 and leaves the hole at 7.
        const size_t home = HomeOf(_keys[i]);
        // The entry may fill the hole unless its home lies after the hole, up to it.
        const bool between = hole <= i ? (home > hole && home <= i) : (home > hole || home <= i);
        if (!between) {
            _keys[hole] = _keys[i];
            _slotOf[hole] = _slotOf[i];
            hole = i;
        }
    }
    _keys[hole] = EMPTY_KEY;
    if (_indexValid) _index[IndexOf(Decode(_slots[slot].key))] = -1;
    // Keep the cells packed: the last one takes the freed place.
    if (slot + 1 != _slots.size()) {
        _slots[slot] = _slots.back();
        // Looked up only after the shifting above, which may have moved this key. The spill number
        // was copied with the slot, so its spilled entries stay where they are.
        _slotOf[TablePosition(_slots[slot].key)] = slot;
        if (_indexValid) _index[IndexOf(Decode(_slots[slot].key))] = static_cast<int32_t>(slot);
    }
    _slots.pop_back();
}

void SpatialHash::Insert(uint32_t item, const CellRange& range, glm::vec3 min, glm::vec3 max, uint32_t tag) {
    Entry entry{item, tag & OWNER_TAG_BITS, min, max};
    const uint32_t own = (tag & OWNER_TAG_BITS) | SmallBit(range);
    for (int x = range.lo.x; x <= range.hi.x; ++x)
        for (int y = range.lo.y; y <= range.hi.y; ++y)
            for (int z = range.lo.z; z <= range.hi.z; ++z) {
                // An item covering x 3 to 4 gets LATER_X in cell 4 only: a walk starting at 3
                // skips it there, one starting at 4 reports it.
                entry.tag = own | LaterBits(range, {x, y, z});
                Add(entry, {x, y, z});
            }
}

void SpatialHash::Update(uint32_t item, const CellRange& range, glm::vec3 min, glm::vec3 max, uint32_t tag) {
    // The item's cells are occupied (by it), so the dense index, when current, has them.
    const uint32_t own = (tag & OWNER_TAG_BITS) | SmallBit(range);
    for (int x = range.lo.x; x <= range.hi.x; ++x)
        for (int y = range.lo.y; y <= range.hi.y; ++y)
            for (int z = range.lo.z; z <= range.hi.z; ++z) {
                const uint32_t cellTag = own | LaterBits(range, {x, y, z});
                const int64_t found = LookUp({x, y, z});
                Entry* entry = found >= 0 ? EntryOf(_slots[static_cast<size_t>(found)], item, cellTag) : nullptr;
                assert(entry && "item was not in this cell");
                if (!entry) continue;
                entry->min = min;
                entry->max = max;
                entry->tag = cellTag;
            }
}

void SpatialHash::Remove(uint32_t item, const CellRange& range) {
    for (int x = range.lo.x; x <= range.hi.x; ++x)
        for (int y = range.lo.y; y <= range.hi.y; ++y)
            for (int z = range.lo.z; z <= range.hi.z; ++z)
                Erase(item, {x, y, z}, SmallBit(range) | LaterBits(range, {x, y, z}));
}

// Const, yet it rewrites the cached box after a cell has gone: a removal may shrink the box, which
// only a pass over the remaining cells can tell.
const SpatialHash::CellRange& SpatialHash::OccupiedRange() const {
    if (_occupiedStale) {
        _occupied = CellRange{};
        for (const Slot& slot : _slots) {
            const glm::ivec3 c = Decode(slot.key);
            if (_occupied.Empty()) {
                _occupied = CellRange{c, c};
            } else {
                _occupied.lo = glm::min(_occupied.lo, c);
                _occupied.hi = glm::max(_occupied.hi, c);
            }
        }
        _occupiedStale = false;
    }
    return _occupied;
}

void SpatialHash::RefreshIndex() const {
    if (_indexValid) return;
    const CellRange& occupied = OccupiedRange();
    if (occupied.Empty()) return;
    // Room to grow by a few cells each way, so that items drifting over the edge do not
    // rebuild it at once; no bigger than a few times the occupied cells.
    constexpr int MARGIN = 2;
    const CellRange block{glm::max(occupied.lo - MARGIN, glm::ivec3(-COORD_LIMIT)),
                          glm::min(occupied.hi + MARGIN, glm::ivec3(COORD_LIMIT - 1))};
    // With 100 cells the limit is 4896: cells spanning 12 each way make a block of 16 cubed, 4096,
    // and fit, while 13 each way make 4913 and leave lookups to the table.
    if (block.CellCount() > static_cast<int64_t>(8 * _slots.size() + 4096)) return;
    _indexRange = block;
    _indexSize = block.hi - block.lo + glm::ivec3(1);
    _index.assign(static_cast<size_t>(block.CellCount()), -1);
    for (size_t k = 0; k < _slots.size(); ++k)
        _index[IndexOf(Decode(_slots[k].key))] = static_cast<int32_t>(k);
    _indexValid = true;
}

// Ranges that do not meet come out inverted, hence empty: 5 to 9 against 0 to 3 gives 5 to 3. An
// empty grid's 0 to -1 also empties any range.
SpatialHash::CellRange SpatialHash::Clip(const CellRange& range) const {
    const CellRange& occupied = OccupiedRange();
    return CellRange{glm::max(range.lo, occupied.lo), glm::min(range.hi, occupied.hi)};
}

} // namespace engine
