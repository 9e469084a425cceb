#include "game/enemies/EnemyWalkCycle.h"

#include "engine/core/Engine.h"
#include "engine/render/Animator.h"
#include "game/enemies/EnemiesSpawner.h"
#include "game/enemies/Enemy.h"

#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <numbers>

namespace game {

namespace {
constexpr float MOVED = 1e-5f;     // world units per frame below which it stands
constexpr float MIN_SCALE = 1e-4f; // a model still growing in from nothing is not placed
constexpr float BODY_RADIUS = 2.0f; // model units around the root that hold every limb
} // namespace

void EnemyWalkCycle::OnStart() {
    _lastPosition = GetTransform().Position();
}

bool EnemyWalkCycle::Running() {
    if (_runningOf != animator) {
        _running = nullptr;
        _runningOf = animator;
    }
    if (!_running && animator) {
        // Entries of the animator's bools never move or go once made.
        const auto& bools = animator->Bools();
        if (const auto it = bools.find(Enemy::RUNNING); it != bools.end()) _running = &it->second;
    }
    return _running && *_running;
}

void EnemyWalkCycle::Turn(engine::Transform* limb, glm::quat pose) {
    if (!limb) return;
    // A pose that stays is left unmarked.
    if (limb->LocalRotation() != pose) limb->SetNormalizedLocalRotation(pose);
}

namespace {
// The turn about x by the angle whose half has this sine and cosine, as angleAxis gives it,
// normalised as a transform keeps it.
glm::quat AboutX(float sine, float cosine) {
    return glm::normalize(glm::quat(cosine, glm::vec3(1.0f, 0.0f, 0.0f) * sine));
}
// The turn by the opposite angle is the conjugate: normalising scales both alike, so it is
// exactly (signs of zero included) what normalising the opposite turn gives.
glm::quat Opposite(glm::quat aboutX) {
    return glm::conjugate(aboutX);
}

} // namespace

// A phase at most one turn past the end comes back by one subtraction, exact there (the
// difference of two numbers within a factor of two of each other).
float WrapPhase(float phase, float turn) {
    if (phase >= 0.0f && phase < turn) return phase;
    if (phase >= turn && phase < 2.0f * turn) return phase - turn;
    return std::fmod(phase, turn);
}

void EnemyWalkCycle::OnUpdate() {
    // The limbs lie elsewhere on the heap, and a crowd in view turns all of them every frame:
    // ask for them now, so that they arrive while the angles below are worked out.
    // (A prefetch never faults, of a missing limb's null neither: four plain hints, no loop.)
    __builtin_prefetch(leftLeg);
    __builtin_prefetch(rightLeg);
    __builtin_prefetch(leftArm);
    __builtin_prefetch(rightArm);
    const float dt = GetEngine().GetTime().DeltaTime();
    const glm::vec3 position = GetTransform().Position();
    const bool moved = glm::distance(position, _lastPosition) > MOVED;
    _lastPosition = position;
    const bool walking = moved && Running();
    if (walking)
        _phase = WrapPhase(_phase + dt * cyclesPerSecond * 2.0f * std::numbers::pi_v<float>,
                           2.0f * std::numbers::pi_v<float>);
    else
        _phase = 0.0f;

    _legAngle = std::sin(_phase) * swingDegrees;
    _armAngle = -_legAngle * ARM_SWAY;
    const bool attacking = animator && animator->IsInState(Enemy::ATTACK);
    if (attacking)
        _armAngle = -std::cos(animator->NormalizedTime() * std::numbers::pi_v<float>) * lungeDegrees;
    // A limb swings about its own x only; each angle's turn serves both its sides (the turn by
    // minus the angle has the opposite sine and the same cosine).
    const float legHalf = glm::radians(_legAngle) * 0.5f, armHalf = glm::radians(_armAngle) * 0.5f;
    const float scale = GetTransform().LossyScale().y;
    // Limbs nobody can see are left as they are; the pose of the moment is put on them as soon
    // as the enemy may show again, before the camera draws it.
    EnemiesSpawner* spawner = EnemiesSpawner::Instance;
    if (!spawner || spawner->MayBeSeen(position, BODY_RADIUS * std::abs(scale))) {
        const float legSine = std::sin(legHalf), legCosine = std::cos(legHalf);
        const float armSine = std::sin(armHalf), armCosine = std::cos(armHalf);
        const glm::quat leg = AboutX(legSine, legCosine), arm = AboutX(armSine, armCosine);
        Turn(leftLeg, leg);
        Turn(rightLeg, Opposite(leg));
        Turn(leftArm, arm);
        Turn(rightArm, attacking ? arm : Opposite(arm));
    }

    if (model && scale > MIN_SCALE) {
        const float y = (floorHeight - position.y) / scale;
        // Only this cycle places the model: a height it placed (or found) already is not read
        // again from the model's transform.
        if (model != _placedModel || y != _placedY) {
            glm::vec3 local = model->LocalPosition();
            if (local.y != y) { // an unchanged pose stays unmarked for the caches that watch transforms
                local.y = y;
                model->SetLocalPosition(local);
            }
            _placedModel = model;
            _placedY = y;
        }
    }
}

} // namespace game
