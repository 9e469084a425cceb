#pragma once
// A small enemy model for tests: a cube body with the parts an enemy needs (solid collider on a
// kinematic body, an animator with an "Attack" clip whose event lands the blow, a flash) and
// the wagon-like targets it looks for.
#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Animator.h"
#include "engine/render/MeshRenderer.h"
#include "game/battle/DamageableObject.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/FlashHitEffect.h"

#include <memory>
#include <string>

namespace enemytest {

constexpr int TARGET_LAYER = 8;
constexpr int ENEMY_LAYER = 9;
constexpr float HIT_TIME = 0.2f; // seconds into the attack clip at which the blow lands

/// Stands for a wagon: a trigger on the target layer with hit points.
class Target : public game::DamageableObject {
  public:
    using DamageableObject::Init;
    void OnCreate() override { Init(); }
    void Die() override {}
};

inline Target& PlaceTarget(engine::Engine& engine, glm::vec3 position, float hp = 1000.0f) {
    engine::GameObject& object = engine.GetScene().CreateObject("Target");
    object.SetLayer(TARGET_LAYER);
    object.GetTransform().SetPosition(position);
    object.AddComponent<engine::BoxCollider>(glm::vec3(0.5f), glm::vec3(0.0f), true);
    auto& target = object.AddComponent<Target>();
    target.startHp = hp;
    target.Init();
    return target;
}

struct ModelValues {
    float speed = 3.0f;
    float damage = 10.0f;
    float attackRate = 1.0f;
    float hp = 20.0f;
    float attackRadius = 1.5f;
};

inline engine::Prefab<game::Enemy> EnemyModel(const std::string& name, ModelValues values = {}) {
    return {name, [values](engine::GameObject& root) -> game::Enemy& {
                root.SetTag(game::Enemy::ENEMY_TAG);
                root.SetLayer(ENEMY_LAYER);
                root.AddComponent<engine::BoxCollider>(glm::vec3(1.0f));
                auto& body = root.AddComponent<engine::RigidBody>();
                body.SetKinematic(true);
                body.SetUseGravity(false);
                auto& renderer = root.AddComponent<engine::MeshRenderer>(
                    engine::PrimitiveShape::Cube, std::make_shared<engine::Material>("enemy"));
                auto& animator = root.AddComponent<engine::Animator>();
                animator.AddClip(game::Enemy::ATTACK, 0.4f, {{HIT_TIME, game::Enemy::COMPLETE_ATTACK}});
                auto& flash = root.AddComponent<game::FlashHitEffect>();
                flash.renderer = &renderer;
                auto& enemy = root.AddComponent<game::Enemy>();
                enemy.speed = values.speed;
                enemy.damage = values.damage;
                enemy.attackRate = values.attackRate;
                enemy.startHp = values.hp;
                enemy.attackRadius = values.attackRadius;
                enemy.targetLayer = engine::LayerMask::Of(TARGET_LAYER);
                enemy.blockLayer = engine::LayerMask::Of(0);
                enemy.meshRenderer = &renderer;
                enemy.flashHitEffect = &flash;
                return enemy;
            }};
}

} // namespace enemytest
