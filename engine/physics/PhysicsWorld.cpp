// The world keeps one proxy per registered collider: its shape in world space, its cells in
// the broadphase grid and its body. Proxies are refreshed lazily: the world watches every
// collider's transform, which tells it of each change as it happens; a query or a step
// first syncs the proxies so listed, in slot order, and re-inserts only those that moved
// into other cells.
//
// Trigger pairs are kept from one step to the next, keyed by the registration numbers of
// both colliders; a pair that is new this step raises OnTriggerEnter. A collider gets a new
// number each time it is registered, so leaving (disabled, deactivated) and coming back is
// a new overlap too.
#include "engine/physics/PhysicsWorld.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"

#include <algorithm>
#include <cmath>
#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <iterator>
#include <limits>
#if defined(__SSE2__)
#include <cstddef>
#include <emmintrin.h>
#endif

namespace engine {

#if defined(__SSE2__)
// The four-lane box test reads min.x..max.x and min.z..max.z as runs of four floats.
static_assert(offsetof(SpatialHash::Entry, max) == offsetof(SpatialHash::Entry, min) + 3 * sizeof(float) &&
                  offsetof(SpatialHash::Entry, min) + 6 * sizeof(float) <= sizeof(SpatialHash::Entry),
              "a grid entry keeps its box as six floats in a row");
#endif

namespace {

// Colliders that would span more cells than this live outside the grid (a floor, a wall).
constexpr int64_t OVERSIZE_CELLS = 64;
// Grid tags. Only pairs with a body on one side can touch; the kind says whether the
// entry's box alone gives the shape (a sphere is its box's inscribed sphere, an unrotated
// box is its box), so that most queries never look further than the grid.
constexpr uint32_t HAS_BODY = 1u;
constexpr uint32_t TRIGGER = 2u;
constexpr uint32_t KIND_MASK = 12u;
constexpr uint32_t KIND_SPHERE = 0u;
constexpr uint32_t KIND_ALIGNED_BOX = 4u;
constexpr uint32_t KIND_OTHER = 8u;

uint32_t TagOf(const WorldShape& shape, bool hasBody, bool trigger) {
    uint32_t tag = (hasBody ? HAS_BODY : 0u) | (trigger ? TRIGGER : 0u);
    if (shape.kind == ShapeKind::Sphere)
        tag |= KIND_SPHERE;
    else
        tag |= shape.aligned ? KIND_ALIGNED_BOX : KIND_OTHER;
    return tag;
}

bool IsFinite(glm::vec3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

bool BoxesTouch(const WorldShape& s, glm::vec3 min, glm::vec3 max) {
    return s.min.x <= max.x && min.x <= s.max.x && s.min.y <= max.y && min.y <= s.max.y && s.min.z <= max.z &&
           min.z <= s.max.z;
}

uint64_t LineageOf(const Transform* t) {
    uint64_t h = 0;
    for (; t; t = t->Parent())
        h = h * 0x100000001B3ull + reinterpret_cast<uintptr_t>(t);
    return h;
}

// True when the object or one of its ancestors is waiting to be destroyed.
bool IsDoomed(const GameObject& object) {
    for (const Transform* t = &object.GetTransform(); t; t = t->Parent())
        if (t->Object().IsDestroyPending()) return true;
    return false;
}

} // namespace

PhysicsWorld::PhysicsWorld(Engine& engine) : _engine(engine) {
    for (uint32_t& row : _layerCollisions)
        row = LayerMask::ALL;
}

void PhysicsWorld::SetLayersCollide(int a, int b, bool collide) {
    if (a < 0 || a > 31 || b < 0 || b > 31) return;
    const auto bitA = 1u << static_cast<uint32_t>(a), bitB = 1u << static_cast<uint32_t>(b);
    if (collide) {
        _layerCollisions[a] |= bitB;
        _layerCollisions[b] |= bitA;
    } else {
        _layerCollisions[a] &= ~bitB;
        _layerCollisions[b] &= ~bitA;
    }
    _someLayersApart = false;
    for (uint32_t row : _layerCollisions)
        _someLayersApart = _someLayersApart || row != LayerMask::ALL;
}

bool PhysicsWorld::LayersCollide(int a, int b) const {
    if (a < 0 || a > 31 || b < 0 || b > 31) return true;
    return (_layerCollisions[a] >> static_cast<uint32_t>(b)) & 1u;
}

bool PhysicsWorld::Meet(uint32_t a, uint32_t b) const {
    if (!_someLayersApart) return true;
    return (_layerCollisions[_proxies[a].layer] >> _proxies[b].layer) & 1u;
}

PhysicsWorld::~PhysicsWorld() {
    // The scene goes first, so normally nothing is left; never leave a dangling back-pointer.
    for (Proxy& p : _proxies)
        if (p.order && p.collider) {
            if (p.transform->Watcher() == this) p.transform->Watch(nullptr, 0);
            p.collider->_world = nullptr;
            p.collider->_proxy = -1;
        }
    for (RigidBody* b : _bodies)
        if (b) b->_world = nullptr;
}

SpatialHash& PhysicsWorld::GridOf(int layer) {
    const auto i = static_cast<size_t>(layer & 31);
    if (!_grids[i]) {
        _grids[i] = std::make_unique<SpatialHash>(_cells.CellSize());
        _gridLayers |= 1u << i;
    }
    return *_grids[i];
}

void PhysicsWorld::SetCellSize(float metres) {
    if (!(metres > 0.0f) || metres == _cells.CellSize()) return;
    _cells = SpatialHash(metres);
    for (auto& grid : _grids)
        grid.reset();
    _gridLayers = 0;
    _oversize.clear();
    for (uint32_t slot = 0; slot < _proxies.size(); ++slot) {
        Proxy& p = _proxies[slot];
        p.inGrid = false;
        p.oversize = false;
        if (p.order) Place(slot);
    }
}

// ---- registration -----------------------------------------------------------------------

void PhysicsWorld::Register(Collider& collider) {
    uint32_t slot = 0;
    if (!_freeSlots.empty()) {
        slot = _freeSlots.back();
        _freeSlots.pop_back();
    } else {
        slot = static_cast<uint32_t>(_proxies.size());
        _proxies.emplace_back();
        _ids.emplace_back();
        _rayMarks.push_back(0u);
        _queued.push_back(0u);
    }
    Proxy& p = _proxies[slot];
    p = Proxy{};
    _bodySlotsStale = true;
    p.collider = &collider;
    p.transform = &collider.GetTransform();
    // Colliders on one transform form a list through their slots, headed by the transform.
    p.nextSame = p.transform->Watcher() == this ? p.transform->WatchToken() : NO_SLOT;
    p.transform->Watch(this, slot);
    p.order = ++_lastOrder;
    _ids[slot] = Found{p.order, &collider};
    collider._world = this;
    collider._proxy = static_cast<int32_t>(slot);
    SyncProxy(slot);
}

void PhysicsWorld::Unregister(Collider& collider) {
    if (collider._proxy < 0 || static_cast<size_t>(collider._proxy) >= _proxies.size()) return;
    const auto slot = static_cast<uint32_t>(collider._proxy);
    Proxy& p = _proxies[slot];
    RemoveFromBroadphase(p, slot);
    if (p.transform->WatchToken() == slot) {
        p.transform->Watch(p.nextSame == NO_SLOT ? nullptr : this, p.nextSame == NO_SLOT ? 0 : p.nextSame);
    } else {
        for (uint32_t s = p.transform->WatchToken(); s != NO_SLOT; s = _proxies[s].nextSame)
            if (_proxies[s].nextSame == slot) {
                _proxies[s].nextSame = p.nextSame;
                break;
            }
    }
    p = Proxy{};
    _bodySlotsStale = true;
    _ids[slot] = Found{};
    _freeSlots.push_back(slot);
    collider._proxy = -1;
    collider._world = nullptr;
}

void PhysicsWorld::MarkChanged(Collider& collider) {
    if (collider._proxy < 0) return;
    _proxies[static_cast<size_t>(collider._proxy)].dirty = true;
    Queue(static_cast<uint32_t>(collider._proxy));
}

void PhysicsWorld::AddBody(RigidBody& body) {
    body._world = this;
    // Bodies that come and go between steps must not grow the list without end.
    if (_bodyHoles > 64 && _bodyHoles * 2 > _bodies.size()) CloseBodyHoles();
    body._bodyIndex = _bodies.size();
    _bodies.push_back(&body);
    MarkSubtreeForBodyLookup(body.Object());
}

void PhysicsWorld::RemoveBody(RigidBody& body) {
    _bodies[body._bodyIndex] = nullptr;
    ++_bodyHoles;
    _bodySlotsStale = true;
    body._world = nullptr;
    // Colliders below it look for their body again. (A body destroyed without hooks goes
    // with its whole scene, colliders included, so there is nothing to look up then.) Its
    // list holds every slot that names it: rebuilt each step, and added to whenever a
    // collider finds it in between, so that this costs its own colliders, not the world's.
    for (uint32_t slot : body._proxies) {
        Proxy& p = _proxies[slot];
        if (p.order && p.body == &body) {
            p.body = nullptr;
            p.resolveBody = true;
            Queue(slot);
        }
    }
    body._proxies.clear();
}

void PhysicsWorld::CloseBodyHoles() {
    if (_bodyHoles == 0) return;
    size_t kept = 0;
    for (RigidBody* b : _bodies)
        if (b) {
            b->_bodyIndex = kept;
            _bodies[kept++] = b;
        }
    _bodies.resize(kept);
    _bodyHoles = 0;
}

void PhysicsWorld::MarkSubtreeForBodyLookup(GameObject& root) {
    for (const auto& c : root.Components())
        if (auto* collider = dynamic_cast<Collider*>(c.get()); collider && collider->_world == this) {
            _proxies[static_cast<size_t>(collider->_proxy)].resolveBody = true;
            Queue(static_cast<uint32_t>(collider->_proxy));
        }
    for (Transform* child : root.GetTransform().Children())
        MarkSubtreeForBodyLookup(child->Object());
}

RigidBody* PhysicsWorld::ResolveBody(const Collider& collider) const {
    for (const Transform* t = &collider.GetTransform(); t; t = t->Parent())
        if (RigidBody* body = t->Object().GetComponent<RigidBody>(); body && body->_world == this)
            return body;
    return nullptr;
}

// ---- keeping proxies up to date ---------------------------------------------------------

void PhysicsWorld::TransformMoved(uint32_t firstSlot) {
    for (uint32_t slot = firstSlot; slot != NO_SLOT; slot = _proxies[slot].nextSame)
        Queue(slot);
}

void PhysicsWorld::Queue(uint32_t slot) {
    if (_queued[slot]) return;
    _queued[slot] = 1;
    _moved.push_back(slot);
}

void PhysicsWorld::SyncAll() {
    if (_moved.empty()) return;
    // In slot order, as a walk over every proxy would meet them: the grid's cells list their
    // entries in the order they came, and that order must not depend on the order of moves.
    // When much moved, a pass over the flags is cheaper than sorting the list.
    if (_moved.size() * 16 >= _proxies.size()) {
        for (uint32_t slot = 0; slot < _queued.size(); ++slot)
            if (_queued[slot]) {
                if (_proxies[slot].order)
                    SyncProxy(slot);
                else
                    _queued[slot] = 0;
            }
    } else {
        std::sort(_moved.begin(), _moved.end());
        for (uint32_t slot : _moved)
            if (_queued[slot]) {
                if (_proxies[slot].order)
                    SyncProxy(slot);
                else
                    _queued[slot] = 0;
            }
    }
    _moved.clear();
}

void PhysicsWorld::SyncProxy(uint32_t slot) {
    Proxy& p = _proxies[slot];
    _queued[slot] = 0;
    // Read through the matrix: it works out this pose and its ancestors', so that their next
    // change walks down to this transform (and tells the world) again.
    p.transform->LocalToWorld();
    // A move may also be a change of parent: look the body up again only then.
    const uint64_t lineage = LineageOf(p.transform);
    if (p.resolveBody || lineage != p.lineage) {
        p.body = ResolveBody(*p.collider);
        _bodySlotsStale = true;
        if (p.body &&
            std::find(p.body->_proxies.begin(), p.body->_proxies.end(), slot) == p.body->_proxies.end())
            p.body->_proxies.push_back(slot);
        p.lineage = lineage;
        p.resolveBody = false;
    }
    p.shape = p.collider->ComputeWorldShape();
    p.trigger = p.collider->IsTrigger();
    p.layer = static_cast<uint8_t>(p.collider->Object().Layer());
    p.dirty = false;
    Place(slot);
}

void PhysicsWorld::RemoveFromBroadphase(Proxy& p, uint32_t slot) {
    if (p.inGrid) GridOf(p.gridLayer).Remove(slot, p.cells);
    if (p.oversize) std::erase(_oversize, slot);
    p.inGrid = false;
    p.oversize = false;
}

void PhysicsWorld::Place(uint32_t slot) {
    Proxy& p = _proxies[slot];
    if (!p.shape.finite) { // nowhere: found by nothing until it is somewhere again
        RemoveFromBroadphase(p, slot);
        return;
    }
    // The grid holds boxes grown by the contact skin, so that touching shapes share a cell.
    const glm::vec3 min = p.shape.min - glm::vec3(CONTACT_SKIN);
    const glm::vec3 max = p.shape.max + glm::vec3(CONTACT_SKIN);
    const SpatialHash::CellRange range = _cells.RangeOf(min, max);
    if (p.inGrid && p.gridLayer != p.layer) { // a change of layer: over to that layer's grid
        GridOf(p.gridLayer).Remove(slot, p.cells);
        p.inGrid = false;
    }
    if (range.CellCount() > OVERSIZE_CELLS) {
        if (p.inGrid) GridOf(p.gridLayer).Remove(slot, p.cells);
        p.inGrid = false;
        if (!p.oversize) _oversize.push_back(slot);
        p.oversize = true;
        return;
    }
    if (p.oversize) std::erase(_oversize, slot);
    p.oversize = false;
    const uint32_t tag = TagOf(p.shape, p.body != nullptr, p.trigger);
    SpatialHash& grid = GridOf(p.layer);
    if (p.inGrid && p.cells == range) {
        grid.Update(slot, range, min, max, tag);
        return;
    }
    if (p.inGrid) grid.Remove(slot, p.cells);
    grid.Insert(slot, range, min, max, tag);
    p.cells = range;
    p.inGrid = true;
    p.gridLayer = p.layer;
}

void PhysicsWorld::Gather(glm::vec3 min, glm::vec3 max, std::vector<uint32_t>& out, uint32_t layers) {
    out.clear();
    for (uint32_t slot : _oversize)
        if (BoxesTouch(_proxies[slot].shape, min, max) && ((layers >> _proxies[slot].layer) & 1u))
            out.push_back(slot);
    const SpatialHash::CellRange range = _cells.RangeOf(min, max);
    ForEachGrid(layers, [&](const SpatialHash& grid, int) {
        grid.ForEachInRange(range, min, max, [&out](const SpatialHash::Entry& e) { out.push_back(e.item); });
    });
}

// ---- queries ----------------------------------------------------------------------------

std::vector<Collider*> PhysicsWorld::OverlapSphere(glm::vec3 centre, float radius, LayerMask layerMask,
                                                   bool includeTriggers) {
    std::vector<Collider*> results;
    OverlapSphere(centre, radius, results, layerMask, includeTriggers);
    return results;
}

size_t PhysicsWorld::OverlapSphere(glm::vec3 centre, float radius, std::vector<Collider*>& results,
                                   LayerMask layerMask, bool includeTriggers) {
    results.clear();
    if (!(radius >= 0.0f) || !IsFinite(centre) || layerMask.bits == LayerMask::NONE) return 0;
    SyncAll();
    const glm::vec3 queryMin = centre - glm::vec3(radius), queryMax = centre + glm::vec3(radius);
    _found.clear();
    const bool allLayers = layerMask.bits == LayerMask::ALL;
    // Each hit as one number, its registration number above its slot, so that sorting plain
    // integers puts them in registration order (numbers are unique) and the slot names the
    // collider afterwards.
    const bool packed =
        _lastOrder < (uint64_t{1} << (64 - SLOT_BITS)) && _proxies.size() <= (size_t{1} << SLOT_BITS);
    auto accept = [&](uint32_t slot) {
        if (!allLayers && !layerMask.Contains(_proxies[slot].layer)) return;
        _found.push_back(packed ? (_ids[slot].order << SLOT_BITS) | slot : slot);
    };
    // Only shapes that their grid box does not describe need the query as a shape.
    auto overlapsShape = [&](const WorldShape& shape) {
        return shapes::Overlaps(WorldShape::Sphere(centre, radius), shape);
    };
    for (uint32_t slot : _oversize) {
        const Proxy& p = _proxies[slot];
        if (p.trigger && !includeTriggers) continue;
        if (overlapsShape(p.shape)) accept(slot);
    }
    // First the grid boxes alone, without a branch per entry: every entry is written to the
    // end of the candidate list and kept only when its box touches the query's (and the walk
    // has not met the item in an earlier cell). Most entries end there; the few left take
    // the test of their kind.
    const uint32_t skipTag = includeTriggers ? 0u : TRIGGER;
    size_t kept = 0;
    const SpatialHash::CellRange queryCells = _cells.RangeOf(queryMin, queryMax);
    ForEachGrid(layerMask.bits, [&](const SpatialHash& grid, int) {
        grid.ForEachRunInRange(queryCells, [&](const SpatialHash::Entry* begin, const SpatialHash::Entry* end,
                                               uint32_t skipCell) {
            const size_t most = kept + static_cast<size_t>(end - begin);
            if (_candidates.size() < most) _candidates.resize(2 * most);
            const SpatialHash::Entry** out = _candidates.data();
            const uint32_t skip = skipCell | skipTag;
#if defined(__SSE2__)
            // Both boxes' tests in two compares of four lanes each: min.xyz and max.x against
            // (queryMax.xyz, +inf), then min.z and max.xyz against (-inf, queryMin.xyz).
            const float inf = std::numeric_limits<float>::infinity();
            const __m128 upper = _mm_setr_ps(queryMax.x, queryMax.y, queryMax.z, inf);
            const __m128 lower = _mm_setr_ps(-inf, queryMin.x, queryMin.y, queryMin.z);
            for (const SpatialHash::Entry* e = begin; e != end; ++e) {
                const __m128 lo = _mm_loadu_ps(&e->min.x);
                const __m128 hi = _mm_loadu_ps(&e->min.z);
                const int inside =
                    _mm_movemask_ps(_mm_and_ps(_mm_cmple_ps(lo, upper), _mm_cmple_ps(lower, hi)));
                out[kept] = e;
                kept += static_cast<size_t>((inside == 0xF) & ((e->tag & skip) == 0));
            }
#else
            for (const SpatialHash::Entry* e = begin; e != end; ++e) {
                out[kept] = e;
                kept += static_cast<size_t>((e->min.x <= queryMax.x) & (queryMin.x <= e->max.x) &
                                            (e->min.y <= queryMax.y) & (queryMin.y <= e->max.y) &
                                            (e->min.z <= queryMax.z) & (queryMin.z <= e->max.z) &
                                            ((e->tag & skip) == 0));
            }
#endif
        });
    });
    // Again without a branch on the outcome: the hits are packed to the front in place.
    const float radiusSq = radius * radius;
    size_t hits = 0;
    for (size_t k = 0; k < kept; ++k) {
        const SpatialHash::Entry& e = *_candidates[k];
        bool hit = false;
        const uint32_t kind = e.tag & KIND_MASK;
        if (kind == KIND_SPHERE) {
            const glm::vec3 d = (e.min + e.max) * 0.5f - centre;
            const float reach = (e.max.x - e.min.x) * 0.5f - CONTACT_SKIN + radius;
            hit = glm::dot(d, d) <= reach * reach;
        } else if (kind == KIND_ALIGNED_BOX) {
            const glm::vec3 skin(CONTACT_SKIN);
            const glm::vec3 d = centre - glm::clamp(centre, e.min + skin, e.max - skin);
            hit = glm::dot(d, d) <= radiusSq;
        } else {
            hit = overlapsShape(_proxies[e.item].shape);
        }
        _candidates[hits] = &e;
        hits += static_cast<size_t>(hit);
    }
    for (size_t k = 0; k < hits; ++k)
        accept(_candidates[k]->item);
    const size_t count = _found.size();
    if (!packed) {
        // (Only after some trillion registrations or millions of colliders at once.)
        std::sort(_found.begin(), _found.end(),
                  [this](uint64_t a, uint64_t b) { return _ids[a].order < _ids[b].order; });
    } else if (count > 32) {
        std::sort(_found.begin(), _found.end());
    } else {
        // Usually a handful: then insertion sort beats the general one.
        for (size_t k = 1; k < count; ++k) {
            const uint64_t f = _found[k];
            size_t j = k;
            for (; j > 0 && _found[j - 1] > f; --j)
                _found[j] = _found[j - 1];
            _found[j] = f;
        }
    }
    const uint64_t slotMask = packed ? (uint64_t{1} << SLOT_BITS) - 1 : ~uint64_t{0};
    results.reserve(count);
    for (size_t k = 0; k < count; ++k)
        results.push_back(_ids[static_cast<size_t>(_found[k] & slotMask)].collider);
    return count;
}

std::optional<RaycastHit> PhysicsWorld::Raycast(glm::vec3 origin, glm::vec3 direction, float maxDistance,
                                                LayerMask layerMask, bool includeTriggers) {
    const float length = glm::length(direction);
    if (!(length > 1e-12f) || !IsFinite(origin) || !IsFinite(direction) || !(maxDistance >= 0.0f) ||
        layerMask.bits == LayerMask::NONE)
        return std::nullopt;
    const glm::vec3 dir = direction / length;
    SyncAll();

    RaycastHit best;
    float bestDistance = maxDistance;
    uint64_t bestOrder = 0;
    const bool allLayers = layerMask.bits == LayerMask::ALL;
    auto test = [&](uint32_t slot, bool trigger, const WorldShape& shape) {
        if (trigger && !includeTriggers) return;
        float t = 0.0f;
        glm::vec3 n(0.0f);
        if (!shapes::Raycast(shape, origin, dir, bestDistance, t, n)) return;
        const Found& id = _ids[slot];
        if (bestOrder && t == bestDistance && id.order > bestOrder) return; // a tie goes to the older
        if (!allLayers && !layerMask.Contains(_proxies[slot].layer)) return;
        bestDistance = t;
        bestOrder = id.order;
        best = RaycastHit{id.collider, origin + dir * t, n, t};
    };
    for (uint32_t slot : _oversize)
        test(slot, _proxies[slot].trigger, _proxies[slot].shape);
    if (++_rayMark == 0) { // wrapped: forget every old mark
        std::fill(_rayMarks.begin(), _rayMarks.end(), 0u);
        _rayMark = 1;
    }
    const uint32_t mark = _rayMark;
    const glm::vec3 inverse(1.0f / dir.x, 1.0f / dir.y,
                            1.0f / dir.z); // infinite along an axis the ray ignores
    auto testEntry = [&](const SpatialHash::Entry& e) {
        if ((e.tag & TRIGGER) && !includeTriggers) return;
        // Cheap reject on the entry's box first; only boxes the ray enters in reach go on.
        float near = 0.0f, far = bestDistance;
        for (int i = 0; i < 3; ++i) {
            float a = (e.min[i] - origin[i]) * inverse[i];
            float b = (e.max[i] - origin[i]) * inverse[i];
            if (a > b) std::swap(a, b);
            if (!(a <= far && b >= near)) {
                // (NaN from a zero direction times an infinite inverse: inside that slab or not)
                if (std::isnan(a) || std::isnan(b)) {
                    if (origin[i] < e.min[i] || origin[i] > e.max[i]) return;
                    continue;
                }
                return;
            }
            near = std::max(near, a);
            far = std::min(far, b);
        }
        // An item spanning several cells along the ray is tested once.
        if (_rayMarks[e.item] == mark) return;
        _rayMarks[e.item] = mark;
        test(e.item, (e.tag & TRIGGER) != 0, _proxies[e.item].shape);
    };

    // Walk each grid of the mask cell by cell along the ray, inside the block of occupied cells only.
    ForEachGrid(layerMask.bits, [&](const SpatialHash& grid, int) {
        const SpatialHash::CellRange& occupied = grid.OccupiedRange();
        if (!occupied.Empty()) {
            const float cs = grid.CellSize();
            const glm::vec3 lo = glm::vec3(occupied.lo) * cs;
            const glm::vec3 hi = glm::vec3(occupied.hi + glm::ivec3(1)) * cs;
            float t0 = 0.0f;
            float t1 = bestDistance;
            bool inside = true;
            for (int i = 0; i < 3 && inside; ++i) {
                if (std::abs(dir[i]) < 1e-12f) {
                    inside = origin[i] >= lo[i] && origin[i] <= hi[i];
                    continue;
                }
                float a = (lo[i] - origin[i]) / dir[i];
                float b = (hi[i] - origin[i]) / dir[i];
                if (a > b) std::swap(a, b);
                t0 = std::max(t0, a);
                t1 = std::min(t1, b);
                inside = t0 <= t1;
            }
            if (inside) {
                glm::ivec3 cell = glm::clamp(grid.CellOf(origin + dir * t0), occupied.lo, occupied.hi);
                glm::ivec3 step(0);
                glm::vec3 tMax(std::numeric_limits<float>::infinity());
                glm::vec3 tDelta(std::numeric_limits<float>::infinity());
                for (int i = 0; i < 3; ++i) {
                    if (dir[i] > 1e-12f) {
                        step[i] = 1;
                        tMax[i] = (static_cast<float>(cell[i] + 1) * cs - origin[i]) / dir[i];
                        tDelta[i] = cs / dir[i];
                    } else if (dir[i] < -1e-12f) {
                        step[i] = -1;
                        tMax[i] = (static_cast<float>(cell[i]) * cs - origin[i]) / dir[i];
                        tDelta[i] = -cs / dir[i];
                    }
                }
                for (;;) {
                    grid.ForEachInCell(cell, testEntry);
                    int axis = 0;
                    if (tMax[1] < tMax[axis]) axis = 1;
                    if (tMax[2] < tMax[axis]) axis = 2;
                    const float next = tMax[axis];
                    // Whatever lies in later cells is hit no nearer than where they begin.
                    if (next > bestDistance || next > t1 || step[axis] == 0) break;
                    cell[axis] += step[axis];
                    if (cell[axis] < occupied.lo[axis] || cell[axis] > occupied.hi[axis]) break;
                    tMax[axis] += tDelta[axis];
                }
            }
        }
    });
    if (!best.collider) return std::nullopt;
    return best;
}

// ---- the step ---------------------------------------------------------------------------

PhysicsWorld::PairKey PhysicsWorld::MakePair(uint32_t a, uint32_t b) const {
    const uint64_t oa = _proxies[a].order, ob = _proxies[b].order;
    return oa < ob ? PairKey{oa, ob, a, b} : PairKey{ob, oa, b, a};
}

bool PhysicsWorld::IsLive(uint32_t slot, uint64_t order) const {
    return slot < _proxies.size() && _proxies[slot].order == order;
}

void PhysicsWorld::MoveBody(RigidBody& body, glm::vec3 offset) {
    Transform& t = body.GetTransform();
    t.SetPosition(t.Position() + offset);
    for (uint32_t slot : body._proxies)
        SyncProxy(slot);
}

glm::vec3 PhysicsWorld::SweepBody(RigidBody& body, glm::vec3 delta) {
    _touches.clear();
    float stop = 1.0f;
    int64_t blocker = -1;
    uint32_t blockedSlot = 0;
    for (uint32_t slot : body._proxies) {
        const WorldShape shape = _proxies[slot].shape;
        if (!shape.finite) continue;
        const bool moverTrigger = _proxies[slot].trigger;
        const glm::vec3 skin(CONTACT_SKIN);
        Gather(glm::min(shape.min, shape.min + delta) - skin, glm::max(shape.max, shape.max + delta) + skin,
               _gathered, _layerCollisions[_proxies[slot].layer]);
        for (uint32_t other : _gathered) {
            const Proxy& o = _proxies[other];
            if (o.body == &body) continue;
            float t = 0.0f;
            const SweepResult r = shapes::Sweep(shape, delta, o.shape, CONTACT_SKIN, t);
            if (r == SweepResult::Miss) continue;
            if (moverTrigger || o.trigger) {
                _touches.push_back({r == SweepResult::Initial ? 0.0f : t, MakePair(slot, other)});
            } else if (r == SweepResult::Hit && t < stop) {
                // A solid already touching at the start is left to the push-out.
                stop = t;
                blocker = other;
                blockedSlot = slot;
            }
        }
    }
    // Triggers beyond the solid that stops the body are never reached.
    for (const Touch& touch : _touches)
        if (touch.t <= stop) _sweptTriggers.push_back(touch.pair);
    if (blocker < 0) return delta;

    // Stop just short of the solid and keep only the motion along its surface.
    const float length = glm::length(delta);
    const glm::vec3 dir = delta / length;
    glm::vec3 normal(0.0f);
    float depth = 0.0f;
    // The surface normal where it hits: from a pose a hair deeper than the touch.
    const WorldShape deeper =
        _proxies[blockedSlot].shape.Translated(delta * stop + dir * (4.0f * CONTACT_SKIN));
    if (!shapes::Penetration(deeper, _proxies[static_cast<size_t>(blocker)].shape, normal, depth))
        normal = -dir;
    const glm::vec3 v = body._velocity;
    body._velocity = v - normal * std::min(0.0f, glm::dot(v, normal));
    const float travel = std::max(0.0f, stop * length - 1e-4f);
    return dir * travel;
}

void PhysicsWorld::Depenetrate(RigidBody& body) {
    for (size_t k = 0; k < body._proxies.size(); ++k) {
        const uint32_t slot = body._proxies[k];
        if (_proxies[slot].trigger || !_proxies[slot].shape.finite) continue;
        Gather(_proxies[slot].shape.min, _proxies[slot].shape.max, _gathered,
               _layerCollisions[_proxies[slot].layer]);
        std::erase_if(_gathered, [&](uint32_t other) {
            const Proxy& o = _proxies[other];
            return o.trigger || o.body == &body;
        });
        // Oldest first, so that the result does not depend on where things sit in the grid.
        std::sort(_gathered.begin(), _gathered.end(),
                  [this](uint32_t a, uint32_t b) { return _proxies[a].order < _proxies[b].order; });
        for (uint32_t other : _gathered) {
            glm::vec3 normal(0.0f);
            float depth = 0.0f;
            if (!shapes::Penetration(_proxies[slot].shape, _proxies[other].shape, normal, depth)) continue;
            RigidBody* otherBody = _proxies[other].body;
            const bool shared = otherBody && !otherBody->_kinematic;
            const float share = shared ? 0.5f : 1.0f;
            MoveBody(body, normal * (depth * share));
            body._velocity -= normal * std::min(0.0f, glm::dot(body._velocity, normal));
            if (shared) {
                MoveBody(*otherBody, -normal * (depth * share));
                otherBody->_velocity += normal * std::max(0.0f, glm::dot(otherBody->_velocity, normal));
            }
        }
    }
}

void PhysicsWorld::TryPair(uint32_t a, uint32_t b) {
    const Proxy& pa = _proxies[a];
    const Proxy& pb = _proxies[b];
    if (pa.body == pb.body) return; // a body's own colliders, or two static ones
    if (!pa.shape.finite || !pb.shape.finite || !Meet(a, b)) return;
    if (!shapes::Overlaps(pa.shape, pb.shape, CONTACT_SKIN)) return;
    (pa.trigger || pb.trigger ? _triggers : _contacts).push_back(MakePair(a, b));
}

void PhysicsWorld::FindPairs() {
    _triggers.clear();
    _contacts.clear();
    // Within each layer that meets itself, and between each pair of layers that meet.
    ForEachGrid(LayerMask::ALL, [&](const SpatialHash& a, int layerA) {
        if (LayersCollide(layerA, layerA))
            a.ForEachPair(HAS_BODY, [this](uint32_t x, uint32_t y) { TryPair(x, y); });
        ForEachGrid(LayerMask::ALL, [&](const SpatialHash& b, int layerB) {
            if (layerB <= layerA || !LayersCollide(layerA, layerB)) return;
            a.ForEachPairWith(b, HAS_BODY, [this](uint32_t x, uint32_t y) { TryPair(x, y); });
        });
    });
    // Colliders too big for the grid meet everything near them here.
    for (size_t k = 0; k < _oversize.size(); ++k) {
        const uint32_t big = _oversize[k];
        const glm::vec3 skin(CONTACT_SKIN);
        Gather(_proxies[big].shape.min - skin, _proxies[big].shape.max + skin, _gathered);
        for (uint32_t other : _gathered) {
            if (other == big) continue;
            if (_proxies[other].oversize && other < big) continue; // that pair came from the other side
            TryPair(big, other);
        }
    }
}

void PhysicsWorld::Step(float dt) {
    if (!(dt > 0.0f)) return;
    CloseBodyHoles();
    SyncAll();
    // Each body's slots, in slot order; kept from the last step while no collider came,
    // went or changed its body.
    if (_bodySlotsStale) {
        for (RigidBody* b : _bodies)
            b->_proxies.clear();
        for (uint32_t slot = 0; slot < _proxies.size(); ++slot) {
            Proxy& p = _proxies[slot];
            if (p.order && p.body) p.body->_proxies.push_back(slot);
        }
        _bodySlotsStale = false;
    }

    _sweptTriggers.clear();
    for (RigidBody* body : _bodies) {
        if (body->_kinematic) continue;
        if (body->_useGravity) body->_velocity += _gravity * dt;
        glm::vec3 delta = body->_velocity * dt;
        if (!IsFinite(delta) || delta == glm::vec3(0.0f)) continue;
        if (body->_continuous) delta = SweepBody(*body, delta);
        MoveBody(*body, delta);
    }
    for (RigidBody* body : _bodies)
        if (!body->_kinematic) Depenetrate(*body);

    // Moving bodies may have carried colliders of other bodies (children); catch up.
    SyncAll();
    FindPairs();
    _triggers.insert(_triggers.end(), _sweptTriggers.begin(), _sweptTriggers.end());
    std::sort(_triggers.begin(), _triggers.end());
    _triggers.erase(std::unique(_triggers.begin(), _triggers.end()), _triggers.end());
    std::sort(_contacts.begin(), _contacts.end());

    std::vector<PairKey> entered;
    std::set_difference(_triggers.begin(), _triggers.end(), _previousTriggers.begin(),
                        _previousTriggers.end(), std::back_inserter(entered));
    _previousTriggers.swap(_triggers);
    for (const PairKey& pair : entered)
        _callbacks.push_back({CallbackKind::TriggerEnter, pair});
    for (const PairKey& pair : _contacts)
        _callbacks.push_back({CallbackKind::ContactStay, pair});
    // The next step's moves find their cells through the index instead of the hash table.
    ForEachGrid(LayerMask::ALL, [](const SpatialHash& grid, int) { grid.RefreshIndexNow(); });
}

// ---- callbacks --------------------------------------------------------------------------

void PhysicsWorld::DispatchCallbacks() {
    if (_callbacks.empty()) return;
    std::vector<Callback> callbacks;
    callbacks.swap(_callbacks);
    for (const Callback& cb : callbacks) {
        Deliver(cb, cb.pair.slotA, cb.pair.orderA, cb.pair.slotB, cb.pair.orderB);
        Deliver(cb, cb.pair.slotB, cb.pair.orderB, cb.pair.slotA, cb.pair.orderA);
    }
    // Keep the larger buffer for the next step.
    if (_callbacks.empty()) {
        callbacks.clear();
        _callbacks.swap(callbacks);
    }
}

void PhysicsWorld::Deliver(const Callback& cb, uint32_t receiverSlot, uint64_t receiverOrder,
                           uint32_t otherSlot, uint64_t otherOrder) {
    if (!IsLive(receiverSlot, receiverOrder) || !IsLive(otherSlot, otherOrder)) return;
    Collider& receiver = *_proxies[receiverSlot].collider;
    GameObject& own = receiver.Object();
    DeliverTo(own, cb, receiverSlot, receiverOrder, otherSlot, otherOrder);
    // A body on an ancestor hears about the colliders it carries.
    if (!IsLive(receiverSlot, receiverOrder) || !IsLive(otherSlot, otherOrder)) return;
    // (The proxy's body is current: removing a body clears it from every proxy at once.)
    if (RigidBody* body = _proxies[receiverSlot].body; body && &body->Object() != &own)
        DeliverTo(body->Object(), cb, receiverSlot, receiverOrder, otherSlot, otherOrder);
}

void PhysicsWorld::DeliverTo(GameObject& target, const Callback& cb, uint32_t receiverSlot,
                             uint64_t receiverOrder, uint32_t otherSlot, uint64_t otherOrder) {
    // Checked before the first call and again after every call: one may disable, deactivate
    // or destroy either side (nothing else changes them in between).
    const auto stillOn = [&] {
        return IsLive(receiverSlot, receiverOrder) && IsLive(otherSlot, otherOrder) && !IsDoomed(target) &&
               !IsDoomed(_proxies[receiverSlot].collider->Object()) &&
               !IsDoomed(_proxies[otherSlot].collider->Object());
    };
    if (!stillOn()) return;
    // Index loop: a callback may add components.
    for (size_t i = 0; i < target.Components().size(); ++i) {
        Component& c = *target.Components()[i];
        if (!c.IsActiveAndEnabled()) continue;
        Collider& other = *_proxies[otherSlot].collider;
        if (cb.kind == CallbackKind::TriggerEnter)
            c.OnTriggerEnter(other);
        else
            c.OnContactStay(other);
        if (!stillOn()) return;
    }
}

} // namespace engine
