// The train part of "GameScene": the train object with its mover, roster and rigid body, the
// wagon template (body, drill holder, turret mount, saw place, explosion, the "Base" trigger
// that checkpoints and chests test) and one drill model per drill level, from content.
#include "content/GameContent.h"
#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/battle/LevelCheckpoint.h"
#include "game/core/G.h"
#include "game/hud/CameraShake.h"
#include "game/hud/ProgressBar.h"
#include "game/scenes/GameScene.h"
#include "game/scenes/GameSceneContext.h"
#include "game/scenes/GameServices.h"
#include "game/scenes/HealthBarTemplate.h"
#include "game/scenes/SceneLayers.h"
#include "game/terrain/ChunkGenerator.h"
#include "game/train/DrillRotator.h"
#include "game/train/PlayerDrill.h"
#include "game/train/PlayerMovement.h"
#include "game/train/PlayerWagons.h"
#include "game/train/Wagon.h"
#include "game/weapons/CircularSaw.h"

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>

namespace game {

namespace {

const glm::vec4 WHEEL_COLOR(0.18f, 0.18f, 0.2f, 1.0f);

/// The body: a textured box on four untextured wheels, about one block long.
std::shared_ptr<const engine::Mesh> WagonMesh() {
    auto mesh = std::make_shared<engine::Mesh>();
    mesh->name = "Wagon";
    engine::MeshPart body;
    body.name = "Body";
    body.position = glm::vec3(0.0f, 0.1f, 0.0f);
    body.scale = glm::vec3(1.2f, 0.7f, 1.4f);
    mesh->parts.push_back(body);
    const glm::quat onSide = engine::Transform::Euler(glm::vec3(0.0f, 0.0f, 90.0f));
    for (float x : {-0.62f, 0.62f})
        for (float z : {-0.45f, 0.45f}) {
            engine::MeshPart wheel;
            wheel.name = "Wheel";
            wheel.shape = engine::PrimitiveShape::Cylinder;
            wheel.position = glm::vec3(x, -0.3f, z);
            wheel.rotation = onSide;
            wheel.scale = glm::vec3(0.4f, 0.06f, 0.4f);
            wheel.color = WHEEL_COLOR;
            wheel.textured = false;
            mesh->parts.push_back(wheel);
        }
    return mesh;
}

engine::Prefab<engine::Transform> ExplosionTemplate() {
    return {"WagonExplosion", [](engine::GameObject& root) -> engine::Transform& {
                auto& burst = root.AddComponent<engine::ParticleEmitter>();
                burst.count = 40;
                burst.speed = 5.0f;
                burst.lifetime = 0.9f;
                burst.size = 0.45f;
                burst.color = glm::vec4(1.0f, 0.6f, 0.15f, 1.0f);
                burst.endColor = glm::vec4(0.3f, 0.3f, 0.3f, 0.0f);
                burst.additive = true;
                burst.stopAction = engine::ParticleStopAction::Destroy;
                return root.GetTransform();
            }};
}

/// The drill model of one level: a spinning bit pointing forward, in the level's colour, its
/// size and tip length from the level, with a darker ring on the tip per ridge.
engine::Prefab<engine::Transform> DrillTemplate(int level, const content::MergeDrillerPreset& preset) {
    auto material = std::make_shared<engine::Material>(preset.drillModel, glm::vec4(preset.color, 1.0f));
    auto ridgeMaterial =
        std::make_shared<engine::Material>(preset.drillModel, glm::vec4(preset.color * 0.55f, 1.0f));
    const float size = preset.size;
    const float length = preset.length;
    const int ridges = preset.ridges;
    return {preset.drillModel + "_" + std::to_string(level),
            [material, ridgeMaterial, size, length, ridges](engine::GameObject& root) -> engine::Transform& {
                engine::Scene& scene = root.GetEngine().GetScene();
                engine::GameObject& bit = scene.CreateObject("Bit", &root.GetTransform());
                // The cylinder stands along its own y, turned to point along the track.
                bit.GetTransform().SetLocalRotation(engine::Transform::Euler(glm::vec3(90.0f, 0.0f, 0.0f)));
                bit.GetTransform().SetLocalScale(glm::vec3(size, 0.2f, size));
                bit.AddComponent<engine::MeshRenderer>(engine::PrimitiveShape::Cylinder, material);
                engine::GameObject& tip = scene.CreateObject("Tip", &bit.GetTransform());
                tip.GetTransform().SetLocalPosition(glm::vec3(0.0f, length * 0.85f, 0.0f));
                tip.GetTransform().SetLocalScale(glm::vec3(0.7f, length, 0.7f));
                tip.AddComponent<engine::MeshRenderer>(engine::PrimitiveShape::Sphere, material);
                for (int r = 0; r < ridges; ++r) {
                    // Rings shrink towards the point, spread over the tip's length.
                    const float along = static_cast<float>(r + 1) / static_cast<float>(ridges + 1);
                    engine::GameObject& ridge = scene.CreateObject("Ridge", &bit.GetTransform());
                    ridge.GetTransform().SetLocalPosition(glm::vec3(0.0f, length * (0.4f + along), 0.0f));
                    const float width = 0.8f * (1.0f - along * 0.7f);
                    ridge.GetTransform().SetLocalScale(glm::vec3(width, 0.15f, width));
                    ridge.AddComponent<engine::MeshRenderer>(engine::PrimitiveShape::Cylinder, ridgeMaterial);
                }
                auto& rotator = root.AddComponent<DrillRotator>();
                rotator.rotatingPart = &bit.GetTransform();
                rotator.rotationVector = glm::vec3(0.0f, 1.0f, 0.0f); // about the bit's own axis
                return root.GetTransform();
            }};
}

engine::Prefab<Wagon> WagonTemplate(const content::TrainConfig& train, float trackWidth,
                                    const ChunkGenerator* terrain) {
    auto mesh = WagonMesh();
    auto material = std::make_shared<engine::Material>("Wagon");
    const engine::Prefab<engine::Transform> explosion = ExplosionTemplate();
    const float rayDistance = train.rayDistance;
    return {
        "Wagon", [mesh, material, explosion, rayDistance, trackWidth, terrain](engine::GameObject& root) -> Wagon& {
            engine::Scene& scene = root.GetEngine().GetScene();
            root.SetTag(LevelCheckpoint::TRAIN_TAG);
            root.SetLayer(TRAIN_LAYER);
            // Spans the track, so that the wagon reaches every chest of a chest line. A
            // trigger: it passes the blocks beside the drilled column without contacts.
            root.AddComponent<engine::BoxCollider>(glm::vec3(trackWidth, 1.0f, 1.4f), glm::vec3(0.0f), true);

            auto& body = root.AddComponent<engine::MeshRenderer>(engine::PrimitiveShape::Cube, material);
            body.SetMesh(mesh);

            engine::GameObject& drillHolder = scene.CreateObject("DrillHolder", &root.GetTransform());
            drillHolder.GetTransform().SetLocalPosition(glm::vec3(0.0f, 0.05f, 0.75f));
            auto& drill = root.AddComponent<PlayerDrill>();
            drill.drillHolder = &drillHolder.GetTransform();

            engine::GameObject& turretHolder = scene.CreateObject("TurretHolder", &root.GetTransform());
            turretHolder.GetTransform().SetLocalPosition(glm::vec3(0.0f, 0.45f, 0.0f));
            engine::GameObject& saw = scene.CreateObject("CircularSaw", &root.GetTransform());
            saw.GetTransform().SetLocalPosition(
                glm::vec3(0.75f, 0.3f, 0.0f));               // on the side, where the crowd catches up
            saw.SetActive(false);                            // the first saw card puts a real saw here
            auto& idleSaw = saw.AddComponent<CircularSaw>(); // factors 0: never strikes

            auto& wagon = root.AddComponent<Wagon>();
            wagon.turretHolder = &turretHolder.GetTransform();
            wagon.circularSaw = &idleSaw;
            // Everything solid but the train itself and the enemies: a zombie in front
            // strikes the wagon, it does not hold the train up.
            wagon.rayLayer = engine::LayerMask(
                engine::LayerMask::ALL & ~engine::LayerMask::Of(TRAIN_LAYER).bits &
                ~engine::LayerMask::Of(ENEMY_LAYER).bits & ~engine::LayerMask::Of(PROJECTILE_LAYER).bits &
                ~engine::LayerMask::Of(SAW_LAYER).bits);
            wagon.maxDistance = rayDistance;
            wagon.drill = &drill;
            wagon.explosionEffect = explosion;
            wagon.blockRenderer = &body;
            wagon.terrain = terrain;
            wagon.healthBar = &BuildHealthBar(root, glm::vec3(0.0f, 0.95f, 0.0f));
            // A hit jolts the view; a refill (a new run, a repair) does not.
            wagon.onHpChanged.AddListener([&root, last = -1.0f](float hp, float) mutable {
                if (last >= 0.0f && hp < last) CameraShake::ShakeMainCamera(root.GetEngine(), CameraShake::WAGON_HIT);
                last = hp;
            });
            return wagon;
        }};
}

} // namespace

void BuildTrain(GameSceneContext& ctx) {
    const content::GameContent* gameContent = ctx.services.content;
    if (!gameContent) return; // a scene without designer data has no train
    const content::TrainConfig& train = gameContent->train;
    const content::TerrainConfig& terrain = gameContent->terrain;
    engine::Scene& scene = ctx.engine.GetScene();

    // Wagons ride at the height of the blocks' centres, so that their rays meet the blocks.
    engine::GameObject& trainObject = scene.CreateObject("Train");
    trainObject.GetTransform().SetPosition(glm::vec3(0.0f, 0.5f * terrain.blockSize, 0.0f));
    // Kinematic: moved by the mover, it lets the wagons' triggers meet checkpoints and chests.
    auto& body = trainObject.AddComponent<engine::RigidBody>();
    body.SetKinematic(true);
    body.SetUseGravity(false);

    // The mover comes before the battle menu, whose first start may start the run in the
    // same frame: the mover switches itself off when it starts.
    auto& movement = trainObject.AddComponent<PlayerMovement>();
    movement.moveVector = train.moveVector;
    movement.playerMovementSpeed = train.playerMovementSpeed;

    auto& wagons = trainObject.AddComponent<PlayerWagons>();
    wagons.playerMovement = &movement;
    wagons.wagonPositions = train.wagonPositions;
    wagons.wagonsConfig = train.wagons;
    wagons.drillsConfig = gameContent->drills;
    const float trackWidth = static_cast<float>(terrain.blocksPerRow - 2) * terrain.blockSize - 0.2f;
    wagons.wagonPrefab = WagonTemplate(train, trackWidth, ctx.chunkGenerator);
    const content::DrillersMergeConfig& drills = gameContent->drills;
    for (size_t level = 0; level < drills.drillersPresets.size(); ++level)
        wagons.drillPrefabs.push_back(DrillTemplate(static_cast<int>(level), drills.drillersPresets[level]));
    ctx.g.playerWagons = &wagons;

    if (ctx.chunkGenerator) ctx.chunkGenerator->player = &trainObject.GetTransform();
}

} // namespace game
