/*
 * Spins a blade that hurts enemies in two ways: once when one enters its trigger, and by a timed
 * strike on those within collideRange. Each frame OnUpdate turns the blade and advances the timer
 * that sets off Strike, which also launches projectiles when the saw has any.
 */
#include "game/weapons/CircularSaw.h"

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/core/SaveLoadSystem.h"
#include "game/enemies/Enemy.h"
#include "game/hud/UiAnimationUtils.h"
#include "game/weapons/Projectile.h"

namespace game {

void CircularSaw::OnStart() {
    // Kept as the base of the pulse, so that a strike during a pulse does not build on an enlarged
    // scale.
    _startScale = GetTransform().LocalScale().x;
}

void CircularSaw::OnUpdate() {
    const float dt = GetEngine().GetTime().DeltaTime();
    engine::Transform& transform = GetTransform();
    transform.SetLocalRotation(transform.LocalRotation() *
                               engine::Transform::Euler(glm::vec3(0.0f, rotationSpeed * dt, 0.0f)));
    _attackTimer += dt;
    // A saw never set up (factors 0) has no fire rate and never strikes.
    if (FireRate() <= 0.0f) return;
    if (_attackTimer > AttackDelay()) {
        // Time past the delay is discarded, so a long frame gives one strike, not several.
        _attackTimer = 0.0f;
        Strike();
    }
}

void CircularSaw::Strike() {
    GetEngine().Physics().OverlapSphere(GetTransform().Position(), collideRange, _found, enemyLayer);
    for (engine::Collider* collider : _found)
        if (Enemy* enemy = collider->Object().GetComponent<Enemy>()) enemy->TakeDamage(Damage());
    // With no projectiles the strike still deals damage, but without pulse or muzzle effect.
    if (projectileCount > 0) {
        UiAnimationUtils::PopupAnimation(GetTransform(), _startScale, PULSE_FACTOR, PULSE_SECONDS);
        LaunchProjectile(GetTransform());
    }
}

void CircularSaw::OnTriggerEnter(engine::Collider& other) {
    if (!other.Object().CompareTag(Enemy::ENEMY_TAG)) return;
    if (Enemy* enemy = other.Object().GetComponent<Enemy>()) enemy->TakeDamage(Damage());
}

void CircularSaw::LaunchProjectile(engine::Transform&) {
    if (muzzleEffect && !SaveLoadSystem::CurrentSettings().reducedEffects) {
        // Switched off first so that an effect still active from the last strike starts again.
        muzzleEffect->SetActive(false);
        muzzleEffect->SetActive(true);
    }
    if (!projectilePrefab) return;
    engine::Scene& scene = GetEngine().GetScene();
    const glm::vec3 origin = GetTransform().Position();
    const glm::vec3 back(0.0f, 0.0f, -1.0f);
    for (int i = 0; i < projectileCount; ++i) {
        Projectile& projectile = scene.Instantiate(projectilePrefab, origin);
        projectile.Launch(nullptr, back, Damage(), ricochetCount, penetrationCount);
    }
}

} // namespace game
