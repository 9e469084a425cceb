#pragma once
// The scene: every live object, the component list that the frame loop walks, deferred
// destroys, templates and scene loading by name.
//
// Objects made inside a build (a scene builder or Instantiate) are "under construction":
// their components get OnCreate/OnEnable only when the outermost build ends, so a builder
// can add every component and set its designer values first. Components added to an
// object outside a build are created at once.
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"

#include <functional>
#include <glm/gtc/quaternion.hpp>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Engine;

/// A named recipe for an object: the builder adds components and children to a fresh root
/// and returns its main component.
template <class T> struct Prefab {
    std::string name;
    std::function<T&(GameObject& root)> build;
    explicit operator bool() const { return static_cast<bool>(build); }
};

class Scene {
  public:
    using Builder = std::function<void(Engine&)>;

    explicit Scene(Engine& engine) : _engine(engine) {}
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    GameObject& CreateObject(std::string name, Transform* parent = nullptr);

    template <class T>
    T& Instantiate(const Prefab<T>& prefab, glm::vec3 position = glm::vec3(0.0f),
                   glm::quat rotation = glm::quat(1, 0, 0, 0), Transform* parent = nullptr) {
        BuildScope scope(*this);
        GameObject& root = CreateObject(prefab.name, parent);
        root.GetTransform().SetPositionAndRotation(position, rotation);
        return prefab.build(root);
    }
    template <class T> T& Instantiate(const Prefab<T>& prefab, Transform* parent) {
        BuildScope scope(*this);
        GameObject& root = CreateObject(prefab.name, parent);
        return prefab.build(root);
    }

    /// While one lives, new objects are under construction (see the note at the top).
    class BuildScope {
      public:
        explicit BuildScope(Scene& scene) : _scene(scene) { ++_scene._buildDepth; }
        ~BuildScope() {
            if (--_scene._buildDepth == 0) _scene.FinishBuild();
        }
        BuildScope(const BuildScope&) = delete;
        BuildScope& operator=(const BuildScope&) = delete;

      private:
        Scene& _scene;
    };

    /// Deferred to the end of the frame.
    void Destroy(GameObject& object);

    /// Makes an inactive object over as a new one for reuse, instead of destroying it and
    /// building another: it and its subtree take new ids (depth first, as a build hands them
    /// out), and every component is started again (OnStart before its next update, on the
    /// same frame a new one would be) once the object is active. The owner of the reuse
    /// resets the components' own state and then activates it.
    void Recycle(GameObject& object);

    template <class T> T* FindObjectOfType(bool includeInactive = false) const {
        for (Component* c : _components)
            if (c && !c->_destroyed && IsA<T>(*c) && (includeInactive || c->Object().ActiveInHierarchy()))
                return dynamic_cast<T*>(c);
        return nullptr;
    }
    template <class T> std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        for (Component* c : _components)
            if (c && !c->_destroyed && IsA<T>(*c) && (includeInactive || c->Object().ActiveInHierarchy()))
                out.push_back(dynamic_cast<T*>(c));
        return out;
    }
    /// Changes whenever a component joins the scene or is destroyed: a list of components
    /// found by type (active or not) stays right while it stays the same.
    uint64_t ComponentsVersion() const { return _componentsVersion; }
    /// Finds a live object by name (active or not).
    GameObject* Find(std::string_view name) const;
    size_t ObjectCount() const;

    // Scenes by name.
    void Register(const std::string& name, Builder builder);
    bool IsRegistered(const std::string& name) const { return _builders.contains(name); }
    /// Loads the scene at the end of this frame; returns false for an unknown name.
    bool LoadScene(const std::string& name);
    const std::string& ActiveSceneName() const { return _activeName; }
    /// Runs the named builder at once into this scene, for a look at what it makes: no hook
    /// is called (no OnCreate, OnEnable or OnStart), so no component does anything. Its
    /// objects stay under construction until a later build finishes. False for an unknown name.
    bool BuildWithoutHooks(const std::string& name);
    /// Raised after a scene was built, with its name.
    Event<const std::string&> onSceneLoaded;
    /// Raised for each object just before it is destroyed.
    Event<GameObject&> onObjectDestroyed;

    // Engine-internal: the frame loop.
    void RunPendingStarts();
    /// Calls the hook (OnPhysicsStep, OnUpdate or OnLateUpdate) on every started, active and
    /// enabled component whose class overrides it, in creation order.
    void CallHook(ComponentHooks hook);
    /// The same for OnGui.
    void CallGui(GuiLayer& gui);
    void FlushDestroys();
    void FlushSceneLoad();
    const std::vector<Component*>& AllComponents() const { return _components; }
    bool IsIterating() const { return _iterating > 0; }

  private:
    friend class GameObject;
    friend class Component;

    template <class F> void ForEachTicking(const std::vector<Component*>& list, F f);
    static constexpr size_t HookSlot(ComponentHooks hook) {
        switch (hook) {
        case HOOK_PHYSICS_STEP:
            return 0;
        case HOOK_UPDATE:
            return 1;
        case HOOK_LATE_UPDATE:
            return 2;
        default:
            return 3;
        }
    }

    void FinishBuild();
    void Renew(GameObject& object);
    void Register(Component& component);
    void QueueStart(Component& component);
    void DestroyNow(GameObject& object);
    void Compact();

    Engine& _engine;
    std::vector<std::unique_ptr<GameObject>> _objects;
    std::vector<std::unique_ptr<GameObject>> _graveyard; // destroyed this flush, freed at Compact
    std::vector<Component*> _components;
    size_t _deadComponents = 0; // holes in _components since the last compaction
    static constexpr size_t MIN_COMPACT_HOLES = 256;
    std::vector<Component*> _hookLists[4]; // per ComponentHooks bit, in creation order
    std::vector<Component*> _pendingStarts;
    std::vector<GameObject*> _underConstruction;
    std::vector<GameObject*> _destroyQueue;
    std::map<std::string, Builder> _builders;
    std::string _activeName;
    std::string _pendingLoad;
    uint64_t _lastId = 0;
    uint64_t _componentsVersion = 0;
    int _buildDepth = 0;
    int _iterating = 0;
    bool _needsCompact = false;
};

} // namespace engine
