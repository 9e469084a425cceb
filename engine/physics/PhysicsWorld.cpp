// The world keeps one proxy per registered collider: its shape in world space and its body
// (cold), and its row of hot data in a structure of arrays (bounds, centre, radius, layer,
// flags). The world watches every collider's transform, which tells it of each change as it
// happens; a query or a step first syncs the colliders so listed, in slot order, rewriting
// their rows. The broadphase (CellGrid) is built from the rows by counting sort: a collider
// that moves afterwards is hidden in its grid and its row listed among the moved ones, which
// queries test directly until the grid is built again (every step for the bodies' grid, and
// at once when the list grows long).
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

namespace engine {

namespace {

// Moved colliders a query tests one by one before the grids are built again: a few, and a
// share of what the grids hold, so that a frame of many moves and queries stays linear.
constexpr size_t MOVED_FEW = 64;
constexpr size_t MOVED_SHARE = 8;

bool IsFinite(glm::vec3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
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
    // Every row keeps the layers its layer meets: write them again, and the grids' copies.
    for (uint32_t slot = 0; slot < _proxies.size(); ++slot)
        if (_proxies[slot].order) _table.meets[slot] = _layerCollisions[_proxies[slot].layer];
    _built = false;
}

bool PhysicsWorld::LayersCollide(int a, int b) const {
    if (a < 0 || a > 31 || b < 0 || b > 31) return true;
    return (_layerCollisions[a] >> static_cast<uint32_t>(b)) & 1u;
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

void PhysicsWorld::SetCellSize(float metres) {
    if (!(metres >= 0.0f) || metres == _minCell) return;
    _minCell = metres;
    _built = false;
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
        _table.Resize(_proxies.size());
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
    Unlist(slot);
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
    _changed.push_back(slot);
}

void PhysicsWorld::SyncAll() {
    if (_changed.empty()) return;
    // In slot order, as a walk over every proxy would meet them: the grid's cells list their
    // entries in the order they came, and that order must not depend on the order of moves.
    // When much moved, a pass over the flags is cheaper than sorting the list.
    if (_changed.size() * 16 >= _proxies.size()) {
        for (uint32_t slot = 0; slot < _queued.size(); ++slot)
            if (_queued[slot]) {
                if (_proxies[slot].order)
                    SyncProxy(slot);
                else
                    _queued[slot] = 0;
            }
    } else {
        std::sort(_changed.begin(), _changed.end());
        for (uint32_t slot : _changed)
            if (_queued[slot]) {
                if (_proxies[slot].order)
                    SyncProxy(slot);
                else
                    _queued[slot] = 0;
            }
    }
    _changed.clear();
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

void PhysicsWorld::WriteRow(uint32_t slot) {
    const Proxy& p = _proxies[slot];
    const WorldShape& s = p.shape;
    ProxyRows& t = _table;
    t.minX[slot] = s.min.x;
    t.minY[slot] = s.min.y;
    t.minZ[slot] = s.min.z;
    // The high corner grown by the skin: bounds within the skin of each other then overlap.
    t.maxX[slot] = s.max.x + CONTACT_SKIN;
    t.maxY[slot] = s.max.y + CONTACT_SKIN;
    t.maxZ[slot] = s.max.z + CONTACT_SKIN;
    t.cx[slot] = s.center.x;
    t.cy[slot] = s.center.y;
    t.cz[slot] = s.center.z;
    const bool sphere = s.kind == ShapeKind::Sphere;
    t.radius[slot] = sphere ? s.radius : 0.0f;
    t.layerBit[slot] = 1u << (p.layer & 31u);
    t.meets[slot] = _layerCollisions[p.layer & 31u];
    t.flags[slot] = (sphere ? ProxyRows::SPHERE : (s.aligned ? ProxyRows::ALIGNED_BOX : 0u)) |
                    (p.trigger ? ProxyRows::TRIGGER : 0u) | (p.body ? ProxyRows::HAS_BODY : 0u);
    t.slot[slot] = slot;
}

void PhysicsWorld::Unlist(uint32_t slot) {
    _dynamic.Forget(slot);
    _static.Forget(slot);
    Proxy& p = _proxies[slot];
    if (p.moved != NO_SLOT) _moved.Mask(p.moved);
    p.moved = NO_SLOT;
    _table.Mask(slot);
}

void PhysicsWorld::Place(uint32_t slot) {
    Proxy& p = _proxies[slot];
    _dynamic.Forget(slot);
    _static.Forget(slot);
    if (!p.shape.finite) { // nowhere: found by nothing until it is somewhere again
        if (p.moved != NO_SLOT) _moved.Mask(p.moved);
        _table.Mask(slot);
        return;
    }
    WriteRow(slot);
    if (!_built) return; // the first build takes every row
    if (p.moved == NO_SLOT) p.moved = static_cast<uint32_t>(_moved.Append());
    _moved.Copy(p.moved, _table, slot);
    (p.body ? _movedDynamic : _movedStatic) = true;
}

void PhysicsWorld::Rebuild(bool all) {
    const bool dynamic = all || !_built || _movedDynamic;
    const bool statics = all || !_built || _movedStatic;
    for (int pass = 0; pass < 2; ++pass) {
        const bool bodies = pass == 0;
        if (!(bodies ? dynamic : statics)) continue;
        _members.clear();
        for (uint32_t slot = 0; slot < _table.Size(); ++slot)
            if (!_table.Masked(slot) && ((_table.flags[slot] & ProxyRows::HAS_BODY) != 0) == bodies)
                _members.push_back(slot);
        (bodies ? _dynamic : _static).Build(_table, _members, _proxies.size(), _minCell);
    }
    // The moved ones now in a grid leave the list; the others stay.
    size_t kept = 0;
    bool keptDynamic = false, keptStatic = false;
    for (size_t row = 0; row < _moved.Size(); ++row) {
        const uint32_t slot = _moved.slot[row];
        const bool own = slot < _proxies.size() && _proxies[slot].moved == row;
        if (!own) continue; // masked when its collider left (its slot may serve another now)
        const bool body = (_moved.flags[row] & ProxyRows::HAS_BODY) != 0;
        if (_moved.Masked(row) || (body ? dynamic : statics)) {
            _proxies[slot].moved = NO_SLOT;
            continue;
        }
        _moved.Copy(kept, _moved, row);
        _proxies[slot].moved = static_cast<uint32_t>(kept++);
        (body ? keptDynamic : keptStatic) = true;
    }
    _moved.Resize(kept);
    _movedDynamic = keptDynamic;
    _movedStatic = keptStatic;
    _built = true;
}

void PhysicsWorld::CatchUp() {
    if (!_built || _moved.Size() > MOVED_FEW + (_dynamic.Count() + _static.Count()) / MOVED_SHARE) Rebuild();
}

uint32_t* PhysicsWorld::HitBuffer() {
    const size_t most = _dynamic.Count() + _static.Count() + _moved.Size() + ProxyRows::PADDING;
    if (_hits.size() < most) _hits.resize(2 * most);
    return _hits.data();
}

void PhysicsWorld::Gather(glm::vec3 min, glm::vec3 max, std::vector<uint32_t>& out, uint32_t layers) {
    out.clear();
    CatchUp();
    passes::BoxProbe probe;
    for (int a = 0; a < 3; ++a) {
        probe.lo[a] = min[a];
        probe.hi[a] = max[a];
    }
    probe.layers = layers;
    uint32_t* hits = HitBuffer();
    size_t n = passes::BoxHits(_static, probe, hits);
    n += passes::BoxHits(_dynamic, probe, hits + n);
    n += passes::BoxHits(_moved, probe, hits + n);
    out.assign(hits, hits + n);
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
    CatchUp();
    const glm::vec3 queryMin = centre - glm::vec3(radius), queryMax = centre + glm::vec3(radius);
    passes::SphereProbe probe;
    for (int a = 0; a < 3; ++a) {
        probe.lo[a] = queryMin[a];
        probe.hi[a] = queryMax[a];
        probe.centre[a] = centre[a];
    }
    probe.radius = radius;
    probe.layers = layerMask.bits;
    probe.skipFlags = includeTriggers ? 0u : ProxyRows::TRIGGER;
    uint32_t* hits = HitBuffer();
    size_t n = 0;
    if (!_static.Empty()) n += passes::SphereHits(_static, probe, hits + n);
    if (!_dynamic.Empty()) n += passes::SphereHits(_dynamic, probe, hits + n);
    if (!_moved.Empty()) n += passes::SphereHits(_moved, probe, hits + n);
    // Each hit as one number, its registration number above its slot, so that sorting plain
    // integers puts them in registration order (numbers are unique) and the slot names the
    // collider afterwards.
    const bool packed =
        _lastOrder < (uint64_t{1} << (64 - SLOT_BITS)) && _proxies.size() <= (size_t{1} << SLOT_BITS);
    _found.clear();
    for (size_t k = 0; k < n; ++k) {
        const uint32_t slot = hits[k] & ~passes::NEEDS_SHAPE;
        // Shapes the rows do not describe (turned boxes, the big ones) take the query as a shape.
        if ((hits[k] & passes::NEEDS_SHAPE) &&
            !shapes::Overlaps(WorldShape::Sphere(centre, radius), _proxies[slot].shape))
            continue;
        _found.push_back(packed ? (_ids[slot].order << SLOT_BITS) | slot : slot);
    }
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
    CatchUp();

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
    if (++_rayMark == 0) { // wrapped: forget every old mark
        std::fill(_rayMarks.begin(), _rayMarks.end(), 0u);
        _rayMark = 1;
    }
    const uint32_t mark = _rayMark;
    const glm::vec3 inverse(1.0f / dir.x, 1.0f / dir.y,
                            1.0f / dir.z); // infinite along an axis the ray ignores
    auto testRow = [&](const ProxyRows& r, size_t k) {
        if (!(r.layerBit[k] & layerMask.bits)) return; // (also a masked row)
        if ((r.flags[k] & ProxyRows::TRIGGER) && !includeTriggers) return;
        // Cheap reject on the row's box grown by the skin first; only boxes the ray enters in
        // reach go on.
        const float lo[3] = {r.minX[k] - CONTACT_SKIN, r.minY[k] - CONTACT_SKIN, r.minZ[k] - CONTACT_SKIN};
        const float hi[3] = {r.maxX[k], r.maxY[k], r.maxZ[k]};
        float near = 0.0f, far = bestDistance;
        for (int i = 0; i < 3; ++i) {
            float a = (lo[i] - origin[i]) * inverse[i];
            float b = (hi[i] - origin[i]) * inverse[i];
            if (a > b) std::swap(a, b);
            if (!(a <= far && b >= near)) {
                // (NaN from a zero direction times an infinite inverse: inside that slab or not)
                if (std::isnan(a) || std::isnan(b)) {
                    if (origin[i] < lo[i] || origin[i] > hi[i]) return;
                    continue;
                }
                return;
            }
            near = std::max(near, a);
            far = std::min(far, b);
        }
        const uint32_t slot = r.slot[k];
        // Segments of the ray overlap in cells: each collider is tested once.
        if (_rayMarks[slot] == mark) return;
        _rayMarks[slot] = mark;
        test(slot, false, _proxies[slot].shape);
    };
    for (size_t k = 0; k < _moved.Size(); ++k)
        testRow(_moved, k);
    // Each grid along the ray, a stretch of two cells at a time: the rows of the cells the
    // stretch's box covers, widened by the grid's reach, until a hit lies before the stretch.
    auto walk = [&](const CellGrid& g) {
        for (size_t k = 0; k < g.Big().Size(); ++k)
            testRow(g.Big(), k);
        if (g.Rows().Empty()) return;
        const float reach = g.Reach();
        float t0 = 0.0f, t1 = bestDistance;
        for (int i = 0; i < 3; ++i) {
            const float lo = g.Lo(i) - reach, hi = g.Hi(i) + reach;
            if (std::abs(dir[i]) < 1e-12f) {
                if (origin[i] < lo || origin[i] > hi) return;
                continue;
            }
            float a = (lo - origin[i]) / dir[i];
            float b = (hi - origin[i]) / dir[i];
            if (a > b) std::swap(a, b);
            t0 = std::max(t0, a);
            t1 = std::min(t1, b);
        }
        if (!(t0 <= t1)) return;
        const float stretch = 2.0f * g.CellSize();
        const int* dims = g.Dims();
        const uint32_t* start = g.Start();
        const size_t stretches = static_cast<size_t>(std::ceil((t1 - t0) / stretch)) + 1;
        for (size_t s = 0; s < stretches; ++s) {
            const float ta = t0 + static_cast<float>(s) * stretch;
            if (ta > bestDistance || ta > t1) break;
            const float tb = std::min(ta + stretch, t1);
            const glm::vec3 pa = origin + dir * ta, pb = origin + dir * tb;
            const glm::vec3 lo = glm::min(pa, pb) - glm::vec3(reach), hi = glm::max(pa, pb) + glm::vec3(reach);
            const int x0 = g.Coord(lo.x, 0), x1 = g.Coord(hi.x, 0);
            const int y0 = g.Coord(lo.y, 1), y1 = g.Coord(hi.y, 1);
            const int z0 = g.Coord(lo.z, 2), z1 = g.Coord(hi.z, 2);
            for (int i = x0; i <= x1; ++i)
                for (int j = y0; j <= y1; ++j) {
                    const size_t base = static_cast<size_t>((i * dims[1] + j) * dims[2]);
                    const uint32_t e = start[base + static_cast<size_t>(z1) + 1];
                    for (uint32_t k = start[base + static_cast<size_t>(z0)]; k < e; ++k)
                        testRow(g.Rows(), k);
                }
        }
    };
    walk(_static);
    walk(_dynamic);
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

void PhysicsWorld::FindPairs() {
    _triggers.clear();
    _contacts.clear();
    // The bodies' grid as they stand now (and the other one if a collider without a body moved).
    if (!_built || _movedDynamic || _movedStatic || !_moved.Empty()) Rebuild();
    std::vector<passes::PairCandidate>& c = _pairCandidates;
    c.clear();
    passes::GridPairs(_dynamic, c);
    passes::CrossPairs(_dynamic.Rows(), _static, c);
    // The big ones meet the rows of both grids near them, and each other.
    passes::CrossPairs(_dynamic.Big(), _dynamic, c);
    passes::CrossPairs(_dynamic.Big(), _static, c);
    passes::CrossPairs(_static.Big(), _dynamic, c);
    const ProxyRows& bigMovers = _dynamic.Big();
    for (size_t k = 0; k < bigMovers.Size(); ++k) {
        passes::RowPairs(bigMovers, k, bigMovers, k + 1, bigMovers.Size(), c);
        passes::RowPairs(bigMovers, k, _static.Big(), 0, _static.Big().Size(), c);
    }
    TakePairs();
}

void PhysicsWorld::TakePairs() {
    for (const passes::PairCandidate& candidate : _pairCandidates) {
        const uint32_t a = candidate.a & ~passes::NEEDS_SHAPE, b = candidate.b;
        const Proxy& pa = _proxies[a];
        const Proxy& pb = _proxies[b];
        if (pa.body == pb.body) continue; // a body's own colliders, or two static ones
        if ((candidate.a & passes::NEEDS_SHAPE) && !shapes::Overlaps(pa.shape, pb.shape, CONTACT_SKIN)) continue;
        (pa.trigger || pb.trigger ? _triggers : _contacts).push_back(MakePair(a, b));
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
