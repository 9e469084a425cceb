#pragma once
// Physics world: colliders, bodies, queries and contact callbacks.
//
// Queries (Raycast, OverlapSphere) see every registered collider, triggers included unless
// the caller opts out, and always see the colliders where they stand right now (the world
// catches up with moved transforms before it answers). Disabled colliders and colliders of
// inactive objects are not registered, so neither queries nor contacts find them.
//
// Step(dt), once per fixed step: dynamic bodies take gravity and move (continuous ones are
// swept along their path), dynamic solids are pushed out of the solids they sink into, and
// every collider that has a body is tested against its neighbours. Pairs involving a
// trigger raise OnTriggerEnter once when they begin to overlap; touching solids raise
// OnContactStay on every step. No game code runs inside Step: the callbacks are queued
// and run by DispatchCallbacks, which checks before every call that both colliders are
// still registered and that neither object is about to be destroyed.
#include "engine/core/Transform.h"
#include "engine/physics/CellGrid.h"
#include "engine/physics/GridPasses.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/ProxyRows.h"
#include "engine/physics/WorldShape.h"

#include <array>
#include <cstdint>
#include <memory>
#include <glm/vec3.hpp>
#include <limits>
#include <optional>
#include <type_traits>
#include <vector>

namespace engine {

class Collider;
class Engine;
class GameObject;
class RigidBody;
class Transform;

struct RaycastHit {
    Collider* collider = nullptr;
    glm::vec3 point{0.0f};  ///< world space
    glm::vec3 normal{0.0f}; ///< unit surface normal at the point, facing the ray
    float distance = 0.0f;  ///< metres from the ray's origin
};

class PhysicsWorld final : private TransformWatcher {
  public:
    /// Solids closer than this (metres) count as touching.
    static constexpr float CONTACT_SKIN = 0.001f;

    explicit PhysicsWorld(Engine& engine);
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    /// Metres per second squared; (0, -9.81, 0) unless changed.
    glm::vec3 Gravity() const { return _gravity; }
    void SetGravity(glm::vec3 gravity) { _gravity = gravity; }

    /// Whether colliders on layers a and b meet: pairs of layers that do not meet raise no
    /// trigger or contact callbacks, do not stop or push each other and are left out before
    /// any exact test (a crowd of enemies that need not touch each other costs nothing).
    /// Every pair of layers meets unless told otherwise. Queries are not affected: they
    /// take their own layer mask.
    void SetLayersCollide(int a, int b, bool collide);
    bool LayersCollide(int a, int b) const;

    /// The smallest edge of a broadphase cell, metres (0 unless set): the broadphase sizes its
    /// cells by the colliders it holds, never below this. Changing it rebuilds the broadphase.
    float CellSize() const { return _minCell; }
    void SetCellSize(float metres);

    /// The nearest collider the ray meets within maxDistance metres. The direction need not
    /// be of unit length. A collider that holds the origin is not hit. Triggers are hit
    /// unless includeTriggers is false.
    std::optional<RaycastHit> Raycast(glm::vec3 origin, glm::vec3 direction,
                                      float maxDistance = std::numeric_limits<float>::infinity(),
                                      LayerMask layerMask = {}, bool includeTriggers = true);

    /// Every collider within radius metres of centre (touching counts), in the order the
    /// colliders were registered (enabled), so equal candidates always come in one order.
    std::vector<Collider*> OverlapSphere(glm::vec3 centre, float radius, LayerMask layerMask = {},
                                         bool includeTriggers = true);
    /// The same into a caller's list (cleared first), which saves an allocation per query;
    /// returns the count.
    size_t OverlapSphere(glm::vec3 centre, float radius, std::vector<Collider*>& results,
                         LayerMask layerMask = {}, bool includeTriggers = true);

    /// Advances bodies and finds contacts; no callback runs inside.
    void Step(float dt);
    /// Runs the trigger and contact callbacks found by the last step.
    void DispatchCallbacks();

    size_t ColliderCount() const { return _proxies.size() - _freeSlots.size(); }
    size_t BodyCount() const { return _bodies.size() - _bodyHoles; }

  private:
    friend class Collider;
    friend class RigidBody;

