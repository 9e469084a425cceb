/*
 * Carries a shot from launch to explosion. Launch stores the target, damage and counts; after that
 * the frame update watches lifetime and height, the physics step sets the velocity, and trigger
 * contacts deal damage. A ricochet goes back through Launch, so the same object flies on with its
 * remaining counts. Every ending passes through Explode, whose flag stops the frame, physics and
 * contact handlers from then on.
 */
#include "game/weapons/Projectile.h"

#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "game/audio/SoundManager.h"
#include "game/enemies/EnemiesSpawner.h"
#include "game/enemies/Enemy.h"

#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtx/rotate_vector.hpp>

namespace game {

namespace {

glm::vec3 UnitOrZero(glm::vec3 v) {
    const float length = glm::length(v);
    return length > 1e-5f ? v / length : glm::vec3(0.0f);
}

/// from turned towards to by at most maxRadians, keeping from's length.
glm::vec3 RotateTowards(glm::vec3 from, glm::vec3 to, float maxRadians) {
    const float length = glm::length(from);
    if (length <= 1e-5f || glm::length(to) <= 1e-5f) return from;
    const glm::vec3 a = from / length, b = glm::normalize(to);
    // Rounding can push the dot product of two unit vectors slightly past 1, where acos gives NaN;
    // the clamp prevents that.
    const float angle = std::acos(glm::clamp(glm::dot(a, b), -1.0f, 1.0f));
    if (angle <= maxRadians) return b * length;
    glm::vec3 axis = glm::cross(a, b);
    // Parallel or opposite vectors have no usable cross product. World up then serves as the axis,
    // or X when the direction is nearly vertical, because turning a vector about itself changes
    // nothing.
    if (glm::length(axis) <= 1e-6f) axis = std::abs(a.y) < 0.99f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0);
    return glm::rotate(a, maxRadians, glm::normalize(axis)) * length;
}

DamageableObject* NearEnemy(glm::vec3 position, const DamageableObject* except) {
    EnemiesSpawner* spawner = EnemiesSpawner::Instance;
    return spawner ? spawner->GetNearEnemy(position, Projectile::RETARGET_DISTANCE, except) : nullptr;
}

} // namespace

void Projectile::OnCreate() {
    _rb = GetComponent<engine::RigidBody>();
}

// A ricochet calls this in mid-flight, so it overwrites all the shot's values and restarts the
// lifetime. A direction of zero length leaves the present rotation alone.
void Projectile::Launch(DamageableObject* target, glm::vec3 direction, float damage, int ricochetCount,
                        int penetrationCount) {
    SoundManager::PlaySound(launchSound, nullptr, false);
    _target = target;
    _damage = damage;
    _ricochetCount = ricochetCount;
    _penetrationCount = penetrationCount;
    _lifeTimer = lifeTime;
    if (glm::length(direction) > 1e-5f)
        GetTransform().SetRotation(engine::Transform::LookRotation(glm::normalize(direction)));
}

void Projectile::OnStart() {
    if (_rb) {
        _rb->SetKinematic(false);
        _rb->SetContinuous(true);
    }
    if (catapult) _lockOn = true;
}

void Projectile::OnUpdate() {
    if (_exploded) return;
    _lifeTimer -= GetEngine().GetTime().DeltaTime();
    const float height = GetTransform().Position().y;
    if (_lifeTimer <= 0.0f || height < GROUND_EXPLODE_HEIGHT) {
        Explode();
        return;
    }
    if (height < LEVEL_FLIGHT_HEIGHT) {
        // A rotation once found level stays level: its angles are not worked out again.
        const glm::quat rotation = GetTransform().Rotation();
        if (rotation == _levelRotation) return;
        glm::vec3 euler = GetTransform().EulerAngles();
        // Takes out the pitch in one frame and remembers the rotation in a later one, once the
        // angle reads back as exactly zero. Single and Dual shots fly along their forward axis, so
        // this also levels their path; for a Catapult shot only the pose changes.
        if (euler.x != 0.0f) {
            euler.x = 0.0f;
            GetTransform().SetEulerAngles(euler);
        } else {
            _levelRotation = rotation;
        }
    }
}

