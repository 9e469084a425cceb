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
#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <typeinfo>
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
constexpr size_t MOVED_FEW_STATIC = 8;
// Sweeps times moved colliders, per slot, past which the step builds the grids of the moved
// ones before its sweeps (building costs about this many tests of a moved one per slot).
constexpr size_t SWEEPS_PER_BUILD = 16;
constexpr size_t MOVED_SHARE_STATIC = 32;
constexpr float STATIC_CELL_SCALE = 3.0f;
// Sphere queries a grid answers from its own rows after each build before its query rows
// are worked out: a few, and one per this many rows it holds.
constexpr uint32_t QUERIES_BEFORE_ROWS = 8;
constexpr size_t ROWS_PER_QUERY = 16;
// How far ahead a sync asks for the proxies it will read, and for their transforms and colliders.
constexpr size_t SYNC_PROXIES_AHEAD = 16;
constexpr size_t SYNC_TRANSFORMS_AHEAD = 8;
constexpr size_t SYNC_OBJECTS_AHEAD = 4;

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
    // Colliders without a body mostly answer queries: longer runs of rows suit those.
    for (CellGrid& grid : _static)
        grid.SetCellScale(STATIC_CELL_SCALE);
    _queryRowsFor.fill(NO_BUILD);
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
    _stale = ~uint64_t{0};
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
        _nextSame.push_back(NO_SLOT);
        _rankOf.push_back(0u);
        _listedIn.push_back(0u);
        _listening.emplace_back();
        _hearers.emplace_back();
        _table.Resize(_proxies.size());
    }
    // Its rank in registration order; the ranks of the colliders gone are given up now and then.
    if (_slotOfRank.size() >= 2 * ColliderCount() + 1024) {
        size_t kept = 0;
        for (size_t rank = 0; rank < _slotOfRank.size(); ++rank)
            if (const uint32_t s = _slotOfRank[rank]; s != NO_SLOT) {
                _rankOf[s] = static_cast<uint32_t>(kept);
                _colliderOfRank[kept] = _colliderOfRank[rank];
                _slotOfRank[kept++] = s;
            }
        _slotOfRank.resize(kept);
        _colliderOfRank.resize(kept);
        _queryRowsFor.fill(NO_BUILD); // (they name ranks)
        for (QueryCache& cache : _queryCache)
            cache.counted = NO_BUILD;
    }
    _rankOf[slot] = static_cast<uint32_t>(_slotOfRank.size());
    _slotOfRank.push_back(slot);
    _colliderOfRank.push_back(&collider);
    _rankBits.resize(_slotOfRank.size() / 64 + 1, 0u);
    Proxy& p = _proxies[slot];
    p = Proxy{};
    _listening[slot] = Listening{};
    _listening[slot].object = &collider.Object();
    _hearers[slot] = HearersOf{};
    _bodySlotsStale = true;
    p.collider = &collider;
    p.transform = &collider.GetTransform();
    // Colliders on one transform form a list through their slots, headed by the transform.
    _nextSame[slot] = p.transform->Watcher() == this ? p.transform->WatchToken() : NO_SLOT;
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
    const uint32_t next = _nextSame[slot];
    if (p.transform->WatchToken() == slot) {
        p.transform->Watch(next == NO_SLOT ? nullptr : this, next == NO_SLOT ? 0 : next);
    } else {
        for (uint32_t s = p.transform->WatchToken(); s != NO_SLOT; s = _nextSame[s])
            if (_nextSame[s] == slot) {
                _nextSame[s] = next;
                break;
            }
    }
    _nextSame[slot] = NO_SLOT;
    _slotOfRank[_rankOf[slot]] = NO_SLOT;
    _colliderOfRank[_rankOf[slot]] = nullptr;
    p = Proxy{};
    _listening[slot] = Listening{};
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
    _moversStale = true;
    MarkSubtreeForBodyLookup(body.Object());
}

void PhysicsWorld::RemoveBody(RigidBody& body) {
    _bodies[body._bodyIndex] = nullptr;
    ++_bodyHoles;
    _moversStale = true;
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
            ForgetHearers(slot);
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
    for (uint32_t slot = firstSlot; slot != NO_SLOT; slot = _nextSame[slot])
        Queue(slot);
}

void PhysicsWorld::Queue(uint32_t slot) {
    if (_queued[slot]) return;
    _queued[slot] = 1;
    _changed.push_back(slot);
}

void PhysicsWorld::SyncAll() {
    if (_changed.empty()) return;
    // In slot order, so that the order of the moved list never depends on the order of
    // moves. When much moved, a pass over the flags is cheaper than sorting the list.
    if (_changed.size() * 16 >= _proxies.size()) {
        _changed.clear();
        for (uint32_t slot = 0; slot < _queued.size(); ++slot)
            if (_queued[slot]) _changed.push_back(slot);
    } else {
        std::sort(_changed.begin(), _changed.end());
        _changed.erase(std::unique(_changed.begin(), _changed.end()), _changed.end());
    }
    // Each collider's transform and component lie apart in memory: ask for them a few ahead,
    // and for the proxy that names them a few before that.
    const size_t count = _changed.size();
    for (size_t k = 0; k < count; ++k) {
        if (k + SYNC_PROXIES_AHEAD < count) {
            // The whole proxy: a rigid one's sync reads its cached pose at the end.
            const char* further = reinterpret_cast<const char*>(&_proxies[_changed[k + SYNC_PROXIES_AHEAD]]);
            for (size_t line = 0; line < sizeof(Proxy); line += 64)
                __builtin_prefetch(further + line);
        }
        if (k + SYNC_TRANSFORMS_AHEAD < count) {
            const Proxy& ahead = _proxies[_changed[k + SYNC_TRANSFORMS_AHEAD]];
            if (ahead.order) {
                __builtin_prefetch(ahead.transform);
                __builtin_prefetch(reinterpret_cast<const char*>(ahead.transform) + 64);
                __builtin_prefetch(reinterpret_cast<const char*>(ahead.transform) + 108); // the scale's end
                __builtin_prefetch(ahead.collider);
            }
        }
        // Every sync reads the object's layer, which sits beside its list of components.
        if (k + SYNC_OBJECTS_AHEAD < count) {
            const Proxy& ahead = _proxies[_changed[k + SYNC_OBJECTS_AHEAD]];
            if (ahead.order) __builtin_prefetch(&ahead.collider->Object().Components());
        }
        const uint32_t slot = _changed[k];
        if (!_queued[slot]) continue; // synced since it was listed
        if (_proxies[slot].order)
            SyncProxy(slot);
        else
            _queued[slot] = 0;
    }
    _changed.clear();
}

