#pragma once
// The weapon on a wagon. Twice a second it picks the nearest enemy within its range; while it
// has a target it turns its head towards it at a limited speed (about the vertical axis only)
// and fires volleys at its fire rate; without one it sweeps its head gently from side to side.
//
// Shots come from an accumulator that gathers frame time × fire rate while there is a target
// and fires when it reaches 1: at most one shot per frame, and the remainder is kept between
// targets. A Dual turret fires its two muzzles in turn, primary first.
#include "engine/render/Animator.h"
#include "game/weapons/WeaponAI.h"
#include "game/weapons/WeaponType.h"

#include <glm/gtc/quaternion.hpp>
#include <vector>

namespace engine {
class Collider;
}

namespace game {

class TurretAI : public WeaponAI {
  public:
    using TurretType = game::TurretType;
    static constexpr float IDLE_BLEND_SPEED = 1.0f; // growth of the idle blend per second
    static constexpr float SEARCH_INTERVAL = 0.5f;  // seconds of game time between target searches
    static constexpr const char* INSTALL_TRIGGER = "Install";
    static constexpr const char* FIRE_TRIGGER = "Fire";
    static constexpr const char* IDLE_TRIGGER = "Idle";

    // Components
    engine::Transform* turretHead = nullptr; // the part that turns to aim
    engine::Animator* animator = nullptr;    // may be absent
    float lookSpeed = 100.0f;                // degrees per second while aiming
    // Muzzle settings
    engine::Transform* primaryMuzzle = nullptr;
    engine::Transform* secondaryMuzzle = nullptr; // Dual only
    // Idle behaviour
    float idleRotationAngle = 10.0f; // degrees either side of the rest pose
    float idleRotationSpeed = 1.0f;  // radians of the sweep's sine per second
    // Turret type
    TurretType turretType = TurretType::Single;

    float ShootAccumulator() const { return _shootAccumulator; }

    void OnEnable() override;
    void OnStart() override;
    void OnUpdate() override;

  private:
    engine::Routine SearchRoutine();
    void AcquireTarget();
    void Aim(float dt);
    void IdleSweep(float dt);
    void Fire();

    float _shootAccumulator = 0.0f;
    bool _shootLeft = true;
    glm::quat _initialHeadLocalRotation{1.0f, 0.0f, 0.0f, 0.0f};
    float _idleBlend = 0.0f;
    std::vector<engine::Collider*> _found; // the search's scratch list
};

} // namespace game
