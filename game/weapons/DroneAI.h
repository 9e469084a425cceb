#pragma once
// A drone beside the train, at a fixed height. Without a target it cruises to a home point
// behind the train, turning as it flies, and idles there with small sideways wanders; with
// an enemy in range it keeps following its home point, sliding without turning, turns its
// nose towards the enemy about the vertical axis only and fires volleys at it.
#include "game/weapons/WeaponAI.h"

#include <glm/vec3.hpp>

namespace game {

class DroneAI : public WeaponAI {
  public:
    static constexpr float GROW_SECONDS = 0.5f;

    // Movement Settings
    float followDistance = 5.0f; // home point behind the train object
    float wanderRadius = 3.0f;   // wander area around home; also the largest sideways offset
    float wanderTimer = 4.0f;    // seconds between two wander offsets
    float moveSpeed = 3.0f;      // world units per second
    float turnSpeed = 5.0f;      // fraction of the remaining turn covered per second
    float yPosition = 1.0f;      // flight height taken when it becomes active
    // Combat Settings
    engine::Transform* firePoint = nullptr;

    glm::vec3 WanderTarget() const { return _wanderTarget; }
    float FireCooldown() const { return _fireCooldown; }

    void OnEnable() override;
    void OnStart() override;
    void OnUpdate() override;

  private:
    glm::vec3 FollowDirection(float dt);
    void MoveWithTurning(float dt);
    void MoveWithoutTurning(float dt);
    void TurnTowardsTarget(float dt);
    float RandomWander();

    float _wanderCounter = 0.0f;
    glm::vec3 _wanderTarget{0.0f};
    float _fireCooldown = 0.0f;
    float _fixedY = 0.0f;
    engine::Transform* _player = nullptr;
};

} // namespace game
