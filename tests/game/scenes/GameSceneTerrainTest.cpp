/*
 * Runs the whole game through GameFixture and checks the terrain that ends up in its scene. One
 * test writes a saved record to the preferences before StartGame, follows it to the chosen world
 * and level, then wires the chunk generator and the ground by hand and steps frames so that blocks
 * appear and one can be broken. The other finds the start line and compares the texture layer it
 * resolves to with the plain and fallback layers.
 */
#include "engine/physics/BoxCollider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleEmitter.h"
#include "game/battle/WorldManager.h"
#include "game/core/SaveLoadSystem.h"
#include "game/core/SaveRecordJson.h"
#include "game/terrain/BackgroundTexture.h"
#include "game/terrain/ChunkGenerator.h"
#include "render/RenderAssets.h"
#include "tests/game/GameFixture.h"

#include <gtest/gtest.h>

#include <set>

using namespace game;

TEST(GameSceneTerrain, StartsAtTheSavedLevelAndLaysItsTrackFromContent) {
    GameFixture game;
    PlayerData saved;
    saved.worldIndex = 1;
    saved.levelIndex = 2;
    // The record has to be in the preferences before StartGame, because the world and level
    // indices checked below come from it.
    game.Prefs().SetString(SaveLoadSystem::PLAYER_DATA_KEY, PlayerDataToJson(saved));
    game.StartGame();

    ASSERT_NE(G::I, nullptr);
    WorldManager* worlds = G::I->worldManager;
    ASSERT_NE(worlds, nullptr);
    const content::WorldConfig& world = ShippedContent().worlds[1];
    EXPECT_EQ(worlds->WorldIndex(), 1);
    EXPECT_EQ(worlds->LevelIndex(), 2);
    worlds->StartLevel();
    ASSERT_FALSE(game.events.lines.empty());
    // The event carries 8 although the level index is 2, so the reported number is not the index
    // within the world.
    EXPECT_NE(game.events.lines.back().find(R"("level":8)"), std::string::npos) << game.events.lines.back();

    // What the level manager does when a level is selected, with a train standing at z 0.
    engine::Scene& scene = game.engine.GetScene();
    auto* generator = scene.FindObjectOfType<ChunkGenerator>();
    auto* ground = scene.FindObjectOfType<BackgroundTexture>();
    ASSERT_NE(generator, nullptr);
    ASSERT_NE(ground, nullptr);
    // The generator is given its player transform before Setup and before the first frame, since
    // no real train stands in the scene here.
    generator->player = &scene.CreateObject("train").GetTransform();
    ground->SetTexture(world.levelBlocksConfig.groundTexture);
    const content::LevelConfig& level = world.levels[2];
    generator->Setup(world.levelBlocksConfig.blockChances, level.GetChunkPatterns());
    game.Frame();

    EXPECT_EQ(ground->GetComponent<engine::MeshRenderer>()->EffectiveMainTexture(),
              world.levelBlocksConfig.groundTexture);
    // The obsidian block has its own entry in the terrain content, outside the world's chance
    // table, so its texture is added to the allowed set separately.
    std::set<std::string> textures{ShippedContent().terrain.obsidianBlock.texture};
    for (const content::LevelBlock& block : world.levelBlocksConfig.blockChances)
        textures.insert(block.texture);
    // With no blocks the loop below would pass without checking anything.
    ASSERT_FALSE(generator->SpawnedBlocks().empty());
    for (const Block* block : generator->SpawnedBlocks()) {
        EXPECT_TRUE(block->Object().CompareTag("Block"));
        ASSERT_NE(block->GetComponent<engine::BoxCollider>(), nullptr);
        const auto* renderer = block->GetComponent<engine::MeshRenderer>();
        ASSERT_NE(renderer, nullptr);
        EXPECT_TRUE(textures.contains(std::string(renderer->EffectiveTexture(Block::BASE_TEXTURE))));
    }

    // A random block of the second world has 1.15 times its table's hit points and breaks
    // into a burst that clears itself away.
    Block* block = generator->SpawnedBlocks()[2];
    // A table value of 100 hit points gives a block that starts with 115.
    EXPECT_FLOAT_EQ(block->startHp, block->LevelBlock().hp * 1.15f);
    // Damage equal to the starting hit points is enough to break the block. Its object is switched
    // off rather than destroyed at once, so the pointer can still be read in the checks that
    // follow.
    block->TakeDamage(block->startHp);
    EXPECT_FALSE(block->Object().ActiveSelf());
    EXPECT_FALSE(block->GetComponent<engine::BoxCollider>()->Enabled());
    ASSERT_EQ(scene.FindObjectsOfType<engine::ParticleEmitter>().size(), 1u);
    for (int frame = 0; frame < 240; ++frame)
        game.Frame();
    EXPECT_TRUE(scene.FindObjectsOfType<engine::ParticleEmitter>().empty());
}

TEST(GameSceneTerrain, TheStartLineIsDrawnWithItsPaintedPattern) {
    GameFixture game;
    game.StartGame();
    engine::GameObject* start = game.engine.GetScene().Find("StartPoint");
    ASSERT_NE(start, nullptr);
    auto* line = start->GetComponentInChildren<engine::MeshRenderer>();
    ASSERT_NE(line, nullptr);
    const std::string texture = line->ActiveMaterial()->MainTexture();
    render::RenderAssets assets;
    ASSERT_EQ(assets.Load(), "");
    // Neither plain white (the bar it used to be) nor a name nobody painted.
    EXPECT_NE(texture, "");
    // Layers are compared rather than names, so a different name that resolves to the same layer
    // as "white" or "missing" fails as well.
    EXPECT_NE(assets.TextureLayer(texture), assets.TextureLayer("white")) << texture;
    EXPECT_NE(assets.TextureLayer(texture), assets.TextureLayer("missing")) << texture;
}
