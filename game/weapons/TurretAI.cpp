/*
 * Runs a wagon turret from two sides: a routine picks the target at a fixed interval, and the
 * frame update aims and shoots at whatever target is set. Between searches the update only drops a
 * target that has left the range, so a new one has to wait for the next search. Without a target
 * the head sweeps about the rest pose that OnStart recorded before anything turned it.
 */
#include "game/weapons/TurretAI.h"

#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/enemies/Enemy.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

namespace game {

void TurretAI::OnEnable() {
    if (animator) animator->SetTrigger(INSTALL_TRIGGER);
}

void TurretAI::OnStart() {
    if (turretHead) _initialHeadLocalRotation = turretHead->LocalRotation();
    StartRoutine(SearchRoutine());
}

engine::Routine TurretAI::SearchRoutine() {
    while (true) {
        AcquireTarget();
        co_await engine::WaitSeconds(SEARCH_INTERVAL);
    }
}

void TurretAI::AcquireTarget() {
    const glm::vec3 position = GetTransform().Position();
    // The overlap is not limited to a layer, so other colliders are sorted out by tag and
    // component. Finding no enemy clears the target.
    GetEngine().Physics().OverlapSphere(position, AttackRange(), _found);
    Enemy* nearest = nullptr;
    float nearestDistance = 0.0f;
    for (engine::Collider* collider : _found) {
        if (!collider->Object().CompareTag(Enemy::ENEMY_TAG)) continue;
        auto* enemy = collider->Object().GetComponent<Enemy>();
        if (!enemy) continue;
        const float distance = glm::distance(position, collider->GetTransform().Position());
        if (!nearest || distance < nearestDistance) {
            nearest = enemy;
            nearestDistance = distance;
        }
    }
    _currentTarget = nearest;
}

void TurretAI::OnUpdate() {
    const float dt = GetEngine().GetTime().DeltaTime();
    if (!_currentTarget) {
        IdleSweep(dt);
        return;
    }
    Aim(dt);
    _shootAccumulator += dt * FireRate();
    // At a fire rate of 4 and 0.1 second frames the sum goes 0.4, 0.8, 1.2; the third frame fires
    // and keeps 0.2.
    if (_shootAccumulator >= 1.0f) {
        _shootAccumulator -= 1.0f;
        Fire();
    }
    // The shot may have killed the target.
    if (_currentTarget &&
        glm::distance(_currentTarget->GetTransform().Position(), GetTransform().Position()) > AttackRange())
        _currentTarget = nullptr;
}

void TurretAI::Aim(float dt) {
    if (!turretHead) return;
    glm::vec3 d = _currentTarget->GetTransform().Position() - turretHead->Position();
    d.y = 0.0f;
    if (glm::length(d) <= 1e-5f) return;
    const glm::quat wanted = engine::Transform::LookRotation(glm::normalize(d));
    turretHead->SetRotation(engine::Transform::RotateTowards(turretHead->Rotation(), wanted, lookSpeed * dt));
}

void TurretAI::IdleSweep(float dt) {
    if (animator) animator->SetTrigger(IDLE_TRIGGER);
    if (!turretHead) return;
    const float time = GetEngine().GetTime().TimeSinceStart();
    const float angle = idleRotationAngle * std::sin(time * idleRotationSpeed);
    const glm::quat goal = _initialHeadLocalRotation * engine::Transform::Euler(glm::vec3(0.0f, angle, 0.0f));
    // Fire resets the blend to 0, so after a fight the head eases back into the sweep. After one
    // second of idling the blend is 1 and the head follows the sine exactly.
    _idleBlend = std::min(1.0f, _idleBlend + dt * IDLE_BLEND_SPEED);
    turretHead->SetLocalRotation(engine::Transform::Slerp(turretHead->LocalRotation(), goal, _idleBlend));
}

void TurretAI::Fire() {
    _idleBlend = 0.0f;
    if (animator) animator->SetTrigger(FIRE_TRIGGER);
    engine::Transform* muzzle = primaryMuzzle;
    if (turretType == TurretType::Dual) {
        // Without a second muzzle the primary fires in its place, while the flag keeps
        // alternating.
        if (!_shootLeft && secondaryMuzzle) muzzle = secondaryMuzzle;
        _shootLeft = !_shootLeft;
    }
    if (muzzle) LaunchProjectile(*muzzle);
}

} // namespace game
