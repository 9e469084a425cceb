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
#include "engine/physics/LayerMask.h"
#include "engine/physics/SpatialHash.h"
#include "engine/physics/WorldShape.h"

#include <array>
#include <cstdint>
#include <memory>
#include <glm/vec3.hpp>
#include <limits>
#include <optional>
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

class PhysicsWorld : private TransformWatcher {
  public:
    /// Edge of a broadphase cell, metres: about the size of a typical query.
    static constexpr float DEFAULT_CELL_SIZE = 4.0f;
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

    /// Broadphase cell edge in metres; changing it rebuilds the broadphase.
    float CellSize() const { return _cells.CellSize(); }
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

    struct Proxy {
        WorldShape shape;
        SpatialHash::CellRange cells;
        Collider* collider = nullptr;
        const Transform* transform = nullptr;
        RigidBody* body = nullptr;
        uint64_t order = 0;   // registration number, never reused; 0 marks a free slot
        uint64_t lineage = 0; // hash of the ancestor chain the body was looked up in
        uint32_t nextSame = NO_SLOT; // the next slot whose collider sits on the same transform
        bool trigger = false;
        uint8_t layer = 0;       // the object's layer when last synced (a change of layer marks it)
        uint8_t gridLayer = 0;   // the layer whose grid holds it (while inGrid)
        bool dirty = true;       // shape or settings changed
        bool resolveBody = true; // a body above it came or went
        bool inGrid = false;
        bool oversize = false; // too big for the grid: tested by every query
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
    void Place(uint32_t slot);
    void RemoveFromBroadphase(Proxy& p, uint32_t slot);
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
    void TryPair(uint32_t a, uint32_t b);
    void Deliver(const Callback& callback, uint32_t receiverSlot, uint64_t receiverOrder, uint32_t otherSlot,
                 uint64_t otherOrder);
    void DeliverTo(GameObject& target, const Callback& callback, uint32_t receiverSlot,
                   uint64_t receiverOrder, uint32_t otherSlot, uint64_t otherOrder);

    [[maybe_unused]] Engine& _engine;
    /// False when the colliders of two slots are on layers that do not meet.
    bool Meet(uint32_t a, uint32_t b) const;

    glm::vec3 _gravity{0.0f, -9.81f, 0.0f};
    uint32_t _layerCollisions[32]; // bit b of entry a: layers a and b meet
    bool _someLayersApart = false;
    // One grid per layer in use, so that a query for some layers, and the pairs of layers
    // that meet, never walk past the colliders of the others (a crowd of enemies, a cloud of
    // shots). _cells only does the arithmetic of cells for them all.
    SpatialHash& GridOf(int layer);
    template <class F> void ForEachGrid(uint32_t layers, F&& f) const {
        for (uint32_t bits = layers & _gridLayers; bits; bits &= bits - 1) {
            const int layer = __builtin_ctz(bits);
            f(*_grids[static_cast<size_t>(layer)], layer);
        }
    }
    SpatialHash _cells{DEFAULT_CELL_SIZE};
    std::array<std::unique_ptr<SpatialHash>, 32> _grids;
    uint32_t _gridLayers = 0; // bit per layer whose grid exists
    std::vector<Proxy> _proxies;
    std::vector<Found> _ids;
    std::vector<uint32_t> _rayMarks; // per slot: the last ray that tested it
    uint32_t _rayMark = 0;
    std::vector<uint32_t> _freeSlots;
    std::vector<uint32_t> _oversize;
    // Registration order. A body that leaves leaves a hole (nullptr), closed up at the next
    // step, so that tearing down a world of many bodies costs each one O(1), not a search.
    std::vector<RigidBody*> _bodies;
    size_t _bodyHoles = 0;
    void CloseBodyHoles();
    uint64_t _lastOrder = 0;
    bool _bodySlotsStale = true; // a collider came, went or changed its body since the last step
    // The slots that changed since the last sync, as they changed (a slot may come more than
    // once; its queued flag says whether it still waits): a sync costs what moved, not what exists.
    std::vector<uint32_t> _moved;
    std::vector<uint8_t> _queued; // per slot: listed in _moved and still to be synced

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
    std::vector<Callback> _callbacks;
    // A query's hits: registration number << SLOT_BITS | slot (or the slot alone, see OverlapSphere).
    static constexpr int SLOT_BITS = 24;
    std::vector<uint64_t> _found;
    std::vector<const SpatialHash::Entry*> _candidates; // a query's grid entries left for the exact test
};

} // namespace engine