    // The cold half of a collider's data; the hot half is its row of _table.
    struct Proxy {
        WorldShape shape;
        Collider* collider = nullptr;
        const Transform* transform = nullptr;
        RigidBody* body = nullptr;
        uint64_t order = 0;   // registration number, never reused; 0 marks a free slot
        uint64_t lineage = 0; // hash of the ancestor chain the body was looked up in
        uint32_t moved = NO_SLOT;    // its row among the moved ones (_moved[movedIn]), while listed there
        uint8_t movedIn = 0;
        bool trigger = false;
        uint8_t layer = 0;       // the object's layer when last synced
        bool dirty = true;       // shape or settings changed
        bool resolveBody = true; // a body above it came or went
        // A collider on a root transform whose rotation and scale stay as they were keeps its
        // shape but for the centre, which is the local centre turned and scaled (these two
        // partial sums, as the matrix product adds them) plus the position.
        bool rigid = false;
        glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
        glm::vec3 scale{1.0f};
        glm::vec3 turnedXY{0.0f}, turnedZ{0.0f};
        bool extentsFinite = true;
    };
    static constexpr uint32_t NO_SLOT = ~0u;
    // What a query needs of a collider it found, kept apart and small; parallel to _proxies.
    struct Found {
        uint64_t order = 0;
        Collider* collider = nullptr;
    };
    struct PairKey {
        uint64_t orderA = 0, orderB = 0; // orderA < orderB
        uint32_t slotA = 0, slotB = 0;
        bool operator<(const PairKey& o) const {
            return orderA != o.orderA ? orderA < o.orderA : orderB < o.orderB;
        }
        bool operator==(const PairKey& o) const { return orderA == o.orderA && orderB == o.orderB; }
    };
    enum class CallbackKind : uint8_t { TriggerEnter, ContactStay };
    struct Callback {
        CallbackKind kind = CallbackKind::TriggerEnter;
        PairKey pair;
    };

    void Register(Collider& collider);
    void Unregister(Collider& collider);
    void MarkChanged(Collider& collider);
    void AddBody(RigidBody& body);
    void RemoveBody(RigidBody& body);
    void MarkSubtreeForBodyLookup(GameObject& root);

    /// A watched transform changed: every collider on it waits for a sync.
    void TransformMoved(uint32_t firstSlot) override;
    void Queue(uint32_t slot);
    void SyncAll();
    void SyncProxy(uint32_t slot);
    /// Moves the shape to where a rigid proxy's transform stands; false when it cannot.
    bool SyncRigid(Proxy& p);
    void NoteRigid(Proxy& p);
    void Place(uint32_t slot);
    void Unlist(uint32_t slot);
    /// Before a search of the grids in `wanted`: builds those that are stale, and every grid
    /// of the moved ones when more have moved than a search should test one by one.
    void CatchUp(uint64_t wanted);
    /// Before a query of the grids in `wanted`: syncs what moved and catches up, one test
    /// when nothing changed since the last query.
    void Ready(uint64_t wanted);
    /// Builds the grids given as bits again; their colliders leave the moved list.
    void Rebuild(uint64_t grids);
    static uint64_t GridsOf(uint32_t layers) { return uint64_t{layers} | (uint64_t{layers} << 32); }
    /// Takes the proxy's row off the moved list (the row stays, masked, until CompactMoved).
    void DropMoved(Proxy& p);
    /// Closes the gaps that colliders gone from the moved list left.
    void CompactMoved();
    /// Whether row `row` of moved list `list` is the slot's own.
    bool Owns(uint8_t list, size_t row, uint32_t slot) const;
    size_t MovedCount() const {
        return _moved[0].Size() + _moved[1].Size() - _movedGone[0] - _movedGone[1];
    }
    /// How many moved colliders queries test one by one at most.
    size_t MovedLimit() const;
    void WriteRow(uint32_t slot);
    /// Hides the slot in the grid that lists it (unless that grid is to be built anyway).
    void Forget(uint32_t slot, bool evenStale);
    /// Calls f(grid) for the grid of every layer in `layers` that holds something, of the
    /// bodies and of the others as asked; or f(grid, number), numbered as GridsOf has them.
    template <class F> void ForEachGrid(uint32_t layers, bool bodies, bool others, F&& f) {
        auto call = [&f](CellGrid& grid, unsigned number) {
            if constexpr (std::is_invocable_v<F&, CellGrid&, unsigned>)
                f(grid, number);
            else
                f(grid);
        };
        if (bodies)
            for (uint32_t bits = layers & _dynamicLayers; bits; bits &= bits - 1) {
                const auto layer = static_cast<unsigned>(__builtin_ctz(bits));
                call(_dynamic[layer], layer);
            }
        if (others)
            for (uint32_t bits = layers & _staticLayers; bits; bits &= bits - 1) {
                const auto layer = static_cast<unsigned>(__builtin_ctz(bits));
                call(_static[layer], 32u + layer);
            }
    }
    /// Room for every slot a query's passes may name.
    uint32_t* HitBuffer();
    RigidBody* ResolveBody(const Collider& collider) const;
    /// Slots of the colliders whose bounds (grown by the contact skin) touch the box, each
    /// once, into `out`.
    /// Only colliders on the layers whose bits are set in `layers`.
    void Gather(glm::vec3 min, glm::vec3 max, std::vector<uint32_t>& out, uint32_t layers = LayerMask::ALL);
    PairKey MakePair(uint32_t a, uint32_t b) const;
    bool IsLive(uint32_t slot, uint64_t order) const;

