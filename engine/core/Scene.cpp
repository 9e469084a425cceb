#include "engine/core/Scene.h"

#include "engine/core/Engine.h"

#include <algorithm>
#include <cassert>
#include <string>

namespace engine {

namespace {
constexpr size_t PREFETCH_AHEAD = 8; // places ahead in a hook list
} // namespace

Scene::~Scene() {
    // Tear down without hooks: the engine is going away with everything in it. The objects
    // destroyed since the last compaction go first: they hold nothing the others need.
    _graveyard.clear();
    // Every link cut first: what goes later must not reach one that went before it (a
    // collider that stops watching its transform tells the parent, which may be gone).
    for (auto& o : _objects)
        if (o) {
            o->_transform._children.clear();
            o->_transform._parent = nullptr;
        }
    _objects.clear();
}

GameObject& Scene::CreateObject(std::string name, Transform* parent) {
    auto object = std::make_unique<GameObject>(_engine, std::move(name), ++_lastId);
    GameObject& ref = *object;
    ref._sceneIndex = _objects.size();
    _objects.push_back(std::move(object));
    if (_buildDepth > 0) {
        ref._underConstruction = true;
        _underConstruction.push_back(&ref);
    }
    if (parent) {
        ref._transform._parent = parent;
        parent->_children.push_back(&ref._transform);
        parent->ChildNeedsWalk();
    }
    return ref;
}

void Scene::FinishBuild() {
    // Finishing may build more (an OnCreate that instantiates); keep going until settled.
    while (!_underConstruction.empty()) {
        std::vector<GameObject*> batch;
        batch.swap(_underConstruction);
        for (GameObject* o : batch)
            o->_underConstruction = false;
        for (GameObject* o : batch) {
            if (o->_destroyPending || !o->ActiveInHierarchy()) continue;
            // A hook that deactivates the object leaves the rest to its next activation.
            for (size_t i = 0; i < o->_components.size() && o->ActiveInHierarchy(); ++i) {
                Component& c = *o->_components[i];
                if (c._destroyed || c._created) continue;
                c._created = true;
                c.OnCreate();
                if (c._enabled && !c._enabledNow && o->ActiveInHierarchy()) {
                    c._enabledNow = true;
                    c.OnEnable();
                    QueueStart(c);
                }
            }
        }
    }
}

void Scene::Register(Component& component) {
    ++_componentsVersion;
    component._sceneIndex = _components.size();
    _components.push_back(&component);
    for (ComponentHooks hook : {HOOK_PHYSICS_STEP, HOOK_UPDATE, HOOK_LATE_UPDATE, HOOK_GUI})
        if (component._hooks & hook) _hookLists[HookSlot(hook)].push_back(&component);
}

void Scene::QueueStart(Component& component) {
    if (component._started || component._startQueued) return;
    component._startQueued = true;
    _pendingStarts.push_back(&component);
}

void Scene::RunPendingStarts() {
    // Starts may create objects whose components also need a start before their first update.
    for (int round = 0; round < 16 && !_pendingStarts.empty(); ++round) {
        std::vector<Component*> batch;
        batch.swap(_pendingStarts);
        for (Component* c : batch) {
            c->_startQueued = false;
            if (c->_started || c->_destroyed) continue;
            if (!c->IsActiveAndEnabled()) continue; // queued again when it is enabled
            c->_started = true;
            c->OnStart();
        }
    }
}

template <class F> void Scene::ForEachTicking(const std::vector<Component*>& list, F f) {
    ++_iterating;
    // Components added during the pass wait for the next frame (after their start). They may
    // move the list's storage, so it is read through the list at every step. A hook list
    // holds no empty places (destroyed components stay, flagged, until the compaction).
    const size_t count = list.size();
    // The components lie all over the heap and each hook is short: ask for the one a few
    // places on early, so that the walk does not wait on memory at every step. The last few
    // have nothing to ask for ahead, and go without the bounds check.
    // A component's flags may lie on the line after its start (a half of them do, as the heap
    // places them), where its own fields begin: both lines are asked for; and, half as far
    // ahead, when that component has arrived, the transform its hook mostly reads first.
    const size_t prefetchEnd = count > PREFETCH_AHEAD ? count - PREFETCH_AHEAD : 0;
    size_t i = 0;
    for (; i < prefetchEnd; ++i) {
        const Component* ahead = list[i + PREFETCH_AHEAD];
        __builtin_prefetch(ahead);
        __builtin_prefetch(reinterpret_cast<const char*>(ahead) + 64);
        __builtin_prefetch(list[i + PREFETCH_AHEAD / 2]->_transform);
        Component& c = *list[i];
        if (c.Ticks()) f(c);
    }
    for (; i < count; ++i) {
        Component& c = *list[i];
        if (c.Ticks()) f(c);
    }
    --_iterating;
}

void Scene::CallHook(ComponentHooks hook) {
    const std::vector<Component*>& list = _hookLists[HookSlot(hook)];
    switch (hook) {
    case HOOK_PHYSICS_STEP:
        ForEachTicking(list, [](Component& c) { c.OnPhysicsStep(); });
        break;
    case HOOK_UPDATE:
        ForEachTicking(list, [](Component& c) { c.OnUpdate(); });
        break;
    case HOOK_LATE_UPDATE:
        ForEachTicking(list, [](Component& c) { c.OnLateUpdate(); });
        break;
    default:
        assert(false && "OnGui goes through CallGui");
    }
}

void Scene::CallGui(GuiLayer& gui) {
    ForEachTicking(_hookLists[HookSlot(HOOK_GUI)], [&gui](Component& c) { c.OnGui(gui); });
}

void Scene::Destroy(GameObject& object) {
    if (object._destroyPending) return;
    object._destroyPending = true;
    _destroyQueue.push_back(&object);
}

void Scene::Recycle(GameObject& object) {
    assert(!object.ActiveInHierarchy() && !object._destroyPending && "only an inactive, living object is recycled");
    Renew(object);
}

void Scene::Renew(GameObject& object) {
    object._id = ++_lastId;
    for (auto& c : object._components)
        c->_started = false; // queued for its start again when it is enabled
    for (Transform* child : object._transform._children)
        Renew(child->Object());
}

void Scene::DestroyNow(GameObject& object) {
    // Children first, so that a parent's OnDestroy still sees a consistent tree of its own.
    object._destroyPending = true;
    while (!object._transform._children.empty())
        DestroyNow(object._transform._children.back()->Object());
    onObjectDestroyed.Invoke(object);
    RoutineScheduler& routines = _engine.Routines();
    // Index loops: a hook may add components to the dying object.
    for (size_t i = 0; i < object._components.size(); ++i) {
        Component& c = *object._components[i];
        routines.StopAll(&c);
        if (c._enabledNow) {
            c._enabledNow = false;
            c.OnDisable();
        }
    }
    for (size_t i = 0; i < object._components.size(); ++i) {
        Component& c = *object._components[i];
        if (c._enabledNow) { // added (and enabled) by a hook of this pass
            c._enabledNow = false;
            c.OnDisable();
        }
        if (c._created) c.OnDestroy();
        c._destroyed = true;
        ++_componentsVersion;
    }
    // The hooks may have started routines on the dying components or given the object new
    // children; neither may outlive it.
    for (auto& c : object._components)
        routines.StopAll(c.get());
    while (!object._transform._children.empty())
        DestroyNow(object._transform._children.back()->Object());
    object._transform.DetachFromParent();
    object._life->alive = false;
    for (auto& c : object._components)
        _components[c->_sceneIndex] = nullptr;
    _deadComponents += object._components.size();
    _graveyard.push_back(std::move(_objects[object._sceneIndex]));
    _needsCompact = true;
}

void Scene::FlushDestroys() {
    assert(_iterating == 0 && "destroys are flushed outside the frame's iterations");
    while (!_destroyQueue.empty()) {
        std::vector<GameObject*> batch;
        batch.swap(_destroyQueue);
        for (GameObject* o : batch) {
            // Objects taken down with a destroyed parent are still in the graveyard: skip them.
            if (o->_life->alive) DestroyNow(*o);
        }
    }
    Compact();
}

void Scene::Compact() {
    if (!_needsCompact || _iterating > 0) return;
    // Every list skips what is destroyed, so the holes may wait: compacting only once they
    // are a good share of the scene keeps a frame that destroys a few things from walking
    // everything. The destroyed objects stay in the graveyard, alive, until then.
    if (_deadComponents < std::max<size_t>(MIN_COMPACT_HOLES, _components.size() / 8)) return;
    std::erase(_components, nullptr);
    for (size_t i = 0; i < _components.size(); ++i)
        _components[i]->_sceneIndex = i;
    std::erase_if(_objects, [](const auto& o) { return !o; });
    for (size_t i = 0; i < _objects.size(); ++i)
        _objects[i]->_sceneIndex = i;
    std::erase_if(_pendingStarts, [](Component* c) { return c->_destroyed; });
    for (auto& list : _hookLists)
        std::erase_if(list, [](Component* c) { return c->_destroyed; });
    _graveyard.clear();
    _deadComponents = 0;
    _needsCompact = false;
}

GameObject* Scene::Find(std::string_view name) const {
    for (const auto& o : _objects)
        if (o && !o->_destroyPending && o->Name() == name) return o.get();
    return nullptr;
}

size_t Scene::ObjectCount() const {
    return static_cast<size_t>(
        std::count_if(_objects.begin(), _objects.end(), [](const auto& o) { return o != nullptr; }));
}

void Scene::Register(const std::string& name, Builder builder) {
    _builders[name] = std::move(builder);
}

bool Scene::LoadScene(const std::string& name) {
    if (!_builders.contains(name)) {
        _engine.GetLog().Error("scene not registered: " + name);
        return false;
    }
    _pendingLoad = name;
    return true;
}

void Scene::FlushSceneLoad() {
    if (_pendingLoad.empty()) return;
    const std::string name = std::exchange(_pendingLoad, {});
    // Every root that does not survive goes, with its children.
    // The hooks of the dying may adopt other roots, destroy survivors (queued) or leave new
    // objects behind; those belong to the old scene too, so go round until none is left.
    for (int round = 0;; ++round) {
        std::vector<GameObject*> roots;
        for (auto& o : _objects)
            if (o && !o->_transform.Parent() && !o->_surviveLoads) roots.push_back(o.get());
        if (roots.empty()) break;
        if (round == 16) {
            _engine.GetLog().Warning("scene load: objects keep appearing while the old scene is destroyed; " +
                                     std::to_string(roots.size()) + " left in scene " + name);
            break;
        }
        for (GameObject* root : roots)
            if (root->_life->alive) DestroyNow(*root);
        FlushDestroys();
    }
    _activeName = name;
    {
        BuildScope scope(*this);
        _builders[name](_engine);
    }
    onSceneLoaded.Invoke(name);
}

bool Scene::BuildWithoutHooks(const std::string& name) {
    const auto builder = _builders.find(name);
    if (builder == _builders.end()) return false;
    // One level of build held open round the builder: no scope inside it sees the build end.
    ++_buildDepth;
    struct Release {
        int& depth;
        ~Release() { --depth; }
    } release{_buildDepth};
    builder->second(_engine);
    return true;
}

} // namespace engine