void PhysicsWorld::SyncProxy(uint32_t slot) {
    Proxy& p = _proxies[slot];
    _queued[slot] = 0;
    if (p.rigid && !p.dirty && !p.resolveBody && SyncRigid(p)) {
        p.layer = static_cast<uint8_t>(p.collider->Object().Layer());
        Place(slot);
        return;
    }
    // Read through the matrix: it works out this pose and its ancestors', so that their next
    // change walks down to this transform (and tells the world) again.
    p.transform->LocalToWorld();
    // A move may also be a change of parent: look the body up again only then.
    const uint64_t lineage = LineageOf(p.transform);
    if (p.resolveBody || lineage != p.lineage) {
        p.body = ResolveBody(*p.collider);
        ForgetHearers(slot);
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
    NoteRigid(p);
    Place(slot);
}

namespace {
template <class T> bool SameBits(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}
} // namespace

void PhysicsWorld::NoteRigid(Proxy& p) {
    // Only the two shapes that place their local centre through the transform's matrix, and
    // only when the centre worked out from the cached sums is the very centre the shape has.
    p.rigid = false;
    const Transform& t = *p.transform;
    if (t.Parent() || !p.shape.finite) return;
    const std::type_info& type = typeid(*p.collider);
    if (type != typeid(SphereCollider) && type != typeid(BoxCollider)) return;
    const glm::mat4& m = t.LocalToWorld();
    const glm::vec3 c = p.collider->Center();
    p.turnedXY = glm::vec3(m[0] * c.x + m[1] * c.y);
    p.turnedZ = glm::vec3(m[2] * c.z);
    p.rotation = t.LocalRotation();
    p.scale = t.LocalScale();
    p.extentsFinite = IsFinite(p.shape.extents);
    const glm::vec3 centre = p.turnedXY + (p.turnedZ + t.LocalPosition());
    p.rigid = SameBits(centre, p.shape.center);
}

bool PhysicsWorld::SyncRigid(Proxy& p) {
    const Transform& t = *p.transform;
    // (A root's lineage is its own address: no walk up.)
    if (t.Parent() || p.lineage != reinterpret_cast<uintptr_t>(&t)) return false;
    const glm::quat rotation = t.LocalRotation();
    const glm::vec3 scale = t.LocalScale();
    if (!SameBits(rotation, p.rotation) || !SameBits(scale, p.scale)) return false;
    // Neither the matrix nor the shape is worked out: a root's own changes always reach its
    // watcher, and a watched child reads the root's matrix when it syncs.
    WorldShape& s = p.shape;
    s.center = p.turnedXY + (p.turnedZ + t.LocalPosition());
    s.min = s.center - s.extents;
    s.max = s.center + s.extents;
    s.finite = IsFinite(s.center) && p.extentsFinite;
    if (!s.finite) p.rigid = false;
    return true;
}

void PhysicsWorld::WriteRow(uint32_t slot) {
    const Proxy& p = _proxies[slot];
    const WorldShape& s = p.shape;
    ProxyRows& t = _table;
    t.cx[slot] = s.center.x;
    t.cy[slot] = s.center.y;
    t.cz[slot] = s.center.z;
    // Half extents along the world axes, from which the passes get the bounds as the shape
    // did (centre - half, centre + half): a sphere's radius, a box's extents.
    const bool sphere = s.kind == ShapeKind::Sphere;
    const glm::vec3 half = s.extents;
    t.hx[slot] = half.x;
    t.hy[slot] = half.y;
    t.hz[slot] = half.z;
    t.layerBit[slot] = 1u << (p.layer & 31u);
    t.flags[slot] = (sphere ? ProxyRows::SPHERE : (s.aligned ? ProxyRows::ALIGNED_BOX : 0u)) |
                    (p.trigger ? ProxyRows::TRIGGER : 0u) | (p.body ? ProxyRows::HAS_BODY : 0u) |
                    (static_cast<uint32_t>(p.layer & 31u) << ProxyRows::LAYER_SHIFT);
    t.slot[slot] = slot;
}

void PhysicsWorld::Forget(uint32_t slot, bool evenStale) {
    const uint8_t in = _listedIn[slot];
    if (in == 0) return;
    const unsigned grid = in - 1u;
    if (!evenStale && ((_stale >> grid) & 1u)) return;
    (grid >= 32 ? _static : _dynamic)[grid & 31u].Forget(slot);
    _listedIn[slot] = 0;
}

void PhysicsWorld::Unlist(uint32_t slot) {
    Forget(slot, true);
    DropMoved(_proxies[slot]);
    _table.Mask(slot);
}

void PhysicsWorld::Place(uint32_t slot) {
    Proxy& p = _proxies[slot];
    Forget(slot, false);
    const bool finite = p.shape.finite;
    if (finite) WriteRow(slot);
    else _table.Mask(slot); // nowhere: found by nothing until it is somewhere again
    const uint64_t grid = uint64_t{1} << ((p.body ? 0u : 32u) + (p.layer & 31u));
    // Once many have moved, its grid is built again before it is used next: the row suffices.
    // Colliders without a body that came or moved (blocks) are found by every query one by
    // one, and their grid costs little to build again: a few suffice.
    const bool full = p.body ? MovedCount() >= MovedLimit()
                             : _moved[1].Size() - _movedGone[1] >= MOVED_FEW_STATIC + _listed / MOVED_SHARE_STATIC;
    if (!(_stale & grid) && finite && p.moved == NO_SLOT && full) _stale |= grid;
    if ((_stale & grid) || !finite) {
        DropMoved(p);
        return;
    }
    const uint8_t list = p.body ? 0 : 1;
    if (p.moved != NO_SLOT && p.movedIn != list) DropMoved(p); // it gained or lost its body
    if (p.moved == NO_SLOT) {
        p.moved = static_cast<uint32_t>(_moved[list].Append());
        p.movedIn = list;
    }
    _moved[list].Copy(p.moved, _table, slot);
    _movedLayers[list] |= _table.layerBit[slot];
    _movedGrids |= grid;
}

void PhysicsWorld::DropMoved(Proxy& p) {
    if (p.moved == NO_SLOT) return;
    _moved[p.movedIn].Mask(p.moved);
    p.moved = NO_SLOT;
    ++_movedGone[p.movedIn];
}

void PhysicsWorld::CompactMoved() {
    // Colliders come and go far more often than the grids are built (shots): their rows
    // leave the list at once, the others keep their order.
    for (uint8_t list = 0; list < 2; ++list) {
        if (_movedGone[list] == 0) continue;
        ProxyRows& moved = _moved[list];
        size_t kept = 0;
        uint32_t layers = 0;
        for (size_t row = 0; row < moved.Size(); ++row) {
            const uint32_t slot = moved.slot[row];
            if (moved.Masked(row) || !Owns(list, row, slot)) continue;
            if (kept != row) moved.Copy(kept, moved, row);
            layers |= moved.layerBit[kept];
            _proxies[slot].moved = static_cast<uint32_t>(kept++);
        }
        moved.Resize(kept);
        _movedGone[list] = 0;
        _movedLayers[list] = layers;
    }
}

bool PhysicsWorld::Owns(uint8_t list, size_t row, uint32_t slot) const {
    return slot < _proxies.size() && _proxies[slot].moved == row && _proxies[slot].movedIn == list;
}

size_t PhysicsWorld::MovedLimit() const {
    return MOVED_FEW + _listed / MOVED_SHARE;
}

void PhysicsWorld::Rebuild(uint64_t which) {
    for (int pass = 0; pass < 2; ++pass) {
        const bool bodies = pass == 0;
        const auto layers = static_cast<uint32_t>(which >> (bodies ? 0 : 32));
        if (!layers) continue;
        std::array<CellGrid, 32>& grids = bodies ? _dynamic : _static;
        uint32_t& inUse = bodies ? _dynamicLayers : _staticLayers;
        auto belongs = [&](uint32_t slot) {
            return slot < _table.Size() && !_table.Masked(slot) &&
                   ((_table.flags[slot] & ProxyRows::HAS_BODY) != 0) == bodies &&
                   ((layers >> ProxyRows::LayerOf(_table.flags[slot])) & 1u);
        };
        if (++_memberStamp == 0) {
            std::fill(_memberStamps.begin(), _memberStamps.end(), 0u);
            _memberStamp = 1;
        }
        _memberStamps.resize(_table.Size(), 0u);
        for (std::vector<uint32_t>& members : _layerMembers)
            members.clear();
        auto take = [&](uint32_t slot) {
            _memberStamps[slot] = _memberStamp;
            _layerMembers[static_cast<size_t>(ProxyRows::LayerOf(_table.flags[slot]))].push_back(slot);
        };
        // In the grids' last order first: things move little between builds, so that the
        // counting sort then walks its cells almost in turn instead of jumping about.
        for (uint32_t bits = inUse & layers; bits; bits &= bits - 1) {
            const ProxyRows& last = grids[static_cast<size_t>(__builtin_ctz(bits))].Rows();
            for (size_t row = 0; row < last.Size(); ++row) {
                const uint32_t slot = last.slot[row];
                if (belongs(slot) && _memberStamps[slot] != _memberStamp) take(slot);
            }
        }
        for (uint32_t slot = 0; slot < _table.Size(); ++slot)
            if (_memberStamps[slot] != _memberStamp && belongs(slot)) take(slot);
        const uint8_t first = bodies ? 1 : 33;
        for (size_t layer = 0; layer < 32; ++layer) {
            const std::vector<uint32_t>& members = _layerMembers[layer];
            const uint32_t bit = 1u << layer;
            if (!(layers & bit)) continue;
            if (members.empty()) {
                if (inUse & bit) grids[layer].Clear();
                inUse &= ~bit;
                continue;
            }
            grids[layer].Build(_table, members, _proxies.size(), _minCell);
            for (uint32_t slot : members)
                _listedIn[slot] = static_cast<uint8_t>(first + layer);
            inUse |= bit;
        }
    }
    _listed = 0;
    ForEachGrid(LayerMask::ALL, true, true, [&](const CellGrid& grid) { _listed += grid.Count(); });
    // The moved ones now in a grid leave the list; the others stay.
    uint64_t keptGrids = 0;
    for (uint8_t list = 0; list < 2; ++list) {
        ProxyRows& moved = _moved[list];
        size_t kept = 0;
        uint32_t layers = 0;
        for (size_t row = 0; row < moved.Size(); ++row) {
            const uint32_t slot = moved.slot[row];
            if (!Owns(list, row, slot)) continue; // masked when its collider left (its slot may serve another now)
            const uint32_t flags = moved.flags[row];
            const uint64_t grid = uint64_t{1} << (((flags & ProxyRows::HAS_BODY) ? 0u : 32u) +
                                                  static_cast<unsigned>(ProxyRows::LayerOf(flags)));
            if (moved.Masked(row) || (which & grid)) {
                _proxies[slot].moved = NO_SLOT;
                continue;
            }
            moved.Copy(kept, moved, row);
            _proxies[slot].moved = static_cast<uint32_t>(kept++);
            keptGrids |= grid;
            layers |= moved.layerBit[row];
        }
        moved.Resize(kept);
        _movedGone[list] = 0;
        _movedLayers[list] = layers;
    }
    _movedGrids = keptGrids;
    _stale &= ~which;
}

void PhysicsWorld::CatchUp(uint64_t wanted) {
    CompactMoved();
    uint64_t need = _stale & wanted;
    if (MovedCount() > MovedLimit()) need |= _movedGrids;
    if (need) Rebuild(need);
}

void PhysicsWorld::Ready(uint64_t wanted) {
    if (!_changed.empty()) SyncAll();
    // Nothing to catch up with in the common case: no grid wanted is stale, no row of the
    // moved lists is left to close up and the lists are short.
    if ((_stale & wanted) || _movedGone[0] || _movedGone[1] || MovedCount() > MovedLimit()) CatchUp(wanted);
}

uint32_t* PhysicsWorld::HitBuffer() {
    const size_t most = _listed + _moved[0].Size() + _moved[1].Size() + ProxyRows::PADDING;
    if (_hits.size() < most) _hits.resize(2 * most);
    return _hits.data();
}

void PhysicsWorld::Gather(glm::vec3 min, glm::vec3 max, std::vector<uint32_t>& out, uint32_t layers) {
    out.clear();
    CatchUp(GridsOf(layers));
    passes::BoxProbe probe;
    for (int a = 0; a < 3; ++a) {
        probe.lo[a] = min[a];
        probe.hi[a] = max[a];
    }
    probe.layers = layers;
    uint32_t* hits = HitBuffer();
    size_t n = 0;
    ForEachGrid(layers, true, true, [&](const CellGrid& grid) { n += passes::BoxHits(grid, probe, hits + n); });
    for (size_t list = 0; list < 2; ++list)
        if (_movedLayers[list] & layers) n += passes::BoxHits(_moved[list], probe, hits + n);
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
    // (The caller's list keeps its old entries until the end, where it takes the count: a
    // list that held as many before is not filled twice.)
    if (!(radius >= 0.0f) || !IsFinite(centre) || layerMask.bits == LayerMask::NONE) {
        results.clear();
        return 0;
    }
    Ready(GridsOf(layerMask.bits));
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
    // Every pass gives codes: the rank in registration order, with NEEDS_SHAPE when the
    // exact test is left to this (and TRIGGER, from query rows, to be masked off).
    uint32_t* hits = HitBuffer();
    const uint32_t* rankOf = _rankOf.data();
    auto ranked = [&](size_t from, size_t to) {
        for (size_t k = from; k < to; ++k)
            hits[k] = rankOf[hits[k] & ~passes::NEEDS_SHAPE] | (hits[k] & passes::NEEDS_SHAPE);
    };
    size_t n = 0;
    ForEachGrid(layerMask.bits, true, true, [&](const CellGrid& grid, unsigned number) {
        if (const passes::QueryRows* rows = QueryRowsOf(number, grid)) {
            n += passes::SphereCodes(*rows, probe, hits + n);
        } else {
            const size_t from = n;
            n += passes::SphereHits(grid, probe, hits + n);
            ranked(from, n);
        }
    });
    for (size_t list = 0; list < 2; ++list)
        if (!_moved[list].Empty() && (_movedLayers[list] & layerMask.bits)) {
            const size_t from = n;
            n += passes::SphereHits(_moved[list], probe, hits + n);
            ranked(from, n);
        }
    if (n == 0) {
        results.clear();
        return 0;
    }
    constexpr uint32_t RANK = passes::QueryRows::RANK;
    // Shapes the rows do not describe (turned boxes, the big ones) take the query as a shape.
    auto misses = [&](uint32_t code) {
        return (code & passes::NEEDS_SHAPE) &&
               !shapes::Overlaps(WorldShape::Sphere(centre, radius), _proxies[_slotOfRank[code & RANK]].shape);
    };
    Collider* const* colliders = _colliderOfRank.data();
    // Into registration order: a handful put in order by insertion, more as a bit per rank
    // read back in order.
    constexpr size_t FEW = 16;
    if (n <= FEW) {
        uint32_t found[FEW];
        size_t count = 0;
        for (size_t k = 0; k < n; ++k) {
            if (misses(hits[k])) continue;
            const uint32_t rank = hits[k] & RANK;
            size_t j = count++;
            for (; j > 0 && found[j - 1] > rank; --j)
                found[j] = found[j - 1];
            found[j] = rank;
        }
        results.resize(count);
        for (size_t k = 0; k < count; ++k)
            results[k] = colliders[found[k]];
        return count;
    }
    uint64_t* bits = _rankBits.data();
    uint32_t lo = ~0u;
    size_t count = 0;
    for (size_t k = 0; k < n; ++k) {
        if (misses(hits[k])) continue;
        const uint32_t rank = hits[k] & RANK;
        bits[rank >> 6] |= uint64_t{1} << (rank & 63u);
        lo = std::min(lo, rank);
        ++count;
    }
    if (count == 0) {
        results.clear();
        return 0;
    }
    results.resize(count);
    // One loop over the hits, not one per word: a word holds a few hits at most, so the end
    // of each word's own loop would be a branch the processor cannot foresee.
    Collider** out = results.data();
    Collider** const end = out + count;
    uint64_t* word = bits + (lo >> 6);
    Collider* const* base = colliders + (lo & ~63u); // the colliders of the word's ranks
    uint64_t w = *word;
    *word = 0;
    for (; out != end; ++out) {
        while (!w) {
            w = *++word;
            *word = 0;
            base += 64;
        }
        *out = base[static_cast<unsigned>(__builtin_ctzll(w))];
        w &= w - 1;
    }
    return count;
}

const passes::QueryRows* PhysicsWorld::CountQuery(unsigned index, const CellGrid& grid) {
    if (_queryCache.empty()) _queryCache.resize(_queryRowsFor.size());
    QueryCache& cache = _queryCache[index];
    if (cache.counted != grid.Builds()) {
        cache.counted = grid.Builds();
        cache.queries = 0;
    }
    // Working the rows out costs a few tests' worth per row: a grid asked only now and then
    // between its builds (the bodies', built every step) is walked as it stands.
    if (++cache.queries <= QUERIES_BEFORE_ROWS + grid.Count() / ROWS_PER_QUERY) return nullptr;
    passes::BuildQueryRows(grid, _rankOf.data(), cache.rows);
    _queryRowsFor[index] = grid.Builds();
    return &cache.rows;
}

std::optional<RaycastHit> PhysicsWorld::Raycast(glm::vec3 origin, glm::vec3 direction, float maxDistance,
                                                LayerMask layerMask, bool includeTriggers) {
    const float length = glm::length(direction);
    if (!(length > 1e-12f) || !IsFinite(origin) || !IsFinite(direction) || !(maxDistance >= 0.0f) ||
        layerMask.bits == LayerMask::NONE)
        return std::nullopt;
    const glm::vec3 dir = direction / length;
    Ready(GridsOf(layerMask.bits));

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
    // Rows whose box grown by the skin the ray enters in reach, several lanes at a time; the
    // exact test of each after.
    passes::RayProbe ray;
    for (int i = 0; i < 3; ++i) {
        ray.origin[i] = origin[i];
        ray.inverse[i] = inverse[i];
    }
    ray.layers = layerMask.bits;
    ray.skipFlags = includeTriggers ? 0u : ProxyRows::TRIGGER;
    uint32_t* candidates = HitBuffer();
    auto testRun = [&](const ProxyRows& r, size_t begin, size_t end) {
        ray.far = bestDistance;
        const size_t n = passes::RayHits(r, begin, end, ray, candidates);
        for (size_t h = 0; h < n; ++h) {
            const uint32_t slot = r.slot[candidates[h]];
            // Segments of the ray overlap in cells: each collider is tested once.
            if (_rayMarks[slot] == mark) continue;
            _rayMarks[slot] = mark;
            test(slot, false, _proxies[slot].shape);
        }
    };
    for (size_t list = 0; list < 2; ++list)
        if (!_moved[list].Empty() && (_movedLayers[list] & layerMask.bits)) testRun(_moved[list], 0, _moved[list].Size());
    // Each grid along the ray, a stretch of two cells at a time: the rows of the cells the
    // stretch's box covers, widened by the grid's reach, until a hit lies before the stretch.
    auto walk = [&](const CellGrid& g) {
        if (!g.Big().Empty()) testRun(g.Big(), 0, g.Big().Size());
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
                    const uint32_t b = start[base + static_cast<size_t>(z0)];
                    const uint32_t e = start[base + static_cast<size_t>(z1) + 1];
                    if (b != e) testRun(g.Rows(), b, e);
                }
        }
    };
    ForEachGrid(layerMask.bits, true, true, walk);
    if (!best.collider) return std::nullopt;
    return best;
}