    glm::vec3 SweepBody(RigidBody& body, glm::vec3 delta);
    void MoveBody(RigidBody& body, glm::vec3 offset);
    void Depenetrate(RigidBody& body);
    void FindPairs();
    /// Into the order of (orderA, orderB): the order callbacks come in.
    void SortPairs(std::vector<PairKey>& pairs);
    void TakePairs();
    void Deliver(const Callback& callback, uint32_t receiverSlot, uint64_t receiverOrder, uint32_t otherSlot,
                 uint64_t otherOrder);
    // Which components of a collider's object, and of its body's object when that is another,
    // hear contacts and triggers: worked out when first needed and kept while no component
    // came to any object and the collider kept its body, so that a callback nobody hears
    // reaches for none of them. A component's class decides whether it hears, and an object's
    // list of components only grows while it lives, so what was seen of a list stays true; a
    // callback that adds components is followed by a walk over the ones added.
    struct Hearers {
        uint32_t mask[2] = {0u, 0u}; // by kind: the hearers among the first 32 components
        uint32_t seen = 0;           // how many of the object's components were looked at
        uint8_t beyond = 0;          // by kind, as bits: a hearer among the rest of those seen
    };
    struct HearersOf {
        Hearers own, body;
        GameObject* bodyObject = nullptr; // the body's object, when not the collider's own
    };
    // The hot half, per slot: whether it is up to date, and who hears at all.
    struct Listening {
        uint32_t epoch = 0; // 0: to be worked out again
        uint8_t kinds = 0;  // bit kind: the own object hears it; bit 2 + kind: the body's
        GameObject* object = nullptr; // the collider's, while registered
    };
    /// Brings the slot's hearers up to date; returns its hot half.
    const Listening& ListeningOf(uint32_t slot);
    uint32_t HearingEpoch();
    static void Scan(const GameObject& object, Hearers& hearers);
    /// The slot's body changed: its hearers there are looked for again.
    void ForgetHearers(uint32_t slot) {
        _listening[slot].epoch = 0;
        _hearers[slot].body = Hearers{};
        _hearers[slot].bodyObject = nullptr;
    }
    void DeliverTo(GameObject& target, const Hearers& hearers, const Callback& callback, uint32_t receiverSlot,
                   uint64_t receiverOrder, uint32_t otherSlot, uint64_t otherOrder);

    [[maybe_unused]] Engine& _engine;

