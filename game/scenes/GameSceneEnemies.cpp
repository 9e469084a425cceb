// The enemies part of "GameScene": the spawner, anchored on the train, and one enemy model
// template per model of content: a limbed zombie body (torso, head, two arms reaching
// forward, two legs) whose parts share one material per enemy, so that its texture and its
// hit flash reach the whole body, with its walk, its attack clip, its death bursts and, for
// the big kinds, a health bar.
#include "content/GameContent.h"
#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Animator.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleEmitter.h"
#include "game/core/G.h"
#include "game/enemies/EnemiesSpawner.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/EnemyWalkCycle.h"
#include "game/enemies/FlashHitEffect.h"
#include "game/scenes/GameScene.h"
#include "game/scenes/GameSceneContext.h"
#include "game/scenes/SceneLayers.h"
#include "game/scenes/GameServices.h"
#include "game/scenes/ParticleBurstTemplate.h"
#include "game/scenes/HealthBarTemplate.h"
#include "game/train/PlayerMovement.h"
#include "game/train/PlayerWagons.h"

#include <memory>

namespace game {

namespace {

constexpr float HEALTH_BAR_GAP = 0.3f; // above the head, model units

/// One primitive part in its colour, offset from its object's origin (the joint).
std::shared_ptr<const engine::Mesh> PartMesh(const std::string& name, engine::PrimitiveShape shape,
                                             glm::vec3 offset, glm::vec3 size, glm::vec4 color) {
    // The offset is stored in the mesh part and not in the object's transform, so turning the
    // object swings the part around the joint instead of around its own middle.
    auto mesh = std::make_shared<engine::Mesh>();
    mesh->name = name;
    engine::MeshPart part;
    part.name = name;
    part.shape = shape;
    part.position = offset;
    part.scale = size;
    part.color = color;
    mesh->parts.push_back(part);
    return mesh;
}

/// The parts' meshes of one model, shared by all its copies.
struct BodyMeshes {
    // One arm and one leg serve both sides, because their offsets have no x; left and right differ
    // only in where the joint is placed.
    std::shared_ptr<const engine::Mesh> torso, head, arm, leg;
};

BodyMeshes MakeBodyMeshes(const content::EnemyBodyConfig& body) {
    BodyMeshes meshes;
    meshes.torso =
        PartMesh("Torso", engine::PrimitiveShape::Cube, glm::vec3(0.0f), body.torso, body.clothColor);
    meshes.head = PartMesh("Head", engine::PrimitiveShape::Cube, glm::vec3(0.0f), body.head, body.skinColor);
    // Arms hang forward from the shoulder, legs down from the hip.
    meshes.arm = PartMesh("Arm", engine::PrimitiveShape::Cube, glm::vec3(0.0f, 0.0f, 0.5f * body.arm.z),
                          body.arm, body.skinColor);
    // Half the length down puts the top of the leg at the joint: a leg 0.8 long is centred at -0.4
    // and reaches from -0.8 to 0.
    meshes.leg = PartMesh("Leg", engine::PrimitiveShape::Cube, glm::vec3(0.0f, -0.5f * body.leg.y, 0.0f),
                          body.leg, body.legColor);
    return meshes;
}

engine::Prefab<Enemy> EnemyTemplate(const content::EnemyModelConfig& config) {
    // The meshes and both particle templates are made once per model, here, and the function below
    // keeps them for every copy it builds.
    const BodyMeshes meshes = MakeBodyMeshes(config.body);
    const engine::Prefab<engine::Transform> deathEffect =
        ParticleBurstTemplate(config.name + "Death", config.deathEffect);
    const engine::Prefab<engine::Transform> destroyParticles =
        ParticleBurstTemplate(config.name + "Dust", config.destroyParticles);
    // Everything is captured by value, the config included, so copies can be made during the run
    // without relying on the reference passed in.
    return {config.name, [config, meshes, deathEffect, destroyParticles](engine::GameObject& root) -> Enemy& {
                engine::Scene& scene = root.GetEngine().GetScene();
                const content::EnemyBodyConfig& body = config.body;
                root.SetTag(Enemy::ENEMY_TAG);
                root.SetLayer(ENEMY_LAYER);
                // All sizes below are in model units; the scale on the root enlarges the whole
                // body, so a leg of 0.8 at scale 1.5 stands 1.2 tall.
                root.GetTransform().SetLocalScale(glm::vec3(config.scale));

                // Solid and carried by a kinematic body: it touches blocks (and grinds them) and
                // the projectiles' triggers meet it; nothing pushes it.
                const float hip = body.leg.y;
                // The hip is one leg's length above the ground, so the feet are at y = 0. With
                // legs of 0.8, a torso of 0.7 and a head of 0.3 the body is 1.8 tall.
                const float height = hip + body.torso.y + body.head.y;
                const float back = 0.5f * body.torso.z;
                // The box reaches from the back of the torso to the tips of the arms, so its
                // centre lies ahead of the root. With a torso 0.3 deep and arms 0.7 long, back is
                // 0.15, the depth 0.85 and the centre 0.275, which spans -0.15 to 0.7.
                root.AddComponent<engine::BoxCollider>(
                    glm::vec3(body.torso.x + 2.0f * body.arm.x, height, back + body.arm.z),
                    glm::vec3(0.0f, 0.5f * height, 0.5f * (body.arm.z - back)));
                auto& rigidBody = root.AddComponent<engine::RigidBody>();
                rigidBody.SetKinematic(true);
                rigidBody.SetUseGravity(false);

                // Each copy has its own material, which all its parts share.
                auto material = std::make_shared<engine::Material>(config.name);
                // An object between the root and the parts: a pose set on it moves the whole body,
                // while the root with its collider stays as it is.
                engine::GameObject& model = scene.CreateObject("Model", &root.GetTransform());
                const auto part = [&](const char* name, const std::shared_ptr<const engine::Mesh>& mesh,
                                      glm::vec3 joint) -> engine::MeshRenderer& {
                    engine::GameObject& object = scene.CreateObject(name, &model.GetTransform());
                    object.GetTransform().SetLocalPosition(joint);
                    auto& renderer =
                        object.AddComponent<engine::MeshRenderer>(engine::PrimitiveShape::Cube, material);
                    // Takes the place of the plain cube the renderer was created with, bringing
                    // the part's size, offset and colour.
                    renderer.SetMesh(mesh);
                    return renderer;
                };
                // The torso and head are centred on their own origins, so each is placed half its
                // height above what it stands on. With the sizes above, the torso is at 0.8 + 0.35
                // = 1.15 and the head at 1.5 + 0.15 = 1.65.
                auto& torso = part("Torso", meshes.torso, glm::vec3(0.0f, hip + 0.5f * body.torso.y, 0.0f));
                part("Head", meshes.head, glm::vec3(0.0f, hip + body.torso.y + 0.5f * body.head.y, 0.0f));
                // Sets each arm flush against the torso's side. A torso 0.5 wide and arms of 0.15
                // give 0.325, so an arm covers 0.25 to 0.4, and 0.4 is also half the width of the
                // box above.
                const float shoulderX = 0.5f * (body.torso.x + body.arm.x);
                // Lowered by half the arm's thickness, so that the top of the arm is level with
                // the top of the torso.
                const float shoulderY = hip + body.torso.y - 0.5f * body.arm.y;
                auto& leftArm = part("LeftArm", meshes.arm, glm::vec3(-shoulderX, shoulderY, 0.0f));
                auto& rightArm = part("RightArm", meshes.arm, glm::vec3(shoulderX, shoulderY, 0.0f));
                // legSpread is a share of half the torso's width: 0 puts both legs in the middle,
                // 1 puts their centres at the torso's sides.
                const float hipX = 0.5f * body.legSpread * body.torso.x;
                auto& leftLeg = part("LeftLeg", meshes.leg, glm::vec3(-hipX, hip, 0.0f));
                auto& rightLeg = part("RightLeg", meshes.leg, glm::vec3(hipX, hip, 0.0f));

                auto& animator = root.AddComponent<engine::Animator>();
                // The clip carries one event, at attackHitTime, so the blow can land partway
                // through the motion and not just when the clip ends.
                animator.AddClip(Enemy::ATTACK, config.attackLength,
                                 {{config.attackHitTime, Enemy::COMPLETE_ATTACK}});

                auto& flash = root.AddComponent<FlashHitEffect>();
                // The torso's renderer is enough, since its material is the one on the head, arms
                // and legs too. The same goes for the enemy's meshRenderer below.
                flash.renderer = &torso;
                flash.blinkIntensity = config.blinkIntensity;
                flash.blinkDuration = config.blinkDuration;

                auto& walk = root.AddComponent<EnemyWalkCycle>();
                walk.animator = &animator;
                walk.model = &model.GetTransform();
                walk.leftArm = &leftArm.GetTransform();
                walk.rightArm = &rightArm.GetTransform();
                walk.leftLeg = &leftLeg.GetTransform();
                walk.rightLeg = &rightLeg.GetTransform();
                walk.swingDegrees = body.walkSwingDegrees;
                walk.cyclesPerSecond = body.walkCyclesPerSecond;
                walk.lungeDegrees = body.lungeDegrees;

                // Added after the parts it is handed: the torso, the flash and, where there is
                // one, the health bar.
                auto& enemy = root.AddComponent<Enemy>();
                enemy.speed = config.speed;
                enemy.damage = config.damage;
                enemy.attackRate = config.attackRate;
                enemy.expReward = config.expReward;
                enemy.startHp = config.hp;
                enemy.blockLayer = engine::LayerMask::Of(BLOCK_LAYER);
                enemy.blockDetectionDistance = config.blockDetectionDistance;
                enemy.targetLayer = engine::LayerMask::Of(TRAIN_LAYER);
                enemy.detectionRadius = config.detectionRadius;
                enemy.attackRadius = config.attackRadius;
                enemy.meshRenderer = &torso;
                enemy.deathEffect = deathEffect;
                enemy.destroyParticles = destroyParticles;
                enemy.flashHitEffect = &flash;
                // For the other kinds healthBar keeps the value Enemy gives it, so code that uses
                // the bar has to allow for an enemy without one.
                if (config.healthBar)
                    enemy.healthBar =
                        &BuildHealthBar(root, glm::vec3(0.0f, height + config.healthBarGap, 0.0f));
                return enemy;
            }};
}

} // namespace

void BuildEnemies(GameSceneContext& ctx) {
    const content::GameContent* gameContent = ctx.services.content;
    // ctx.enemiesSpawner then stays null, and builders that run later have to check it.
    if (!gameContent) return; // a scene without designer data has no enemies
    const content::EnemiesContent& enemies = gameContent->enemies;

    auto& spawner = ctx.engine.GetScene().CreateObject("EnemiesSpawner").AddComponent<EnemiesSpawner>();
    spawner.spawnXRange = enemies.spawnXRange;
    spawner.spawnOffsetZ = enemies.spawnOffsetZ;
    // Read once, so the train must be built before the enemies; without it the spawner is still
    // made, but its player is not set here.
    if (ctx.g.playerWagons) spawner.player = ctx.g.playerWagons->playerMovement;
    // Only the templates are made here, keyed by the model's name; no enemy is placed in the scene
    // yet.
    for (const content::EnemyModelConfig& model : enemies.models)
        spawner.enemyModels.emplace(model.name, EnemyTemplate(model));
    ctx.enemiesSpawner = &spawner;
}

} // namespace game
