#pragma once
// A saw on a wagon. It spins, hurts every enemy that walks into it, and at its fire rate
// strikes all enemies within a small radius at once; a saw that fires projectiles also
// pulses and throws them straight backwards.
#include "engine/physics/LayerMask.h"
#include "game/weapons/WeaponAI.h"

#include <vector>

namespace engine {
class Collider;
}

namespace game {

class CircularSaw : public WeaponAI {
  public:
    static constexpr float PULSE_FACTOR = 1.25f;
    static constexpr float PULSE_SECONDS = 0.15f;

    float collideRange = 1.0f; // radius of the periodic strike
    engine::LayerMask enemyLayer;
    float rotationSpeed = 360.0f; // degrees per second about its own up axis

    float AttackDelay() const { return 1.0f / FireRate(); }

    /// Throws projectileCount projectiles from the saw towards world −Z; firePoint is unused.
    void LaunchProjectile(engine::Transform& firePoint) override;

    void OnStart() override;
    void OnUpdate() override;
    void OnTriggerEnter(engine::Collider& other) override;

  private:
    void Strike();

    float _attackTimer = 0.0f;
    float _startScale = 1.0f;
    std::vector<engine::Collider*> _found;
};

} // namespace game