// ---- the step ---------------------------------------------------------------------------

PhysicsWorld::PairKey PhysicsWorld::MakePair(uint32_t a, uint32_t b) const {
    const uint64_t oa = _proxies[a].order, ob = _proxies[b].order;
    return oa < ob ? PairKey{oa, ob, a, b} : PairKey{ob, oa, b, a};
}

bool PhysicsWorld::IsLive(uint32_t slot, uint64_t order) const {
    return slot < _ids.size() && _ids[slot].order == order;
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
    // The grids as they stand, and the few moved since they were built (a handful of fast
    // bodies after the push-outs) tested apart, or the grids built again.
    CompactMoved();
    uint64_t need = _stale;
    if (MovedCount() > MOVED_FEW) need |= _movedGrids;
    if (need) Rebuild(need);
    std::vector<passes::PairCandidate>& c = _pairCandidates;
    c.clear();
    const uint32_t* meets = _layerCollisions;
    // Within each layer of bodies that meets itself; between each two layers that meet, one of
    // them of bodies.
    // The rows of two grids: each row of one probes the other's cells, from the side that
    // walks fewer columns of cells (few rows, or small ones in the other's wide cells).
    auto cross = [&](const CellGrid& a, const CellGrid& b) {
        if (a.LiveRows() == 0 || b.LiveRows() == 0) return;
        const float aInB = a.CellSize() / b.CellSize() + 2.0f, bInA = b.CellSize() / a.CellSize() + 2.0f;
        if (static_cast<float>(a.LiveRows()) * aInB * aInB <= static_cast<float>(b.LiveRows()) * bInA * bInA)
            passes::CrossPairs(a.Rows(), b, meets, c);
        else
            passes::CrossPairs(b.Rows(), a, meets, c);
    };
    for (uint32_t bits = _dynamicLayers; bits; bits &= bits - 1) {
        const int layer = __builtin_ctz(bits);
        const CellGrid& grid = _dynamic[static_cast<size_t>(layer)];
        const uint32_t met = meets[layer];
        if ((met & (1u << layer)) && grid.LiveRows() > 1) passes::GridPairs(grid, meets, c);
        const uint32_t later = ~((2u << layer) - 1u); // the layers above this one
        ForEachGrid(met & later, true, false, [&](const CellGrid& other) { cross(grid, other); });
        ForEachGrid(met, false, true, [&](const CellGrid& other) { cross(grid, other); });
    }
    // The layers that rows meet, so that no pass starts on a grid none of them meets.
    auto meetsOf = [meets](const ProxyRows& rows) {
        uint32_t m = 0;
        for (size_t k = 0; k < rows.Size(); ++k)
            if (!rows.Masked(k)) m |= meets[ProxyRows::LayerOf(rows.flags[k])];
        return m;
    };
    // A list of rows against a grid's rows (not its big list), from the side with fewer: a
    // handful of bodies against the blocks, or the few still listed in a grid of bodies that
    // moved (their rows masked) against the blocks that came or the big ones.
    auto rowsAgainst = [&](const ProxyRows& movers, const CellGrid& grid) {
        if (movers.Empty() || grid.LiveRows() == 0) return;
        const ProxyRows& rows = grid.Rows();
        if (grid.LiveRows() < movers.Size() && rows.Size() <= 16 * movers.Size()) {
            passes::ListPairs(rows, movers, meets, c);
        } else {
            passes::CrossPairs(movers, grid, meets, c);
        }
    };
    // The big ones meet the rows near them (those of bodies: every grid's), and each other.
    ForEachGrid(LayerMask::ALL, true, false, [&](const CellGrid& holder) {
        if (holder.Big().Empty()) return;
        ForEachGrid(meetsOf(holder.Big()), true, true,
                    [&](const CellGrid& other) { rowsAgainst(holder.Big(), other); });
    });
    ForEachGrid(LayerMask::ALL, false, true, [&](const CellGrid& holder) {
        if (holder.Big().Empty()) return;
        ForEachGrid(meetsOf(holder.Big()), true, false,
                    [&](const CellGrid& other) { rowsAgainst(holder.Big(), other); });
    });
    for (uint32_t bits = _dynamicLayers; bits; bits &= bits - 1) {
        const ProxyRows& big = _dynamic[static_cast<size_t>(__builtin_ctz(bits))].Big();
        for (size_t k = 0; k < big.Size(); ++k) {
            passes::RowPairs(big, k, big, k + 1, big.Size(), meets, c);
            for (uint32_t rest = bits & (bits - 1); rest; rest &= rest - 1) {
                const ProxyRows& other = _dynamic[static_cast<size_t>(__builtin_ctz(rest))].Big();
                passes::RowPairs(big, k, other, 0, other.Size(), meets, c);
            }
            ForEachGrid(LayerMask::ALL, false, true, [&](const CellGrid& other) {
                passes::RowPairs(big, k, other.Big(), 0, other.Big().Size(), meets, c);
            });
        }
    }
    // The few moved since the grids were built meet everything on the layers they meet,
    // those without a body (blocks that came) only what has one: two colliders without a
    // body never make a pair.
    if (!_moved[0].Empty() || !_moved[1].Empty()) {
        const ProxyRows& bodies = _moved[0];
        const ProxyRows& others = _moved[1];
        const uint32_t bodyMeets = meetsOf(bodies), otherMeets = meetsOf(others);
        auto meet = [&](const ProxyRows& movers, const CellGrid& grid) {
            if (movers.Empty()) return;
            rowsAgainst(movers, grid);
            if (!grid.Big().Empty()) passes::ListPairs(grid.Big(), movers, meets, c);
        };
        ForEachGrid(bodyMeets, true, true, [&](const CellGrid& grid) { meet(bodies, grid); });
        ForEachGrid(otherMeets, true, false, [&](const CellGrid& grid) { meet(others, grid); });
        if (!bodies.Empty()) {
            passes::ListPairs(bodies, meets, c);
            if (!others.Empty()) passes::ListPairs(bodies, others, meets, c);
        }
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

    if (_moversStale) {
        _movers.clear();
        for (RigidBody* body : _bodies)
            if (!body->_kinematic) _movers.push_back(body);
        _moversStale = false;
    }
    // Every sweep tests the moved colliders one by one: a volley of fast shots against a
    // crowd that walked since the grids were built costs less with the grids built first.
    size_t sweeps = 0;
    for (const RigidBody* body : _movers)
        sweeps += body->_continuous;
    CompactMoved();
    if (sweeps * MovedCount() > SWEEPS_PER_BUILD * _proxies.size()) Rebuild(_movedGrids);

    _sweptTriggers.clear();
    for (RigidBody* body : _movers) {
        if (body->_useGravity) body->_velocity += _gravity * dt;
        glm::vec3 delta = body->_velocity * dt;
        if (!IsFinite(delta) || delta == glm::vec3(0.0f)) continue;
        if (body->_continuous) delta = SweepBody(*body, delta);
        MoveBody(*body, delta);
    }
    for (RigidBody* body : _movers)
        Depenetrate(*body);

    // Moving bodies may have carried colliders of other bodies (children); catch up.
    SyncAll();
    FindPairs();
    _triggers.insert(_triggers.end(), _sweptTriggers.begin(), _sweptTriggers.end());
    SortPairs(_triggers);
    _triggers.erase(std::unique(_triggers.begin(), _triggers.end()), _triggers.end());
    SortPairs(_contacts);

    _entered.clear();
    std::set_difference(_triggers.begin(), _triggers.end(), _previousTriggers.begin(),
                        _previousTriggers.end(), std::back_inserter(_entered));
    _previousTriggers.swap(_triggers);
    const size_t queued = _callbacks.size();
    _callbacks.resize(queued + _entered.size() + _contacts.size());
    Callback* out = _callbacks.data() + queued;
    for (const PairKey& pair : _entered)
        *out++ = {CallbackKind::TriggerEnter, pair};
    for (const PairKey& pair : _contacts)
        *out++ = {CallbackKind::ContactStay, pair};
}

void PhysicsWorld::SortPairs(std::vector<PairKey>& pairs) {
    // By the colliders' ranks, which keep their registration order as small numbers: each
    // pair's two ranks and its index in one word, put in order a byte of the ranks at a time
    // by counting (stable, so that the index needs no pass), the pairs gathered after.
    const size_t n = pairs.size();
    const auto rankBits = static_cast<unsigned>(std::bit_width(_slotOfRank.size()));
    const auto indexBits = static_cast<unsigned>(std::bit_width(n));
    if (n < 64 || 2 * rankBits + indexBits > 64) {
        std::sort(pairs.begin(), pairs.end());
        return;
    }
    std::vector<uint64_t>& keys = _sortKeys;
    std::vector<uint64_t>& spare = _sortSpare;
    keys.resize(n);
    spare.resize(n);
    for (size_t i = 0; i < n; ++i)
        keys[i] = (((uint64_t{_rankOf[pairs[i].slotA]} << rankBits) | _rankOf[pairs[i].slotB]) << indexBits) | i;
    for (unsigned shift = indexBits; shift < indexBits + 2 * rankBits; shift += 8) {
        uint32_t start[257] = {};
        for (const uint64_t k : keys)
            ++start[((k >> shift) & 255u) + 1];
        if (std::find(start + 1, start + 257, static_cast<uint32_t>(n)) != start + 257) continue; // one digit
        for (size_t d = 0; d < 256; ++d)
            start[d + 1] += start[d];
        for (const uint64_t k : keys)
            spare[start[(k >> shift) & 255u]++] = k;
        keys.swap(spare);
    }
    _sortedPairs.resize(n);
    const uint64_t mask = (uint64_t{1} << indexBits) - 1;
    for (size_t i = 0; i < n; ++i)
        _sortedPairs[i] = pairs[keys[i] & mask];
    pairs.swap(_sortedPairs);
}

// ---- callbacks --------------------------------------------------------------------------

namespace {
constexpr uint8_t HookOf(unsigned kind) {
    return kind == 0 ? HOOK_TRIGGER_ENTER : HOOK_CONTACT_STAY;
}
} // namespace

uint32_t PhysicsWorld::HearingEpoch() {
    const uint64_t changes = _engine.GetScene().ComponentsVersion();
    if (changes != _componentsSeen) {
        _componentsSeen = changes;
        if (++_hearingEpoch == 0) { // wrapped: nothing is up to date
            for (Listening& l : _listening)
                l.epoch = 0;
            _hearingEpoch = 1;
        }
    }
    return _hearingEpoch;
}

void PhysicsWorld::Scan(const GameObject& object, Hearers& hearers) {
    const auto& components = object.Components();
    for (size_t i = hearers.seen; i < components.size(); ++i) {
        const uint8_t hooks = components[i]->Hooks();
        for (unsigned kind = 0; kind < 2; ++kind) {
            if (!(hooks & HookOf(kind))) continue;
            if (i < 32)
                hearers.mask[kind] |= 1u << i;
            else
                hearers.beyond |= static_cast<uint8_t>(1u << kind);
        }
    }
    hearers.seen = static_cast<uint32_t>(components.size());
}

const PhysicsWorld::Listening& PhysicsWorld::ListeningOf(uint32_t slot) {
    const uint32_t epoch = HearingEpoch();
    Listening& l = _listening[slot];
    if (l.epoch == epoch) return l;
    HearersOf& h = _hearers[slot];
    const Proxy& p = _proxies[slot];
    GameObject& own = *l.object;
    Scan(own, h.own);
    GameObject* bodyObject = p.body && &p.body->Object() != &own ? &p.body->Object() : nullptr;
    if (bodyObject != h.bodyObject) {
        h.body = Hearers{};
        h.bodyObject = bodyObject;
    }
    if (bodyObject) Scan(*bodyObject, h.body);
    uint8_t kinds = 0;
    for (unsigned kind = 0; kind < 2; ++kind) {
        if (h.own.mask[kind] || ((h.own.beyond >> kind) & 1u)) kinds |= static_cast<uint8_t>(1u << kind);
        if (h.body.mask[kind] || ((h.body.beyond >> kind) & 1u)) kinds |= static_cast<uint8_t>(4u << kind);
    }
    l.epoch = epoch;
    l.kinds = kinds;
    return l;
}

void PhysicsWorld::DispatchCallbacks() {
    if (_callbacks.empty()) return;
    std::vector<Callback> callbacks;
    callbacks.swap(_callbacks);
    // The objects a callback reaches lie all over memory: ask for them a few callbacks ahead,
    // one link of the chain (the slot's entries, the object, its list of components, the
    // components that hear) per stage, so that their loads overlap instead of each waiting
    // for the last. Each stage only reads what the stage before asked for; a callback that
    // no component hears asks for nothing past its slots' entries.
    const size_t count = callbacks.size();
    const uint32_t epoch = HearingEpoch();
    auto ahead = [&](size_t k, int stage) {
        if (k >= count) return;
        const Callback& cb = callbacks[k];
        const unsigned kind = static_cast<unsigned>(cb.kind);
        if (stage == 0) {
            for (const uint32_t slot : {cb.pair.slotA, cb.pair.slotB})
                if (slot < _ids.size()) {
                    __builtin_prefetch(&_ids[slot]);
                    __builtin_prefetch(&_listening[slot]);
                }
            return;
        }
        if (!IsLive(cb.pair.slotA, cb.pair.orderA) || !IsLive(cb.pair.slotB, cb.pair.orderB)) return;
        const Listening& a = _listening[cb.pair.slotA];
        const Listening& b = _listening[cb.pair.slotB];
        const bool hearsA = a.epoch != epoch || (a.kinds & (5u << kind));
        const bool hearsB = b.epoch != epoch || (b.kinds & (5u << kind));
        if (!hearsA && !hearsB) return;
        for (const uint32_t slot : {cb.pair.slotA, cb.pair.slotB}) {
            const GameObject& object = *_listening[slot].object;
            if (stage == 1) {
                // The transform at its head (parent, owner), and the flags beside the list of
                // components; the hearers.
                __builtin_prefetch(&object);
                __builtin_prefetch(reinterpret_cast<const char*>(&object) + 64);
                __builtin_prefetch(&object.Components());
                __builtin_prefetch(&_hearers[slot]);
                continue;
            }
            if (!(slot == cb.pair.slotA ? hearsA : hearsB)) continue;
            if (stage == 2) {
                __builtin_prefetch(object.Components().data());
            } else {
                const auto& components = object.Components();
                const Hearers& own = _hearers[slot].own;
                for (uint32_t bits = own.mask[kind]; bits; bits &= bits - 1)
                    if (const unsigned c = static_cast<unsigned>(__builtin_ctz(bits)); c < components.size())
                        __builtin_prefetch(components[c].get());
            }
        }
    };
    for (size_t k = 0; k < count; ++k) {
        ahead(k + 16, 0);
        ahead(k + 12, 1);
        ahead(k + 8, 2);
        ahead(k + 4, 3);
        const Callback& cb = callbacks[k];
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
    const unsigned kind = static_cast<unsigned>(cb.kind);
    // Nobody on either object hears it: nothing to call, nothing to reach for.
    uint8_t kinds = ListeningOf(receiverSlot).kinds;
    if (!(kinds & (5u << kind))) return;
    // (Copies: a callback may register colliders, which moves the lists.)
    if (kinds & (1u << kind)) {
        const Hearers hearers = _hearers[receiverSlot].own;
        DeliverTo(*_listening[receiverSlot].object, hearers, cb, receiverSlot, receiverOrder, otherSlot,
                  otherOrder);
        // A body on an ancestor hears about the colliders it carries. (Its hearers are
        // current: a change of the proxy's body forgets them, and a callback that added
        // components changed the epoch.)
        if (!IsLive(receiverSlot, receiverOrder) || !IsLive(otherSlot, otherOrder)) return;
        kinds = ListeningOf(receiverSlot).kinds;
    }
    if (!(kinds & (4u << kind))) return;
    const HearersOf& h = _hearers[receiverSlot];
    const Hearers hearers = h.body;
    DeliverTo(*h.bodyObject, hearers, cb, receiverSlot, receiverOrder, otherSlot, otherOrder);
}

void PhysicsWorld::DeliverTo(GameObject& target, const Hearers& hearers, const Callback& cb,
                             uint32_t receiverSlot, uint64_t receiverOrder, uint32_t otherSlot,
                             uint64_t otherOrder) {
    // Checked before the first call and again after every call: one may disable, deactivate
    // or destroy either side (nothing else changes them in between).
    const auto stillOn = [&] {
        if (!IsLive(receiverSlot, receiverOrder) || !IsLive(otherSlot, otherOrder)) return false;
        const GameObject& receiver = *_listening[receiverSlot].object;
        return (&target == &receiver || !IsDoomed(target)) && !IsDoomed(receiver) &&
               !IsDoomed(*_listening[otherSlot].object);
    };
    if (!stillOn()) return;
    const unsigned kind = static_cast<unsigned>(cb.kind);
    // False once the delivery must stop.
    const auto call = [&](Component& c) {
        if (!c.IsActiveAndEnabled()) return true;
        Collider& other = *_ids[otherSlot].collider;
        if (cb.kind == CallbackKind::TriggerEnter)
            c.OnTriggerEnter(other);
        else
            c.OnContactStay(other);
        return stillOn();
    };
    // The hearers seen, in component order, then the components seen beyond the first 32 and
    // those a callback added since (index loop: a callback may add components).
    for (uint32_t bits = hearers.mask[kind]; bits; bits &= bits - 1)
        if (!call(*target.Components()[static_cast<size_t>(__builtin_ctz(bits))])) return;
    const size_t from = ((hearers.beyond >> kind) & 1u) ? std::min<size_t>(hearers.seen, 32) : hearers.seen;
    for (size_t i = from; i < target.Components().size(); ++i) {
        Component& c = *target.Components()[i];
        if (!(c.Hooks() & HookOf(kind))) continue;
        if (!call(c)) return;
    }
}

} // namespace engine
