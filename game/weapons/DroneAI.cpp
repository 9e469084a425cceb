/*
 * Flies a drone that escorts the train and shoots at nearby enemies. Each frame pins the height,
 * lets go of a dead target, asks the spawner for another, then moves, aims and fires in that
 * order. Both ways of moving take their heading from the same follow step, which also runs the
 * wander timer, so just one of them may run per frame. OnStart records the height that OnEnable
 * has set, so enabling has to come first.
 */
#include "game/weapons/DroneAI.h"

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "game/enemies/EnemiesSpawner.h"
#include "game/enemies/Enemy.h"
#include "game/hud/UiAnimationUtils.h"
#include "game/train/PlayerWagons.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

namespace game {

void DroneAI::OnEnable() {
    if (auto* wagons = GetEngine().GetScene().FindObjectOfType<PlayerWagons>())
        _player = &wagons->GetTransform();
    UiAnimationUtils::FadeInScaleAnimation(GetTransform(), GROW_SECONDS, -1.0f);
    glm::vec3 position = GetTransform().Position();
    position.y = yPosition;
    GetTransform().SetPosition(position);
}

float DroneAI::RandomWander() {
    return GetEngine().GetRandom().Range(-wanderRadius, wanderRadius);
}

void DroneAI::OnStart() {
    _fixedY = GetTransform().Position().y;
    _wanderCounter = wanderTimer;
    _wanderTarget = glm::vec3(RandomWander(), 0.0f, 0.0f);
}

void DroneAI::OnUpdate() {
    const float dt = GetEngine().GetTime().DeltaTime();
    engine::Transform& transform = GetTransform();
    glm::vec3 position = transform.Position();
    position.y = _fixedY;
    transform.SetPosition(position);

    // An enemy can be dead while its object still exists, so the weak reference alone would keep
    // the drone aiming at it.
    if (Enemy* target = _currentTarget.Get(); target && target->IsDead()) _currentTarget = nullptr;
    if (!_currentTarget.Get() && EnemiesSpawner::Instance)
        _currentTarget = dynamic_cast<Enemy*>(
            EnemiesSpawner::Instance->GetNearEnemy(transform.Position(), AttackRange(), nullptr));

    if (!_currentTarget.Get()) {
        MoveWithTurning(dt);
    } else {
        MoveWithoutTurning(dt);
        TurnTowardsTarget(dt);
    }
    if (_fireCooldown <= 0.0f && _currentTarget.Get()) {
        LaunchProjectile(firePoint ? *firePoint : transform);
        _fireCooldown = 1.0f / FireRate();
    }
    // The cooldown also runs down without a target, so a drone that has waited long enough fires
    // in the frame it finds one. At a fire rate of 2 it starts from 0.5 seconds.
    if (_fireCooldown > 0.0f) _fireCooldown -= dt;
}

// Gives a unit direction, or zero without a train or at the goal. With the train at z = 10 facing
// +Z and a follow distance of 5, home lies at z = 5. The wander offset is along world X and counts
// only within wanderRadius of home; on the way there its timer stands still.
glm::vec3 DroneAI::FollowDirection(float dt) {
    if (!_player) return glm::vec3(0.0f);
    const glm::vec3 train = _player->Position();
    glm::vec3 home = glm::vec3(train.x, _fixedY, train.z) - _player->Forward() * followDistance;
    const glm::vec3 position = GetTransform().Position();
    if (glm::distance(position, home) <= wanderRadius) {
        _wanderCounter -= dt;
        if (_wanderCounter <= 0.0f) {
            _wanderTarget = glm::vec3(RandomWander(), 0.0f, 0.0f);
            _wanderCounter = wanderTimer;
        }
        home += _wanderTarget;
    }
    const glm::vec3 toHome = home - position;
    const float distance = glm::length(toHome);
    return distance > 1e-5f ? toHome / distance : glm::vec3(0.0f);
}

void DroneAI::MoveWithTurning(float dt) {
    const glm::vec3 d = FollowDirection(dt);
    if (d.x * d.x + d.z * d.z <= 1e-4f) return;
    engine::Transform& transform = GetTransform();
    const glm::quat wanted = engine::Transform::LookRotation(glm::vec3(d.x, 0.0f, d.z));
    transform.SetRotation(
        engine::Transform::Slerp(transform.Rotation(), wanted, std::min(1.0f, turnSpeed * dt)));
    // Moves along the nose, not along the wanted direction, so the drone flies a curve until the
    // turn is complete.
    transform.SetPosition(transform.Position() + transform.Forward() * (moveSpeed * dt));
}

void DroneAI::MoveWithoutTurning(float dt) {
    const glm::vec3 d = FollowDirection(dt);
    const glm::vec3 f(d.x, 0.0f, d.z);
    if (f.x * f.x + f.z * f.z <= 1e-4f) return;
    engine::Transform& transform = GetTransform();
    transform.SetPosition(transform.Position() + glm::normalize(f) * (moveSpeed * dt));
}

void DroneAI::TurnTowardsTarget(float dt) {
    Enemy* target = _currentTarget.Get();
    if (!target) return;
    engine::Transform& transform = GetTransform();
    glm::vec3 t = target->OriginPoint() - transform.Position();
    t.y = 0.0f;
    if (t.x * t.x + t.z * t.z <= 1e-4f) return;
    float wanted = glm::degrees(std::atan2(t.x, t.z));
    if (wanted < 0.0f) wanted += 360.0f;
    const float current = transform.EulerAngles().y;
    // Brings the difference into −180..180 so the nose takes the shorter way. From 350 to 10
    // degrees the raw difference is −340, which becomes 20.
    float delta = std::fmod(wanted - current, 360.0f);
    if (delta < 0.0f) delta += 360.0f;
    if (delta > 180.0f) delta -= 360.0f;
    const float yaw = current + delta * std::clamp(turnSpeed * dt, 0.0f, 1.0f);
    transform.SetRotation(engine::Transform::Euler(glm::vec3(0.0f, yaw, 0.0f)));
}

} // namespace game
