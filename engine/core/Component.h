#pragma once
// Base of everything attached to a GameObject. The engine calls the hooks below; each is a
// no-op by default. The frame order that drives them is documented in Engine.h.
#include "engine/core/Routine.h"

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <typeinfo>
#include <vector>

namespace engine {

class Collider;
class Engine;
class GameObject;
class GuiLayer;
class Transform;

/// The per-frame hooks a component class overrides; the frame loop calls each hook only on
/// the components whose class has it, so the many that only react to events cost nothing.
/// The physics world likewise delivers contacts and triggers only to the classes that hear them.
enum ComponentHooks : uint8_t {
    HOOK_PHYSICS_STEP = 1 << 0,
    HOOK_UPDATE = 1 << 1,
    HOOK_LATE_UPDATE = 1 << 2,
    HOOK_GUI = 1 << 3,
    HOOK_TRIGGER_ENTER = 1 << 4,
    HOOK_CONTACT_STAY = 1 << 5,
    HOOK_ALL = 0x3F,
};

class Component {
  public:
    Component() = default;
    virtual ~Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    GameObject& Object() const { return *_object; }
    // Kept beside the object pointer: the two are asked for on every update of almost every
    // component, and reading them through the object would cost a load more each time.
    Transform& GetTransform() const { return *_transform; }
    Engine& GetEngine() const { return *_engine; }

    /// A disabled component gets no updates; its routines keep running.
    bool Enabled() const { return _enabled; }
    void SetEnabled(bool enabled);
    bool IsActiveAndEnabled() const;
    /// The hooks its class overrides, as ComponentHooks bits.
    uint8_t Hooks() const { return _hooks; }

    template <class T> T* GetComponent() const;

    /// Runs the routine at once up to its first wait; it is stopped when this object is
    /// deactivated or destroyed.
    RoutineId StartRoutine(Routine routine);
    void StopRoutine(RoutineId id);
    void StopAllRoutines();

    /// Called once, when the object is first active after the component was added.
    virtual void OnCreate() {}
    /// Called whenever the component becomes active and enabled.
    virtual void OnEnable() {}
    /// Called once, before the first OnUpdate or OnPhysicsStep.
    virtual void OnStart() {}
    virtual void OnUpdate() {}
    /// Called on every fixed step of 0.02 s of scaled time.
    virtual void OnPhysicsStep() {}
    virtual void OnLateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    /// A trigger began to overlap the other collider (this object holds one of the pair).
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    /// Called every fixed step while a solid collider of this object touches the other.
    virtual void OnContactStay(Collider& /*other*/) {}
    /// Immediate-mode debug labels; called only when a front-end draws them.
    virtual void OnGui(GuiLayer& /*gui*/) {}

    /// Asleep, the frame's hook loops pass it by (its place among the others kept); its
    /// lifecycle hooks, routines and callbacks go on as before.
    bool Asleep() const { return _asleep; }

  protected:
    /// Leaves the per-frame hooks until Wake(): for a component with nothing to do until
    /// something calls on it (a flash at rest, an emitter with no particles): the loops read
    /// its flags, as they do anyway, and make no call.
    void Sleep() { _asleep = true; }
    /// Back into the per-frame hooks, from the next one the loops reach (this very pass, if
    /// its place is still ahead).
    void Wake() { _asleep = false; }

  private:
    friend class GameObject;
    friend class Scene;
    friend class RoutineScheduler;

    GameObject* _object = nullptr;
    Transform* _transform = nullptr;
    Engine* _engine = nullptr;
    // Position in the scene's component list; four bytes, so that the flags below fit beside it
    // in the base's 48.
    uint32_t _sceneIndex = 0;
    uint8_t _hooks = HOOK_ALL; // which per-frame hooks its class overrides (see ComponentHooks)
    bool _enabled = true;
    bool _created = false; // OnCreate ran
    // The four a frame's hook loop asks of every component, side by side in this order, so
    // that one load answers all four (see Ticks).
    bool _enabledNow = false; // OnEnable ran without a matching OnDisable
    bool _started = false;
    bool _destroyed = false;
    bool _asleep = false; // see Sleep
    bool _startQueued = false;
    bool _hadRoutines = false; // started one once: only then can stopping its routines find any

    /// Started, enabled now, not destroyed and awake: what the frame's hooks are called on.
    bool Ticks() const {
        static_assert(std::endian::native == std::endian::little, "the flags are read as one little-endian word");
        uint32_t flags = 0;
        std::memcpy(&flags, &_enabledNow, sizeof flags);
        // Byte by byte from the lowest: _enabledNow 1, _started 1, _destroyed 0, _asleep 0.
        return flags == 0x00000101u;
    }
};

/// Answers "is a component of this dynamic type a T?" for one T, one answer per type seen:
/// an open-addressing table that grows and never forgets, so that a scene of many types never
/// falls back to the class-hierarchy walk that a table of fixed size would on every collision.
class TypeAnswers {
  public:
    template <class Ask> bool Get(const std::type_info& type, Ask&& ask) {
        if (!_table.empty()) {
            const size_t mask = _table.size() - 1;
            for (size_t i = Home(type);; i = (i + 1) & mask) {
                const Entry& e = _table[i];
                if (e.type == &type) return e.isA;
                if (!e.type) break;
            }
        }
        const bool isA = ask();
        Insert(type, isA);
        return isA;
    }

  private:
    struct Entry {
        const std::type_info* type = nullptr;
        bool isA = false;
    };
    size_t Home(const std::type_info& type) const {
        return static_cast<size_t>((reinterpret_cast<uintptr_t>(&type) * 0x9E3779B97F4A7C15ull) >> _shift);
    }
    void Insert(const std::type_info& type, bool isA);

    std::vector<Entry> _table;
    size_t _used = 0;
    int _shift = 64;
};

/// Whether the component is a T (what dynamic_cast<T*> would say), remembered per dynamic
/// type: a dynamic_cast walks the class hierarchy, with a string compare per step, on every
/// call, while the answer only ever depends on the component's type. Lookups by type
/// (GetComponent, FindObjectsOfType) ask this first and cast only the components that are.
template <class T> bool IsA(const Component& component) {
    static thread_local TypeAnswers answers;
    return answers.Get(typeid(component), [&] { return dynamic_cast<const T*>(&component) != nullptr; });
}

} // namespace engine
