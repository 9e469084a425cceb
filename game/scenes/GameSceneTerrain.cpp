// The terrain part of "GameScene": the world manager, the generator that lays the track with
// its block, chest and marker templates, and the ground, all with the values from content.
#include "content/GameContent.h"
#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleEmitter.h"
#include "game/battle/WorldManager.h"
#include "game/core/G.h"
#include "game/hud/RotationObject.h"
#include "game/scenes/GameScene.h"
#include "game/scenes/GameSceneContext.h"
#include "game/scenes/GameServices.h"
#include "game/scenes/HealthBarTemplate.h"
#include "game/terrain/BackgroundTexture.h"
#include "game/terrain/ChunkGenerator.h"

#include <memory>

namespace game {

namespace {

constexpr const char* BLOCK_TAG = "Block"; // enemies test it when they bump into something
constexpr float GROUND_LENGTH = 2000.0f;   // longer than any level, world units
constexpr float GROUND_THICKNESS = 0.1f;
constexpr const char* START_LINE_TEXTURE = "start_line";
constexpr float CHEST_TURN_SPEED = 90.0f; // degrees per second

engine::Prefab<engine::ParticleEmitter> BurstTemplate(const content::TerrainConfig& terrain) {
    return {terrain.destroyParticles, [](engine::GameObject& root) -> engine::ParticleEmitter& {
                auto& burst = root.AddComponent<engine::ParticleEmitter>();
                // Chunks big and many enough to read as a block breaking at the phone's scale.
                burst.count = 26;
                burst.speed = 3.6f;
                burst.lifetime = 0.75f;
                burst.size = 0.34f;
                burst.endSize = 0.12f;
                burst.gravity = 1.4f;
                burst.color = glm::vec4(0.78f, 0.72f, 0.64f, 1.0f);
                burst.endColor = glm::vec4(0.4f, 0.35f, 0.3f, 0.0f);
                burst.stopAction = engine::ParticleStopAction::Destroy;
                return burst;
            }};
}

engine::Prefab<Block> BlockTemplate(const content::TerrainConfig& terrain) {
    // One shared material; each block paints on its own copy of it.
    auto material = std::make_shared<engine::Material>("Block");
    const engine::Prefab<engine::ParticleEmitter> burst = BurstTemplate(terrain);
    const std::vector<std::string> cracks = terrain.destroyTextures;
    return {"Block", [material, burst, cracks](engine::GameObject& root) -> Block& {
                root.SetTag(BLOCK_TAG);
                root.AddComponent<engine::BoxCollider>(glm::vec3(1.0f));
                root.AddComponent<engine::MeshRenderer>(engine::PrimitiveShape::Cube, material);
                auto& block = root.AddComponent<Block>();
                block.destroyParticles = burst;
                block.destroyTextures = cracks;
                // Only walls enable it; other blocks keep it hidden.
                block.healthBar = &BuildHealthBar(root, glm::vec3(0.0f, 0.75f, 0.0f));
                // The battle's builder points runCoins at the run's coin counter.
                return block;
            }};
}

engine::Prefab<engine::Transform> ChestTemplate() {
    auto material = std::make_shared<engine::Material>("Chest", glm::vec4(0.85f, 0.62f, 0.2f, 1.0f));
    material->SetMainTexture("chest");
    return {"Chest", [material](engine::GameObject& root) -> engine::Transform& {
                // The chest stands on the floor; its trigger meets the train's base.
                root.AddComponent<engine::BoxCollider>(glm::vec3(0.8f, 1.0f, 0.8f),
                                                       glm::vec3(0.0f, 0.5f, 0.0f), true);
                engine::GameObject& body =
                    root.GetEngine().GetScene().CreateObject("Body", &root.GetTransform());
                body.GetTransform().SetLocalPosition(glm::vec3(0.0f, 0.3f, 0.0f));
                body.GetTransform().SetLocalScale(glm::vec3(0.6f));
                body.AddComponent<engine::MeshRenderer>(engine::PrimitiveShape::Cube, material);
                // The prize turns on the spot; only its picture turns, not the trigger.
                body.AddComponent<RotationObject>().rotationSpeed = CHEST_TURN_SPEED;
                // The battle's builder adds the Chest with the rewards of content.
                return root.GetTransform();
            }};
}

/// A trigger across the whole track with a thin line on the floor.
engine::GameObject& MakeMarker(engine::GameObject& root, const content::TerrainConfig& terrain,
                               const std::shared_ptr<engine::Material>& material) {
    const float width = static_cast<float>(terrain.blocksPerRow) * terrain.blockSize;
    root.AddComponent<engine::BoxCollider>(
        glm::vec3(width, 2.0f * terrain.blockSize, 0.5f * terrain.blockSize), glm::vec3(0.0f), true);
    engine::GameObject& line = root.GetEngine().GetScene().CreateObject("Line", &root.GetTransform());
    line.GetTransform().SetLocalPosition(glm::vec3(0.0f, -0.5f * terrain.blockSize + 0.02f, 0.0f));
    line.GetTransform().SetLocalScale(glm::vec3(width, 0.02f, 0.2f * terrain.blockSize));
    line.AddComponent<engine::MeshRenderer>(engine::PrimitiveShape::Cube, material);
    return root;
}

engine::Prefab<engine::Transform> CheckpointTemplate(const content::TerrainConfig& terrain) {
    auto material = std::make_shared<engine::Material>("Checkpoint", glm::vec4(0.3f, 0.8f, 1.0f, 1.0f));
    return {"Checkpoint", [terrain, material](engine::GameObject& root) -> engine::Transform& {
                // The battle's builder adds the LevelCheckpoint.
                return MakeMarker(root, terrain, material).GetTransform();
            }};
}

} // namespace

void BuildTerrain(GameSceneContext& ctx) {
    const content::GameContent* gameContent = ctx.services.content;
    if (!gameContent) return; // a scene without designer data has no track
    const content::TerrainConfig& terrain = gameContent->terrain;
    engine::Scene& scene = ctx.engine.GetScene();

    auto& worldManager = scene.CreateObject("WorldManager").AddComponent<WorldManager>();
    worldManager.worlds = gameContent->worlds;
    worldManager.sdk = ctx.services.sdk;
    ctx.g.worldManager = &worldManager;

    engine::GameObject& levelTerrain = scene.CreateObject("LevelTerrain");
    auto& generator = levelTerrain.AddComponent<ChunkGenerator>();
    generator.blockPrefab = BlockTemplate(terrain);
    generator.blocksPerRow = terrain.blocksPerRow;
    generator.blockSize = terrain.blockSize;
    generator.spawnBuffer = terrain.spawnBuffer;
    generator.startOffsetZ = terrain.startOffsetZ;
    generator.obsidianBlock = terrain.obsidianBlock;
    generator.chestPrefab = ChestTemplate();
    generator.chestCount = terrain.chestCount;
    generator.maxRowsOnScreen = terrain.maxRowsOnScreen;
    generator.checkpointPrefab = CheckpointTemplate(terrain);
    generator.worldManager = &worldManager;
    // The train's builder sets generator.player.

    auto finishMaterial = std::make_shared<engine::Material>("Finish", glm::vec4(1.0f, 0.85f, 0.2f, 1.0f));
    // The start is a chequered line on the floor, two squares deep; plain, it was a white bar
    // across the track under the train.
    auto startMaterial = std::make_shared<engine::Material>("Start");
    startMaterial->SetMainTexture(START_LINE_TEXTURE);
    startMaterial->SetFloat("_TextureTiling", 1.0f / (0.2f * terrain.blockSize));
    generator.startPoint =
        &MakeMarker(scene.CreateObject("StartPoint", &levelTerrain.GetTransform()), terrain, startMaterial)
             .GetTransform();
    // The battle's builder makes the finish a LevelCheckpoint with finish set.
    generator.finishPoint =
        &MakeMarker(scene.CreateObject("FinishPoint", &levelTerrain.GetTransform()), terrain, finishMaterial)
             .GetTransform();
    ctx.chunkGenerator = &generator;

    engine::GameObject& ground = scene.CreateObject("Ground");
    const float width = static_cast<float>(terrain.blocksPerRow) * terrain.blockSize + 4.0f;
    ground.GetTransform().SetPosition(glm::vec3(0.0f, -0.5f * GROUND_THICKNESS, 0.45f * GROUND_LENGTH));
    ground.GetTransform().SetLocalScale(glm::vec3(width, GROUND_THICKNESS, GROUND_LENGTH));
    ground.AddComponent<engine::MeshRenderer>(engine::PrimitiveShape::Cube,
                                              std::make_shared<engine::Material>("Ground"));
    ctx.background = &ground.AddComponent<BackgroundTexture>();
}

} // namespace game
