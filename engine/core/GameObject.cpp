#include "engine/core/GameObject.h"

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"

namespace engine {

GameObject::GameObject(Engine& engine, std::string name, uint64_t id)
    : _transform(*this), _engine(engine), _id(id), _name(std::move(name)) {}

GameObject::~GameObject() {
    _life->alive = false;
}

bool GameObject::ActiveInHierarchy() const {
    for (const Transform* t = &_transform; t; t = t->Parent())
        if (!t->Object()._activeSelf) return false;
    return true;
}

void GameObject::SetLayer(int layer) {
    layer = layer < 0 ? 0 : (layer > 31 ? 31 : layer);
    if (layer == _layer) return;
    _layer = layer;
    _transform.MarkDirty();
}

void GameObject::SetActive(bool active) {
    if (_activeSelf == active) return;
    const bool wasActive = ActiveInHierarchy();
    _activeSelf = active;
    HierarchyActiveChanged(wasActive);
}

void GameObject::HierarchyActiveChanged(bool wasActive) {
    const bool isActive = ActiveInHierarchy();
    if (wasActive == isActive) return;
    if (isActive)
        Activate();
    else
        Deactivate();
}

void GameObject::Activate() {
    if (!_activeSelf || _destroyPending) return;
    Scene& scene = _engine.GetScene();
    // Index loops: a hook may add components or children. A hook may also deactivate the
    // object again, and then the rest waits for the next activation.
    // Under construction, the build's end creates the components; live children still wake.
    for (size_t i = 0; i < _components.size() && !_underConstruction; ++i) {
        if (!ActiveInHierarchy()) return;
        Component& c = *_components[i];
        if (c._destroyed) continue;
        if (!c._created) {
            c._created = true;
            c.OnCreate();
        }
        if (c._enabled && !c._enabledNow && ActiveInHierarchy()) {
            c._enabledNow = true;
            c.OnEnable();
            if (!c._started) scene.QueueStart(c);
        }
    }
    for (size_t i = 0; i < _transform.Children().size(); ++i) {
        if (!ActiveInHierarchy()) return;
        _transform.Children()[i]->Object().Activate();
    }
}

void GameObject::Deactivate() {
    RoutineScheduler& routines = _engine.Routines();
    // A hook may activate the object again; the activation has then set everything right.
    for (size_t i = 0; i < _components.size(); ++i) {
        if (ActiveInHierarchy()) return;
        Component& c = *_components[i];
        routines.StopAll(&c);
        if (c._enabledNow) {
            c._enabledNow = false;
            c.OnDisable();
        }
    }
    // Every child, also one that a hook above has just set inactive itself (its own
    // SetActive saw no change, the parent being inactive already).
    for (size_t i = 0; i < _transform.Children().size(); ++i) {
        if (ActiveInHierarchy()) return;
        _transform.Children()[i]->Object().Deactivate();
    }
}

void GameObject::Attach(std::unique_ptr<Component> component) {
    Component& c = *component;
    c._object = this;
    c._transform = &_transform;
    c._engine = &_engine;
    _components.push_back(std::move(component));
    Scene& scene = _engine.GetScene();
    scene.Register(c);
    if (_underConstruction || !ActiveInHierarchy()) return;
    c._created = true;
    c.OnCreate();
    if (c._enabled && !c._destroyed && ActiveInHierarchy()) {
        c._enabledNow = true;
        c.OnEnable();
        scene.QueueStart(c);
    }
}

void GameObject::Destroy() {
    _engine.GetScene().Destroy(*this);
}

void GameObject::DontDestroyOnLoad() {
    // Only whole trees survive: the mark goes on the root.
    Transform* root = &_transform;
    while (root->Parent())
        root = root->Parent();
    root->Object()._surviveLoads = true;
}

bool GameObject::SurvivesLoads() const {
    const Transform* root = &_transform;
    while (root->Parent())
        root = root->Parent();
    return root->Object()._surviveLoads;
}

} // namespace engine
