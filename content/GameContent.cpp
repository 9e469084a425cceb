#include "content/GameContent.h"

#include "content/EnemyContent.h"
#include "content/JsonReader.h"
#include "content/TrainContent.h"
#include "content/WeaponsContent.h"

#include <fmt/format.h>

namespace content {

namespace {

constexpr const char* WORLDS_FILE = "worlds.json";
constexpr const char* TERRAIN_FILE = "terrain.json";
constexpr const char* TRAIN_FILE = "train.json";
constexpr const char* WEAPONS_FILE = "weapons.json";
constexpr const char* ENEMIES_FILE = "enemies.json";

BlockType ReadBlockType(ObjectReader& reader, const std::string& key) {
    const std::string name = reader.String(key, BlockTypeName(BlockType::None));
    const std::optional<BlockType> type = ParseBlockType(name);
    if (!type)
        reader.Fail(reader.PathOf(key),
                    fmt::format("unknown block type \"{}\" (known: {})", name, BlockTypeNames()));
    return *type;
}

EnemyType ReadEnemyType(ObjectReader& reader, const std::string& key, EnemyType defaultValue) {
    const std::string name = reader.String(key, EnemyTypeName(defaultValue));
    const std::optional<EnemyType> type = ParseEnemyType(name);
    if (!type)
        reader.Fail(reader.PathOf(key),
                    fmt::format("unknown enemy type \"{}\" (known: {})", name, EnemyTypeNames()));
    return *type;
}

LevelBlock ReadLevelBlock(ObjectReader reader) {
    LevelBlock block;
    block.blockType = ReadBlockType(reader, "blockType");
    block.blockName = BlockTypeName(block.blockType);
    block.dropChance = reader.Float("dropChance", block.dropChance, 0.0f);
    block.texture = reader.String("texture", block.texture);
    block.coinsForDestroy = reader.Int("coinsForDestroy", block.coinsForDestroy, 0);
    block.hp = reader.Float("hp", block.hp, 0.0f);
    reader.Finish();
    return block;
}

LevelBlocksConfig ReadLevelBlocksConfig(ObjectReader reader) {
    LevelBlocksConfig config;
    config.groundTexture = reader.String("groundTexture", config.groundTexture);
    reader.Array(
        "blockChances",
        [&](const nlohmann::json& value, const std::string& path) {
            config.blockChances.push_back(ReadLevelBlock(ObjectReader(value, reader.File(), path)));
        },
        "the block table is empty: random rows need at least one block definition");
    reader.Finish();
    return config;
}

EnemyPreset ReadEnemyPreset(ObjectReader reader) {
    EnemyPreset preset;
    preset.type = ReadEnemyType(reader, "type", EnemyType::None);
    preset.enemyName = EnemyTypeName(preset.type);
    preset.texture = reader.String("texture", preset.texture);
    preset.model = reader.String("model", preset.model);
    reader.Finish();
    return preset;
}

EnemySpawnPreset ReadEnemySpawnPreset(ObjectReader reader) {
    EnemySpawnPreset preset;
    preset.enemyType = ReadEnemyType(reader, "enemyType", EnemyType::None);
    preset.enemyName = EnemyTypeName(preset.enemyType);
    preset.spawnChance = reader.Float("spawnChance", preset.spawnChance, 0.0f, 1000.0f); // relative weight
    reader.Finish();
    return preset;
}

ChunkConfig ReadChunk(ObjectReader reader) {
    ChunkConfig chunk;
    chunk.fillRows = reader.Int("fillRows", chunk.fillRows, 0);
    chunk.emptyRows = reader.Int("emptyRows", chunk.emptyRows, 0);
    reader.Array("enemyPreset", [&](const nlohmann::json& value, const std::string& path) {
        chunk.enemyPreset.push_back(ReadEnemySpawnPreset(ObjectReader(value, reader.File(), path)));
    });
    chunk.bossType = ReadEnemyType(reader, "bossType", chunk.bossType);
    chunk.countPerSecond =
        reader.Float("countPerSecond", chunk.countPerSecond, 0.0f, 100.0f); // spawns per second
    reader.Finish();
    return chunk;
}

LevelConfig ReadLevel(ObjectReader reader) {
    LevelConfig level;
    reader.Array(
        "chunks",
        [&](const nlohmann::json& value, const std::string& path) {
            level.chunks.push_back(ReadChunk(ObjectReader(value, reader.File(), path)));
        },
        "the level has no chunks: a level needs at least one");
    reader.Finish();
    return level;
}

WorldConfig ReadWorld(ObjectReader reader) {
    WorldConfig world;
    world.worldName = reader.String("worldName", world.worldName);
    world.worldIconPreview = reader.String("worldIconPreview", world.worldIconPreview);
    world.levelBlocksConfig = ReadLevelBlocksConfig(reader.Object("levelBlocksConfig"));
    reader.Array("enemies", [&](const nlohmann::json& value, const std::string& path) {
        world.enemies.enemies.push_back(ReadEnemyPreset(ObjectReader(value, reader.File(), path)));
    });
    reader.Array(
        "levels",
        [&](const nlohmann::json& value, const std::string& path) {
            world.levels.push_back(ReadLevel(ObjectReader(value, reader.File(), path)));
        },
        "the world has no levels: a world needs at least one");
    reader.Finish();
    return world;
}

std::vector<WorldConfig> ReadWorlds(const std::string& file) {
    const nlohmann::json document = ReadJsonFile(file);
    ObjectReader reader(document, file, "$");
    std::vector<WorldConfig> worlds;
    reader.Require("worlds");
    reader.Array(
        "worlds",
        [&](const nlohmann::json& value, const std::string& path) {
            worlds.push_back(ReadWorld(ObjectReader(value, file, path)));
        },
        "there are no worlds: the game needs at least one");
    reader.Finish();
    return worlds;
}

TerrainConfig ReadTerrain(const std::string& file) {
    const nlohmann::json document = ReadJsonFile(file);
    ObjectReader reader(document, file, "$");
    TerrainConfig terrain;
    // Two side walls and at least one lane between them.
    terrain.blocksPerRow = reader.Int("blocksPerRow", terrain.blocksPerRow, 3);
    terrain.blockSize = reader.Float("blockSize", terrain.blockSize, 0.0f);
    if (terrain.blockSize <= 0.0f) reader.Fail(reader.PathOf("blockSize"), "must be greater than 0");
    terrain.spawnBuffer = reader.Float("spawnBuffer", terrain.spawnBuffer, 0.0f);
    terrain.startOffsetZ = reader.Float("startOffsetZ", terrain.startOffsetZ);
    terrain.chestCount = reader.Int("chestCount", terrain.chestCount, 0);
    terrain.maxRowsOnScreen = reader.Int("maxRowsOnScreen", terrain.maxRowsOnScreen, 1);
    if (reader.Has("obsidianBlock")) terrain.obsidianBlock = ReadLevelBlock(reader.Object("obsidianBlock"));
    if (reader.Has("destroyTextures")) {
        terrain.destroyTextures.clear();
        reader.Array("destroyTextures", [&](const nlohmann::json& value, const std::string& path) {
            if (!value.is_string()) reader.Fail(path, "expected a string, found " + JsonKindName(value));
            terrain.destroyTextures.push_back(value.get<std::string>());
        });
        if (terrain.destroyTextures.size() != TerrainConfig::DESTROY_STAGES)
            reader.Fail(reader.PathOf("destroyTextures"),
                        fmt::format("needs {} crack overlays, one per stage, found {}",
                                    TerrainConfig::DESTROY_STAGES, terrain.destroyTextures.size()));
    }
    terrain.destroyParticles = reader.String("destroyParticles", terrain.destroyParticles);
    if (reader.Has("chest")) {
        ObjectReader chest = reader.Object("chest");
        terrain.chestCoinsReward = chest.Int("coinsReward", terrain.chestCoinsReward, 0);
        terrain.chestGemsReward = chest.Int("gemsReward", terrain.chestGemsReward, 0);
        chest.Finish();
    }
    reader.Finish();
    return terrain;
}

std::string JoinPath(const std::string& dir, const char* file) {
    if (dir.empty()) return file;
    return dir.back() == '/' ? dir + file : dir + "/" + file;
}

} // namespace

std::string ContentError::ToString() const {
    return fmt::format("{}: {}: {}", file, path, message);
}

std::string DefaultContentDir() {
    return IRONBORE_CONTENT_DIR;
}

ContentLoadResult LoadGameContent(const std::string& dir, const std::vector<std::string>& soundTypes) {
    ContentLoadResult result;
    try {
        GameContent content;
        content.worlds = ReadWorlds(JoinPath(dir, WORLDS_FILE));
        content.terrain = ReadTerrain(JoinPath(dir, TERRAIN_FILE));
        content.train = ReadTrain(JoinPath(dir, TRAIN_FILE));
        content.enemies = ReadEnemies(JoinPath(dir, ENEMIES_FILE));
        CheckEnemyReferences(content.worlds, content.enemies, JoinPath(dir, WORLDS_FILE));
        content.weapons = ReadWeapons(JoinPath(dir, WEAPONS_FILE), soundTypes);
        result.content = std::move(content);
    } catch (const ContentException& e) {
        result.error = e.Error();
    }
    return result;
}

} // namespace content