// Single and Dual shots get a new velocity at every step, so gravity cannot build up in them and a
// changed rotation bends the path at once. A Catapult shot gets its velocity a single time, at the
// first step that has a target, and gravity shapes the rest of the arc.
void Projectile::OnPhysicsStep() {
    if (!_rb || _exploded) return;
    switch (type) {
    case TurretType::Single:
        _rb->SetVelocity(GetTransform().Forward() * speed);
        break;
    case TurretType::Dual:
        Home();
        break;
    case TurretType::Catapult:
        if (_lockOn && _target) {
            _rb->SetVelocity(
                CalculateCatapult(_target->OriginPoint(), GetTransform().Position(), CATAPULT_FLIGHT_TIME));
            _lockOn = false;
        }
        break;
    }
}

// Replaces a lost or dead target with the nearest enemy in reach, and flies straight on if there
// is none. The turn per step is limited: at 1 radian per second and a 0.02 second step it is at
// most 0.02 radians.
void Projectile::Home() {
    if (!_target || _target->IsDead()) _target = NearEnemy(GetTransform().Position(), nullptr);
    const glm::vec3 forward = GetTransform().Forward();
    const glm::vec3 wanted = _target ? _target->OriginPoint() - GetTransform().Position() : forward;
    const glm::vec3 turned =
        RotateTowards(forward, wanted, turnSpeed * GetEngine().GetTime().FixedDeltaTime());
    if (glm::length(turned) > 1e-5f)
        GetTransform().SetRotation(engine::Transform::LookRotation(glm::normalize(turned)));
    _rb->SetVelocity(GetTransform().Forward() * speed);
}

glm::vec3 Projectile::CalculateCatapult(glm::vec3 target, glm::vec3 origin, float time) const {
    return CalculateCatapult(target, origin, time, GetEngine().Physics().Gravity().y);
}

glm::vec3 Projectile::CalculateCatapult(glm::vec3 target, glm::vec3 origin, float time, float gravityY) {
    glm::vec3 h = target - origin;
    h.y = 0.0f;
    const float d = glm::length(h);
    const glm::vec3 u = d > 1e-5f ? h / d : glm::vec3(0.0f);
    // Solves height = up · t − g · t² / 2 for the upward speed, so time must be above zero. For a
    // target at (3, 0, 4) from the origin, 1 second and a gravity of −10, the horizontal part is
    // (3, 0, 4) and up is 5, giving (3, 5, 4).
    const float up = (target.y - origin.y) / time + 0.5f * std::abs(gravityY) * time;
    return u * (d / time) + glm::vec3(0.0f, up, 0.0f);
}

void Projectile::OnTriggerEnter(engine::Collider& other) {
    if (_exploded || !other.Object().CompareTag(Enemy::ENEMY_TAG)) return;
    if (explosionRadius <= 0.0f) {
        if (auto* enemy = other.Object().GetComponent<Enemy>()) {
            enemy->TakeDamage(_damage);
            // Ricochet goes before penetration. With one of each and enemies in reach, the first
            // hit bounces, the second flies through and the third explodes if collisionExplode is
            // set.
            if (TryRicochet(*enemy)) return;
        }
        if (_penetrationCount > 0) {
            --_penetrationCount;
            _lifeTimer = lifeTime;
            return;
        }
    }
    if (collisionExplode) Explode();
}

bool Projectile::TryRicochet(DamageableObject& last) {
    if (_ricochetCount <= 0) return false;
    // The bounce is used up even when no other enemy is near enough to take it.
    --_ricochetCount;
    DamageableObject* next = NearEnemy(GetTransform().Position(), &last);
    if (!next) return false;
    const glm::vec3 direction = UnitOrZero(next->GetTransform().Position() - GetTransform().Position());
    Launch(next, direction, _damage, _ricochetCount, _penetrationCount);
    return true;
}

void Projectile::Explode() {
    if (_exploded) return;
    // Set before any damage is dealt, so nothing that happens during the explosion can start a
    // second one.
    _exploded = true;
    engine::Engine& engine = GetEngine();
    const glm::vec3 position = GetTransform().Position();
    if (explosionParticles)
        engine.GetScene().Instantiate(explosionParticles, position, GetTransform().Rotation());
    if (explosionRadius > 0.0f) {
        engine.Physics().OverlapSphere(position, explosionRadius, _found, enemyLayer);
        for (engine::Collider* collider : _found)
            if (auto* enemy = collider->Object().GetComponent<Enemy>()) enemy->TakeDamage(_damage);
    }
    SoundManager::PlaySound(explosionSound, nullptr, false);
    Object().Destroy();
}

} // namespace game
