/*
 * Drives one enemy: it chases a target, attacks within `attackRadius` and takes damage until it
 * dies. Each frame OnUpdate either tries an attack or moves, while a coroutine re-checks the
 * target at intervals and looks for a new one through a physics query. An attack only sets an
 * animator trigger; the damage lands when the animation event calls CompleteAttack, and
 * `_canAttack` with its cooldown coroutine spaces the attacks. Lethal damage runs the base
 * handling first, then Die with its effects, experience and the removal of the object.
 */
#include "game/enemies/Enemy.h"

#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Animator.h"
#include "engine/render/MeshRenderer.h"
#include "engine/text/NumberFormat.h"
#include "game/audio/SoundManager.h"
#include "game/core/SaveLoadSystem.h"
#include "game/enemies/FlashHitEffect.h"
#include "game/hud/FloatingMessageManager.h"
#include "game/hud/UiAnimationUtils.h"
#include "game/progression/LevelExpManager.h"
#include "game/terrain/Block.h"

#include <glm/geometric.hpp>
#include <limits>

namespace game {

namespace {
// Guards the divisions by a length in Move and DamageBlockAhead, which would otherwise produce NaN
// for a zero offset.
constexpr float MIN_DIRECTION = 1e-5f; // shorter offsets have no direction
const glm::vec3 UP(0.0f, 1.0f, 0.0f);
const glm::vec3 FORWARD(0.0f, 0.0f, 1.0f);
const glm::vec4 MESSAGE_COLOR(1.0f);
} // namespace

// Hands out the shared material itself while the renderer has no own one, so a change made through
// the result reaches whatever else uses that material.
engine::Material& Enemy::ModelMaterial(engine::MeshRenderer& renderer) {
    if (renderer.SharedMaterial() && !renderer.HasOwnMaterial()) return *renderer.SharedMaterial();
    return renderer.GetMaterial();
}

void Enemy::OnCreate() {
    _animator = GetComponent<engine::Animator>();
    if (_animator) {
        _animator->SetEventHandler(COMPLETE_ATTACK, [this] { CompleteAttack(); });
        _animator->SetEventHandler(DAMAGE_BLOCK_AHEAD, [this] { DamageBlockAhead(); });
    }
    Init();
}

void Enemy::OnStart() {
    // Must be read before the fade-in starts to change the scale; the hit popup later uses it as
    // its base. Only x is kept, which stands for all three axes.
    _startScale = GetTransform().LocalScale().x;
    UiAnimationUtils::FadeInScaleAnimation(GetTransform(), FADE_IN_DURATION, -1.0f);
    StartRoutine(TargetDetectionLoop());
    StartCooldown();
}

void Enemy::OnDestroy() {
    // Runs after a death as well as on a scene change, and lets listeners such as the spawner drop
    // their pointer.
    onDestroyed.Invoke(*this);
}

void Enemy::SetTarget(DamageableObject* newTarget) {
    _target = newTarget;
    SetRunning();
}

void Enemy::SetRunning() {
    // `_running` is null until the first call and then points at the animator's own bool, so Move
    // can call this each frame without a lookup by name.
    if (!_animator || (_running && *_running)) return;
    _animator->SetBool(RUNNING, true);
    // The animator keeps its bools in a map whose entries never move or go.
    if (!_running) _running = &_animator->Bools().find(RUNNING)->second;
}

void Enemy::SetTexture(const std::string& texture) {
    if (meshRenderer) ModelMaterial(*meshRenderer).SetMainTexture(texture);
}

void Enemy::SetStatFactors(float statsFactor) {
    // Multiplies in place, so calls add up: a factor of 2 given twice makes 4. Init comes after
    // the scaling so that it works with the new values.
    damage *= statsFactor;
    startHp *= statsFactor;
    Init();
}

void Enemy::OnUpdate() {
    DamageableObject* target = _target.Get();
    const glm::vec3 position = GetTransform().Position();
    glm::vec3 targetPosition(0.0f);
    if (target) {
        targetPosition = target->GetTransform().Position();
        // In range the enemy stands still, also while the cooldown runs, because the return skips
        // Move. A dead target is not attacked but still walked towards until the detection loop
        // drops it.
        if (!target->IsDead() && glm::distance(position, targetPosition) <= attackRadius) {
            PerformAttack();
            return;
        }
    }
    Move(target, position, targetPosition);
}

void Enemy::Move(const DamageableObject* target, glm::vec3 from, glm::vec3 targetPosition) {
    engine::Transform& transform = GetTransform();
    // Without a target the enemy runs on along +Z, the side on which the spawner's player lies.
    glm::vec3 direction = FORWARD;
    if (target) {
        const glm::vec3 offset = targetPosition - from;
        const float distance = glm::length(offset);
        // Practically on top of the target there is no direction; the zero vector keeps both place
        // and rotation.
        direction = distance <= MIN_DIRECTION ? glm::vec3(0.0f) : offset / distance;
    }
    const glm::vec3 position = from + direction * speed * GetEngine().GetTime().DeltaTime();
    if (direction == glm::vec3(0.0f)) {
        transform.SetPosition(position);
        return;
    }
    // Skips computing the rotation while the direction is unchanged. The second test notices when
    // something else has turned the enemy since.
    if (direction == _lookDirection && transform.Rotation() == _look) {
        transform.SetPosition(position);
    } else {
        transform.SetPositionAndRotation(position, engine::Transform::LookRotation(direction, UP));
        _lookDirection = direction;
        // Read back from the transform, so the equality test above compares with exactly what the
        // transform reports.
        _look = transform.Rotation();
    }
    SetRunning();
}

void Enemy::PerformAttack() {
    if (!_canAttack) return;
    if (_animator) _animator->SetTrigger(ATTACK);
    _canAttack = false;
    StartCooldown();
}

engine::Routine Enemy::TargetDetectionLoop() {
    while (true) {
        DamageableObject* target = _target.Get();
        // Measured against `attackRadius`, not `detectionRadius`: a target still being chased is
        // given up at each pass and the nearest one in detection range taken instead. If the
        // search finds none, the enemy runs straight ahead.
        if (target && (target->IsDead() || glm::distance(GetTransform().Position(),
                                                         target->GetTransform().Position()) > attackRadius)) {
            _target = {};
            target = nullptr;
        }
        if (!target) AcquireTarget();
        co_await engine::WaitSeconds(DETECTION_INTERVAL);
    }
}

void Enemy::StartCooldown() {
    // A rate of 0 never allows an attack.
    if (attackRate > 0.0f) StartRoutine(AttackCooldown());
}

engine::Routine Enemy::AttackCooldown() {
    // Started with the enemy and in the frame of each attack: the next attack is allowed at the
    // first routine pass that is 1 / attackRate seconds of game time after that frame.
    co_await engine::WaitSeconds(1.0f / attackRate);
    _canAttack = true;
}

void Enemy::AcquireTarget() {
    const glm::vec3 position = GetTransform().Position();
    GetEngine().Physics().OverlapSphere(position, detectionRadius, _found, targetLayer);
    DamageableObject* nearest = nullptr;
    float nearestDistance = std::numeric_limits<float>::infinity();
    for (engine::Collider* collider : _found) {
        // Colliders without a DamageableObject and the enemy itself are skipped. The distance goes
        // to the object's position, not to the surface of its collider.
        auto* candidate = collider->GetComponent<DamageableObject>();
        if (!candidate || candidate == this) continue;
        // Strictly nearer only: among equal distances the first the query reports wins.
        const float distance = glm::distance(position, candidate->GetTransform().Position());
        if (distance < nearestDistance) {
            nearest = candidate;
            nearestDistance = distance;
        }
    }
    // With no candidate the target is left as it was.
    if (nearest) SetTarget(nearest);
}

void Enemy::CompleteAttack() {
    SoundManager::PlaySound(SoundType::Hit, nullptr, false);
    // Asked for again when the blow lands, since the target may have changed or gone after the
    // trigger was set; then the sound plays without damage.
    if (DamageableObject* target = _target.Get()) target->TakeDamage(damage);
}

void Enemy::TakeDamage(float amount) {
    DamageableObject::TakeDamage(amount);
    if (flashHitEffect) flashHitEffect->Enable();
    // The number is rounded to a whole one with halves away from zero, so 2.5 shows as 3. The
    // player's setting hides only the message, not the flash.
    if (FloatingMessageManager::Instance && SaveLoadSystem::CurrentSettings().damageNumbers)
        FloatingMessageManager::Instance->ShowMessage(
            engine::FormatFixed(amount, 0, GetEngine().GetCulture(), engine::Midpoint::AwayFromZero),
            GetTransform().Position() + UP * MESSAGE_HEIGHT, MESSAGE_COLOR, MessageIconType::None,
            MESSAGE_LIFE_TIME, true);
}

void Enemy::ApplyNonLethalDamage() {
    // Starts from the stored scale rather than the current one, so hits in quick succession do not
    // enlarge an already enlarged enemy.
    UiAnimationUtils::PopupAnimation(GetTransform(), _startScale, POPUP_FACTOR, POPUP_DURATION);
}

void Enemy::ApplyLethalDamage() {
    // The base call goes first, so the enemy has left the spawner's list before its effects run.
    DamageableObject::ApplyLethalDamage();
    Die();
}

void Enemy::Die() {
    engine::Engine& engine = GetEngine();
    if (engine.GetRandom().Range(0, 3) == 0) SoundManager::PlaySound(SoundType::HitFlesh, nullptr, false);
    const glm::vec3 position = GetTransform().Position();
    if (deathEffect) engine.GetScene().Instantiate(deathEffect, position);
    if (destroyParticles) engine.GetScene().Instantiate(destroyParticles, position + UP);
    if (LevelExpManager* experience = LevelExpManager::Instance)
        experience->SpawnExp(expReward, position + 2.0f * UP);
    // Comes last, as the lines above still read this enemy's fields and position.
    engine.Destroy(Object());
}

void Enemy::OnContactStay(engine::Collider& other) {
    if (!other.Object().CompareTag("Block")) return;
    auto* block = other.GetComponent<Block>();
    if (!block) return;
    // Set before the damage, because this very hit may be the one that breaks the block.
    block->enemyDestroy = true; // a block an enemy ground at pays the player nothing
    // The rate is per second, so it is scaled by the physics step: 50 steps of 0.02 seconds add up
    // to one second's damage.
    block->TakeDamage(CONTACT_DAMAGE_PER_SECOND * GetEngine().GetTime().FixedDeltaTime());
}

void Enemy::DamageBlockAhead() {
    const glm::vec3 facing = GetTransform().Forward();
    // Dividing by this length gives the ray a unit direction, whatever length Forward returns.
    const float length = glm::length(facing);
    if (length <= MIN_DIRECTION) return; // no direction: the ray meets nothing
    // Solids only: a checkpoint's or chest's trigger in front must not hide the block behind it.
    const auto hit = GetEngine().Physics().Raycast(GetTransform().Position(), facing / length,
                                                   blockDetectionDistance, blockLayer, false);
    if (!hit) return;
    if (auto* block = hit->collider->GetComponent<Block>())
        block->TakeDamage(BLOCK_AHEAD_DAMAGE_PER_SECOND * GetEngine().GetTime().DeltaTime());
}

} // namespace game
