#include "engine/physics/SpatialHash.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <glm/common.hpp>

namespace engine {

namespace {
constexpr int COORD_BITS = 21;
constexpr int COORD_LIMIT = 1 << (COORD_BITS - 1); // cells from -2^20 to 2^20 - 1
constexpr uint64_t COORD_MASK = (1ull << COORD_BITS) - 1;
} // namespace

int64_t SpatialHash::CellRange::CellCount() const {
    if (Empty()) return 0;
    return int64_t{hi.x - lo.x + 1} * int64_t{hi.y - lo.y + 1} * int64_t{hi.z - lo.z + 1};
}

SpatialHash::SpatialHash(float cellSize)
    : _cellSize(cellSize > 0.0f ? cellSize : 1.0f), _inverseCellSize(1.0f / _cellSize), _slots(64) {}

int SpatialHash::ToCell(float v) const {
    const float c = std::floor(v * _inverseCellSize);
    // Written so that NaN lands on the lower limit instead of an undefined conversion.
    if (!(c > static_cast<float>(-COORD_LIMIT))) return -COORD_LIMIT;
    if (c >= static_cast<float>(COORD_LIMIT - 1)) return COORD_LIMIT - 1;
    return static_cast<int>(c);
}

glm::ivec3 SpatialHash::CellOf(glm::vec3 p) const {
    return {ToCell(p.x), ToCell(p.y), ToCell(p.z)};
}

SpatialHash::CellRange SpatialHash::RangeOf(glm::vec3 min, glm::vec3 max) const {
    return CellRange{CellOf(min), CellOf(max)};
}

uint64_t SpatialHash::Key(glm::ivec3 c) {
    const auto u = [](int v) { return static_cast<uint64_t>(v + COORD_LIMIT) & COORD_MASK; };
    return (u(c.x) << (2 * COORD_BITS)) | (u(c.y) << COORD_BITS) | u(c.z);
}

size_t SpatialHash::SlotOf(uint64_t key) const {
    const uint64_t h = key * 0x9E3779B97F4A7C15ull;
    return static_cast<size_t>(h ^ (h >> 29)) & (_slots.size() - 1);
}

const std::vector<uint32_t>* SpatialHash::Find(glm::ivec3 cell) const {
    const uint64_t key = Key(cell);
    const size_t mask = _slots.size() - 1;
    for (size_t i = SlotOf(key);; i = (i + 1) & mask) {
        const Slot& s = _slots[i];
        if (s.key == EMPTY_SLOT) return nullptr;
        if (s.key == key) return &_cells[s.cell].items;
    }
}

uint32_t SpatialHash::FindOrAddCell(glm::ivec3 c) {
    const uint64_t key = Key(c);
    const size_t mask = _slots.size() - 1;
    size_t i = SlotOf(key);
    for (;; i = (i + 1) & mask) {
        if (_slots[i].key == EMPTY_SLOT) break;
        if (_slots[i].key == key) return _slots[i].cell;
    }
    uint32_t index = 0;
    if (!_freeCells.empty()) {
        index = _freeCells.back();
        _freeCells.pop_back();
    } else {
        index = static_cast<uint32_t>(_cells.size());
        _cells.emplace_back();
    }
    Cell& cell = _cells[index];
    cell.key = key;
    cell.coord = c;
    _slots[i] = Slot{key, index};
    ++_liveCells;
    if (!_occupiedStale) {
        if (_occupied.Empty()) {
            _occupied = CellRange{c, c};
        } else {
            _occupied.lo = glm::min(_occupied.lo, c);
            _occupied.hi = glm::max(_occupied.hi, c);
        }
    }
    if (_liveCells * 2 > _slots.size()) Grow();
    return index;
}

void SpatialHash::Grow() {
    std::vector<Slot> old(_slots.size() * 2);
    old.swap(_slots);
    const size_t mask = _slots.size() - 1;
    for (const Slot& s : old) {
        if (s.key == EMPTY_SLOT) continue;
        size_t i = SlotOf(s.key);
        while (_slots[i].key != EMPTY_SLOT)
            i = (i + 1) & mask;
        _slots[i] = s;
    }
}

void SpatialHash::EraseSlot(size_t slot) {
    // Backward-shift deletion keeps every probe chain unbroken without tombstones.
    const size_t mask = _slots.size() - 1;
    size_t hole = slot;
    for (size_t i = (hole + 1) & mask; _slots[i].key != EMPTY_SLOT; i = (i + 1) & mask) {
        const size_t home = SlotOf(_slots[i].key);
        // Move the entry into the hole when its home is not between the hole and it.
        const bool between = hole <= i ? (home > hole && home <= i) : (home > hole || home <= i);
        if (!between) {
            _slots[hole] = _slots[i];
            hole = i;
        }
    }
    _slots[hole] = Slot{};
}

void SpatialHash::Insert(uint32_t item, const CellRange& range) {
    for (int x = range.lo.x; x <= range.hi.x; ++x)
        for (int y = range.lo.y; y <= range.hi.y; ++y)
            for (int z = range.lo.z; z <= range.hi.z; ++z)
                _cells[FindOrAddCell({x, y, z})].items.push_back(item);
}

void SpatialHash::Remove(uint32_t item, const CellRange& range) {
    const size_t mask = _slots.size() - 1;
    for (int x = range.lo.x; x <= range.hi.x; ++x)
        for (int y = range.lo.y; y <= range.hi.y; ++y)
            for (int z = range.lo.z; z <= range.hi.z; ++z) {
                const uint64_t key = Key({x, y, z});
                size_t i = SlotOf(key);
                while (_slots[i].key != key && _slots[i].key != EMPTY_SLOT)
                    i = (i + 1) & mask;
                if (_slots[i].key == EMPTY_SLOT) {
                    assert(false && "item was not in this cell");
                    continue;
                }
                Cell& cell = _cells[_slots[i].cell];
                auto it = std::find(cell.items.begin(), cell.items.end(), item);
                if (it == cell.items.end()) continue;
                *it = cell.items.back();
                cell.items.pop_back();
                if (cell.items.empty()) {
                    _freeCells.push_back(_slots[i].cell);
                    EraseSlot(i);
                    --_liveCells;
                    _occupiedStale = true;
                }
            }
}

void SpatialHash::Clear() {
    std::fill(_slots.begin(), _slots.end(), Slot{});
    _cells.clear();
    _freeCells.clear();
    _liveCells = 0;
    _occupied = CellRange{};
    _occupiedStale = false;
}

const SpatialHash::CellRange& SpatialHash::OccupiedRange() const {
    if (_occupiedStale) {
        _occupied = CellRange{};
        for (const Cell& cell : _cells) {
            if (cell.items.empty()) continue;
            if (_occupied.Empty()) {
                _occupied = CellRange{cell.coord, cell.coord};
            } else {
                _occupied.lo = glm::min(_occupied.lo, cell.coord);
                _occupied.hi = glm::max(_occupied.hi, cell.coord);
            }
        }
        _occupiedStale = false;
    }
    return _occupied;
}

SpatialHash::CellRange SpatialHash::Clip(const CellRange& range) const {
    const CellRange& occupied = OccupiedRange();
    return CellRange{glm::max(range.lo, occupied.lo), glm::min(range.hi, occupied.hi)};
}

} // namespace engine
