#pragma once
// The walk of a limbed enemy model: while the animator's "Running" is set and the enemy moves,
// legs swing against each other and the arms, held out in front, sway a little; during the
// "Attack" clip both arms rise and slam down, level with the target halfway through the clip.
// It also keeps the model's feet on the floor while the enemy's root follows its target's
// height. Limbs are turned only while the enemy may show on screen (the angles go on either
// way), so a crowd out of sight costs no limb poses.
#include "engine/core/Component.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace engine {
class Animator;
class Transform;
} // namespace engine

namespace game {

class EnemyWalkCycle : public engine::Component {
  public:
    static constexpr float ARM_SWAY = 0.3f; // arm swing as a share of the leg swing

    // Designer values, set by the enemy model. Limbs turn about their own x axis at the joint.
    engine::Animator* animator = nullptr;
    engine::Transform* model = nullptr; // the visible body under the enemy's root; feet at its origin
    engine::Transform* leftLeg = nullptr;
    engine::Transform* rightLeg = nullptr;
    engine::Transform* leftArm = nullptr;
    engine::Transform* rightArm = nullptr;
    float swingDegrees = 30.0f; // either way
    float cyclesPerSecond = 1.5f;
    float lungeDegrees = 45.0f;
    float floorHeight = 0.0f; // world y the feet stay on

    /// Degrees the legs are turned now (left leg; the right one is the opposite).
    float LegAngle() const { return _legAngle; }
    /// Degrees the arms are turned now (positive is down).
    float ArmAngle() const { return _armAngle; }

    void OnStart() override;
    void OnUpdate() override;

  private:
    static void Turn(engine::Transform* limb, glm::quat pose);

    /// The animator's "Running" (false while it was never set).
    bool Running();

    const bool* _running = nullptr; // the animator's entry once it exists: no lookup by name each frame
    const engine::Animator* _runningOf = nullptr; // the animator _running belongs to
    const engine::Transform* _placedModel = nullptr; // the model whose height was last placed
    float _placedY = 0.0f;                           // that height, model units
    glm::vec3 _lastPosition{0.0f};
    float _phase = 0.0f; // radians into the walk cycle
    float _legAngle = 0.0f;
    float _armAngle = 0.0f;
};

/// std::fmod(phase, turn) for a turn > 0, the very same number, without the division loop
/// for a phase that is less than two turns (as a cycle's is after one frame's step).
float WrapPhase(float phase, float turn);

} // namespace game
