#pragma once
// A scene object: name, tag, layer, active flag, one Transform and the components it owns.
// Objects belong to the scene; everyone else holds plain pointers (or WeakRef) to them.
#include "engine/core/Component.h"
#include "engine/core/Transform.h"

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace engine {

class Engine;
class Scene;

/// Shared by an object and every WeakRef to it; cleared when the object is destroyed.
struct ObjectLife {
    bool alive = true;
};

class GameObject {
  public:
    GameObject(Engine& engine, std::string name, uint64_t id);
    ~GameObject();
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    Engine& GetEngine() const { return _engine; }
    uint64_t Id() const { return _id; }

    const std::string& Name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }
    const std::string& Tag() const { return _tag; }
    void SetTag(std::string tag) { _tag = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return _tag == tag; }
    /// Physics layer, 0 to 31.
    int Layer() const { return _layer; }
    /// 0..31 (clamped). A change counts as a change of the object's transform, so that the
    /// physics, which keeps each collider's layer beside its shape, picks it up.
    void SetLayer(int layer);

    bool ActiveSelf() const { return _activeSelf; }
    bool ActiveInHierarchy() const;
    void SetActive(bool active);

    Transform& GetTransform() { return _transform; }
    const Transform& GetTransform() const { return _transform; }

    template <class T, class... Args> T& AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *component;
        component->_hooks = HooksOf<T>();
        Attach(std::move(component));
        return ref;
    }

    template <class T> T* GetComponent() const {
        for (const auto& c : _components)
            if (!c->_destroyed && IsA<T>(*c)) return dynamic_cast<T*>(c.get());
        return nullptr;
    }

    template <class T> T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !ActiveInHierarchy()) return nullptr;
        if (T* t = GetComponent<T>()) return t;
        for (Transform* child : _transform.Children())
            if (T* t = child->Object().GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }

    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren<T>(out, includeInactive);
        return out;
    }

    template <class T> T* GetComponentInParent() const {
        for (const Transform* t = &_transform; t; t = t->Parent())
            if (T* c = t->Object().GetComponent<T>()) return c;
        return nullptr;
    }

    const std::vector<std::unique_ptr<Component>>& Components() const { return _components; }

    /// Destroys the object and its children at the end of the frame.
    void Destroy();
    bool IsDestroyPending() const { return _destroyPending; }
    /// The object (and its children) survive scene loads.
    void DontDestroyOnLoad();
    bool SurvivesLoads() const;

    const std::shared_ptr<ObjectLife>& Life() const { return _life; }

  private:
    friend class Scene;
    friend class Transform;
    friend class Component;

    /// The hooks T overrides: naming a member through T finds the class that declares it, so
    /// the pointer's type says whether some class between Component and T redefines it.
    template <class T> static constexpr uint8_t HooksOf() {
        uint8_t hooks = 0;
        if constexpr (!std::is_same_v<decltype(&T::OnPhysicsStep), void (Component::*)()>)
            hooks |= HOOK_PHYSICS_STEP;
        if constexpr (!std::is_same_v<decltype(&T::OnUpdate), void (Component::*)()>) hooks |= HOOK_UPDATE;
        if constexpr (!std::is_same_v<decltype(&T::OnLateUpdate), void (Component::*)()>)
            hooks |= HOOK_LATE_UPDATE;
        if constexpr (!std::is_same_v<decltype(&T::OnGui), void (Component::*)(GuiLayer&)>) hooks |= HOOK_GUI;
        if constexpr (!std::is_same_v<decltype(&T::OnTriggerEnter), void (Component::*)(Collider&)>)
            hooks |= HOOK_TRIGGER_ENTER;
        if constexpr (!std::is_same_v<decltype(&T::OnContactStay), void (Component::*)(Collider&)>)
            hooks |= HOOK_CONTACT_STAY;
        return hooks;
    }

    template <class T> void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !ActiveInHierarchy()) return;
        for (const auto& c : _components)
            if (!c->_destroyed && IsA<T>(*c)) out.push_back(dynamic_cast<T*>(c.get()));
        for (Transform* child : _transform.Children())
            child->Object().CollectInChildren<T>(out, includeInactive);
    }

    void Attach(std::unique_ptr<Component> component);
    /// Runs the enable/disable hooks of this subtree after its hierarchy activity changed.
    void HierarchyActiveChanged(bool wasActive);
    void Activate();
    void Deactivate();

    Transform _transform; // first: it is the part of an object read most
    Engine& _engine;
    uint64_t _id = 0;
    size_t _sceneIndex = 0; // position in the scene's object list
    std::string _name;
    std::string _tag = "Untagged";
    int _layer = 0;
    bool _activeSelf = true;
    bool _destroyPending = false;
    bool _surviveLoads = false;
    bool _underConstruction = false;
    std::vector<std::unique_ptr<Component>> _components;
    std::shared_ptr<ObjectLife> _life = std::make_shared<ObjectLife>();
};

template <class T> T* Component::GetComponent() const {
    return _object->GetComponent<T>();
}

/// A pointer to an object or component that knows when its object was destroyed.
template <class T> class WeakRef {
  public:
    WeakRef() = default;
    WeakRef(T* target) : _target(target) {
        if (target) _life = ObjectOf(*target).Life();
    }
    T* Get() const { return (_target && _life && _life->alive) ? _target : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const WeakRef& other) const { return Get() == other.Get(); }

  private:
    static GameObject& ObjectOf(GameObject& o) { return o; }
    static GameObject& ObjectOf(Component& c) { return c.Object(); }
    T* _target = nullptr;
    std::shared_ptr<ObjectLife> _life;
};

} // namespace engine