    glm::vec3 _gravity{0.0f, -9.81f, 0.0f};
    uint32_t _layerCollisions[32]; // bit b of entry a: layers a and b meet
    // The rows of every slot, as the colliders stand (free slots masked), and the broadphase
    // built from them: one grid of the colliders that have a body (built again every step),
    // one of those that have none (built again only when one of them moved or came), and the
    // rows of the colliders moved since (hidden in their grid), which queries test one by one.
    // One grid per layer and kind, as the old per-layer hash grids had it, so that a query
    // for some layers, and the pairs of layers that meet, never walk past the colliders of
    // the others (a crowd of enemies that need not touch each other, a cloud of shots).
    ProxyRows _table;
    std::array<CellGrid, 32> _dynamic; // by layer: the colliders with a body
    std::array<CellGrid, 32> _static;  // by layer: the others
    uint32_t _dynamicLayers = 0;       // the layers whose dynamic grid holds something
    uint32_t _staticLayers = 0;
    size_t _listed = 0;                // rows and big ones in every grid together
    std::vector<uint8_t> _listedIn;    // per slot: 0, or 1 + the grid (layer, + 32 if static)
    std::array<std::vector<uint32_t>, 32> _layerMembers; // scratch of Rebuild
    // Those with a body, and the others: two colliders without a body never make a pair, so
    // that blocks that came since the last build meet only the few bodies.
    std::array<ProxyRows, 2> _moved;
    std::array<size_t, 2> _movedGone{}; // masked rows of each that no collider owns any more
    std::array<uint32_t, 2> _movedLayers{}; // at least the layers of each one's rows, as bits
    // Grids as bits: bit n for the bodies' grid of layer n, bit 32 + n for the other one's.
    uint64_t _stale = ~uint64_t{0}; // to be built before they are used next
    uint64_t _movedGrids = 0;       // the grids of the colliders in _moved
    float _minCell = 0.0f;
    std::vector<uint32_t> _memberStamps; // per slot: the Rebuild that took it last
    uint32_t _memberStamp = 0;
    std::vector<uint32_t> _hits;    // scratch of the queries: the passes' slots
    std::vector<Proxy> _proxies;
    std::vector<Found> _ids;
    std::vector<uint32_t> _rayMarks; // per slot: the last ray that tested it
    uint32_t _rayMark = 0;
    std::vector<uint32_t> _freeSlots;
    // Registration order. A body that leaves leaves a hole (nullptr), closed up at the next
    // step, so that tearing down a world of many bodies costs each one O(1), not a search.
    std::vector<RigidBody*> _bodies;
    size_t _bodyHoles = 0;
    // The dynamic bodies among them, in their order: what the step moves and pushes, without
    // a look at the many kinematic ones. Listed again after a body came, went or changed.
    std::vector<RigidBody*> _movers;
    bool _moversStale = true;
    void CloseBodyHoles();
    uint64_t _lastOrder = 0;
    bool _bodySlotsStale = true; // a collider came, went or changed its body since the last step
    // The slots that changed since the last sync, as they changed (a slot may come more than
    // once; its queued flag says whether it still waits): a sync costs what moved, not what exists.
    std::vector<uint32_t> _changed;
    std::vector<uint8_t> _queued; // per slot: listed in _changed and still to be synced
    // Per slot: the next slot whose collider sits on the same transform (colliders on one
    // transform form a list headed by the transform), apart from the proxies, so that a move
    // walks it without reaching for them.
    std::vector<uint32_t> _nextSame;

    // Scratch of the step, kept to reuse their memory.
    std::vector<uint32_t> _gathered;
    struct Touch {
        float t = 0.0f; // fraction of the step's motion at which the trigger is met
        PairKey pair;
    };
    std::vector<Touch> _touches;
    std::vector<PairKey> _sweptTriggers;
    std::vector<PairKey> _triggers;
    std::vector<PairKey> _previousTriggers;
    std::vector<PairKey> _contacts;
    std::vector<PairKey> _entered;
    std::vector<PairKey> _sortedPairs;
    std::vector<uint64_t> _sortKeys, _sortSpare;
    std::vector<Callback> _callbacks;
    std::vector<Listening> _listening; // per slot
    std::vector<HearersOf> _hearers;   // per slot
    uint32_t _hearingEpoch = 1;
    uint64_t _componentsSeen = 0; // the scene's count of component changes when last looked at
    // Registration order as ranks: a collider's rank is below every later one's. Ranks of
    // colliders that left stay unused until the ranks are numbered again.
    std::vector<uint32_t> _rankOf;     // per slot
    std::vector<uint32_t> _slotOfRank; // NO_SLOT for a rank given up
    std::vector<Collider*> _colliderOfRank;
    std::vector<uint64_t> _rankBits;   // a query's hits by rank (all clear between queries)
    // Per grid (numbered as GridsOf has them): its rows as sphere queries read them, worked
    // out once the grid has answered enough queries since its build to pay for the work (a
    // grid of bodies is built every step, and may be asked once or not at all).
    struct QueryCache {
        passes::QueryRows rows;
        uint64_t counted = NO_BUILD; // the grid's Builds() the queries are counted for
        size_t queries = 0;
    };
    static constexpr uint64_t NO_BUILD = ~uint64_t{0};
    std::array<uint64_t, 64> _queryRowsFor; // per grid: the Builds() its query rows hold for
    std::vector<QueryCache> _queryCache;    // per grid, once any is asked for
    /// The query rows of the grid numbered `index`, once they pay; null before.
    const passes::QueryRows* QueryRowsOf(unsigned index, const CellGrid& grid) {
        return _queryRowsFor[index] == grid.Builds() ? &_queryCache[index].rows : CountQuery(index, grid);
    }
    const passes::QueryRows* CountQuery(unsigned index, const CellGrid& grid);
    std::vector<passes::PairCandidate> _pairCandidates;
};

} // namespace engine
