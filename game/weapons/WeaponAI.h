#pragma once
// Base of every weapon on the train. It holds the weapon's base damage, range and fire rate,
// each multiplied by a run factor that the run's upgrade cards raise, and fires volleys of
// projectiles at its current target.
//
// The three factors start at 0, not 1: a weapon whose factors were never set deals no
// damage, reaches nothing and never fires. Whoever puts a weapon on the train sets them in
// the same call that creates it.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace engine {
class GameObject;
}

namespace game {

class Enemy;
class Projectile;

class WeaponAI : public engine::Component {
  public:
    // Attack
    float attackDamage = 10.0f; // replaced by the level damage when mounted on the train
    float attackRange = 15.0f;  // world units
    float fireRate = 1.0f;      // shots per second
    // Projectiles
    engine::Prefab<Projectile> projectilePrefab;
    int projectileCount = 1;  // per volley, 0..4
    float spacing = 0.5f;     // sideways distance between neighbouring start points
    float spreadAngle = 3.0f; // degrees of yaw between neighbouring projectiles
    int ricochetCount = 0;
    int penetrationCount = 0;
    // Effects
    engine::GameObject* muzzleEffect = nullptr; // activated at every volley; hides itself when done

    float Damage() const { return attackDamage * _damageFactor; }
    float AttackRange() const { return attackRange * _attackDistanceFactor; }
    float FireRate() const { return fireRate * _fireRateFactor; }
    /// None once the target is destroyed.
    Enemy* CurrentTarget() const { return _currentTarget.Get(); }

    void SetInitialDamage(float levelDamage) { attackDamage = levelDamage; }
    void SetFactors(float damageFactor, float fireRateFactor, float attackDistanceFactor);

    /// Fires one volley at the current target from firePoint: projectileCount projectiles
    /// side by side across the fire point, fanned out by spreadAngle about the aim line.
    /// Subclasses call it only while they have a target.
    virtual void LaunchProjectile(engine::Transform& firePoint);

  protected:
    engine::WeakRef<Enemy> _currentTarget; // an enemy dies and is destroyed between two searches
    float _damageFactor = 0.0f;
    float _fireRateFactor = 0.0f;
    float _attackDistanceFactor = 0.0f;
};

} // namespace game
