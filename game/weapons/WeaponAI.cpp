/*
 * Holds what the weapons share: storing the run factors and firing a volley. A volley restarts the
 * muzzle effect, then creates each projectile and launches it at once with the current damage and
 * counts. The effect plays even if there is no target or prefab to shoot with.
 */
#include "game/weapons/WeaponAI.h"

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "game/core/SaveLoadSystem.h"
#include "game/enemies/Enemy.h"
#include "game/weapons/Projectile.h"

#include <glm/geometric.hpp>

namespace game {

void WeaponAI::SetFactors(float damageFactor, float fireRateFactor, float attackDistanceFactor) {
    _damageFactor = damageFactor;
    _fireRateFactor = fireRateFactor;
    _attackDistanceFactor = attackDistanceFactor;
}

void WeaponAI::LaunchProjectile(engine::Transform& firePoint) {
    if (muzzleEffect && !SaveLoadSystem::CurrentSettings().reducedEffects) {
        // Re-activating restarts an effect that is still showing.
        muzzleEffect->SetActive(false);
        muzzleEffect->SetActive(true);
    }
    Enemy* target = _currentTarget.Get();
    if (!target || !projectilePrefab) return;
    engine::Scene& scene = GetEngine().GetScene();
    const glm::vec3 origin = firePoint.Position();
    const glm::vec3 right = firePoint.Right();
    const glm::vec3 aimPoint = target->OriginPoint();
    const glm::quat fireRotation = firePoint.Rotation();
    for (int i = 0; i < projectileCount; ++i) {
        // Centres the volley on the fire point. Three projectiles get −1, 0 and 1, two get −0.5
        // and 0.5; with a spacing of 0.5 and a spread of 3, three start 0.5 apart and are yawed by
        // −3, 0 and 3 degrees.
        const float offset = static_cast<float>(i) - static_cast<float>(projectileCount - 1) * 0.5f;
        const glm::quat yaw = engine::Transform::Euler(glm::vec3(0.0f, offset * spreadAngle, 0.0f));
        const glm::vec3 start = origin + right * (spacing * offset);
        const glm::vec3 toTarget = aimPoint - start;
        const float distance = glm::length(toTarget);
        const glm::vec3 direction = distance > 1e-5f ? yaw * (toTarget / distance) : glm::vec3(0.0f);
        Projectile& projectile = scene.Instantiate(projectilePrefab, start, fireRotation * yaw);
        projectile.Launch(target, direction, Damage(), ricochetCount, penetrationCount);
    }
}

} // namespace game
