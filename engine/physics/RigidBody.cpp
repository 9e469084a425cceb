/*
 * Registers a body with the physics world on enable and takes it out on disable, on destroy or
 * from the destructor.
 */
#include "engine/physics/RigidBody.h"

#include "engine/core/Engine.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

RigidBody::~RigidBody() {
    Leave();
}

void RigidBody::Leave() {
    if (_world) _world->RemoveBody(*this);
}

void RigidBody::SetKinematic(bool kinematic) {
    if (_kinematic == kinematic) return;
    _kinematic = kinematic;
    // Unregistered bodies have no world to notify.
    if (_world) _world->_moversStale = true;
}

void RigidBody::OnEnable() {
    if (!_world) GetEngine().Physics().AddBody(*this);
}

void RigidBody::OnDisable() {
    Leave();
}
void RigidBody::OnDestroy() {
    Leave();
}

} // namespace engine
