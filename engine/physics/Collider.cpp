/*
 * Keeps a collider's place in the physics world in step with its component hooks. Enabling
 * registers it; disabling, destroying and the destructor all go through one exit, which does
 * nothing while the world pointer is null.
 */
#include "engine/physics/Collider.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"

namespace engine {

Collider::~Collider() {
    Leave();
}

void Collider::Leave() {
    if (_world) _world->Unregister(*this);
}

void Collider::SetTrigger(bool trigger) {
    if (_trigger == trigger) return;
    _trigger = trigger;
    ShapeChanged();
}

void Collider::SetCenter(glm::vec3 center) {
    _center = center;
    ShapeChanged();
}

void Collider::ShapeChanged() {
    if (_world) _world->MarkChanged(*this);
}

engine::Bounds Collider::Bounds() const {
    const WorldShape s = ComputeWorldShape();
    return engine::Bounds{(s.min + s.max) * 0.5f, (s.max - s.min) * 0.5f};
}

// A disabled body does not end the walk: the search goes on to the parents, where an enabled one
// may still be found.
RigidBody* Collider::AttachedBody() const {
    for (const Transform* t = &GetTransform(); t; t = t->Parent())
        if (RigidBody* body = t->Object().GetComponent<RigidBody>(); body && body->Enabled()) return body;
    return nullptr;
}

void Collider::OnEnable() {
    if (!_world) GetEngine().Physics().Register(*this);
}

void Collider::OnDisable() {
    Leave();
}
void Collider::OnDestroy() {
    Leave();
}

} // namespace engine
