/*
 * Turns a folder of JSON files into one checked GameContent, or into the first ContentError met.
 * The readers nest as the JSON does: a world reads its blocks, enemies and levels, a level its
 * chunks, and each object gets its own ObjectReader. An optional member left out keeps the default
 * of the config struct, and Finish comes after the last read because it refuses whatever member
 * has not been asked for by then. A problem is thrown as a ContentException through however many
 * readers are open, and becomes a returned value only in Check and LoadGameContent. Rules that
 * span two files are checked in LoadGameContent alone.
 */
#include "content/GameContent.h"

#include "content/EnemyContent.h"
#include "content/JsonReader.h"
#include "content/MetaContent.h"
#include "content/TrainContent.h"
#include "content/TutorialContent.h"
#include "content/WeaponsContent.h"

#include <fmt/format.h>

namespace content {

namespace {

// Joined to the content folder by JoinPath. The messages of CheckUnlockWorlds spell out
// worlds.json themselves, so renaming that file means changing them too.
constexpr const char* WORLDS_FILE = "worlds.json";
constexpr const char* TERRAIN_FILE = "terrain.json";
constexpr const char* TRAIN_FILE = "train.json";
constexpr const char* WEAPONS_FILE = "weapons.json";
constexpr const char* ENEMIES_FILE = "enemies.json";
constexpr const char* TUTORIAL_FILE = "tutorial.json";
constexpr const char* DRILLS_FILE = "drills.json";
constexpr const char* SHOP_FILE = "shop.json";
constexpr float MAX_BLOCK_HP = 100000.0f; // before the world's factor

// Fail throws, so the optional is dereferenced only when the name was known. None is not refused
// here; that is left to the caller.
BlockType ReadBlockType(ObjectReader& reader, const std::string& key) {
    reader.Require(key); // a block without its kind would silently be "None"
    const std::string name = reader.String(key, BlockTypeName(BlockType::None));
    const std::optional<BlockType> type = ParseBlockType(name);
    if (!type)
        reader.Fail(reader.PathOf(key),
                    fmt::format("unknown block type \"{}\" (known: {})", name, BlockTypeNames()));
    return *type;
}

// A key left out gives defaultValue, by way of its name and back. Callers that need a kind pass
// None and refuse it afterwards, which catches a missing key and a written "None" with one test.
EnemyType ReadEnemyType(ObjectReader& reader, const std::string& key, EnemyType defaultValue) {
    const std::string name = reader.String(key, EnemyTypeName(defaultValue));
    const std::optional<EnemyType> type = ParseEnemyType(name);
    if (!type)
        reader.Fail(reader.PathOf(key),
                    fmt::format("unknown enemy type \"{}\" (known: {})", name, EnemyTypeNames()));
    return *type;
}

// Serves both the random block table of a world and the wall block of the terrain. It takes the
// reader by value and finishes it, so a caller has no members left to read.
LevelBlock ReadLevelBlock(ObjectReader reader) {
    LevelBlock block;
    block.blockType = ReadBlockType(reader, "blockType");
    // Taken from the parsed type rather than from the file, so name and type cannot disagree.
    block.blockName = BlockTypeName(block.blockType);
    if (block.blockType == BlockType::None)
        reader.Fail(reader.PathOf("blockType"), "\"None\" is not a block");
    block.dropChance =
        reader.Float("dropChance", block.dropChance, 0.0f, 1.0f); // weight in the table, 0 to 1
    block.texture = reader.RequiredName("texture");
    block.coinsForDestroy =
        reader.Int("coinsForDestroy", block.coinsForDestroy, 0, 100000); // run coins per block
    // Zero is refused and the maximum itself is allowed. If the struct's default is not above 0,
    // leaving hp out is an error as well.
    block.hp = reader.FloatAbove("hp", block.hp, 0.0f, MAX_BLOCK_HP);
    reader.Finish();
    return block;
}

// Beyond the single blocks, the table as a whole must name each block type once and hold at least
// one weight above 0.
LevelBlocksConfig ReadLevelBlocksConfig(ObjectReader reader) {
    LevelBlocksConfig config;
    config.groundTexture = reader.String("groundTexture", config.groundTexture);
    // The message given as last argument makes Array refuse both a missing and an empty table;
    // without it either would pass.
    reader.Array(
        "blockChances",
        [&](const nlohmann::json& value, const std::string& path) {
            // Obsidian may be drawn too (the deep worlds' tables hold it): a block's own hit points,
            // not its type, decide how long the drills take through it.
            config.blockChances.push_back(ReadLevelBlock(ObjectReader(value, reader.File(), path)));
        },
        "the block table is empty: random rows need at least one block definition");
    bool drawable = false;
    // Each block is compared with those before it, so the error points at the repeat: with the
    // same type at 0 and 2, it names blockChances[2]. One pass also gathers drawable: weights 0, 0
    // and 0.3 make it true at the third block.
    for (size_t i = 0; i < config.blockChances.size(); ++i) {
        drawable = drawable || config.blockChances[i].dropChance > 0.0f;
        for (size_t j = 0; j < i; ++j)
            if (config.blockChances[j].blockType == config.blockChances[i].blockType)
                reader.Fail(fmt::format("{}[{}].blockType", reader.PathOf("blockChances"), i),
                            fmt::format("block \"{}\" is defined twice", config.blockChances[i].blockName));
    }
    if (!drawable)
        reader.Fail(reader.PathOf("blockChances"), "every dropChance is 0: random rows could draw no block");
    reader.Finish();
    return config;
}

EnemyPreset ReadEnemyPreset(ObjectReader reader) {
    EnemyPreset preset;
    preset.type = ReadEnemyType(reader, "type", EnemyType::None);
    if (preset.type == EnemyType::None) reader.Fail(reader.PathOf("type"), "\"None\" is not an enemy");
    preset.enemyName = EnemyTypeName(preset.type);
    preset.texture = reader.String("texture", preset.texture);
    // Only read as text here. Whether enemies.json has such a model is checked by
    // CheckEnemyReferences, once both files are loaded.
    preset.model = reader.String("model", preset.model);
    reader.Finish();
    return preset;
}

// One entry of a chunk's spawn list. It names a kind only; CheckWorldEnemies later makes sure that
// the world defines it.
EnemySpawnPreset ReadEnemySpawnPreset(ObjectReader reader) {
    EnemySpawnPreset preset;
    preset.enemyType = ReadEnemyType(reader, "enemyType", EnemyType::None);
    preset.enemyName = EnemyTypeName(preset.enemyType);
    if (preset.enemyType == EnemyType::None)
        reader.Fail(reader.PathOf("enemyType"), "\"None\" is not an enemy");
    preset.spawnChance =
        reader.Float("spawnChance", preset.spawnChance, 0.0f, 1.0f); // weight in the stage, 0 to 1
    reader.Finish();
    return preset;
}

ChunkConfig ReadChunk(ObjectReader reader) {
    ChunkConfig chunk;
    chunk.fillRows = reader.Int("fillRows", chunk.fillRows, 0, 200);   // rows of blocks
    chunk.emptyRows = reader.Int("emptyRows", chunk.emptyRows, 0, 50); // rows of the gap after them
    // Left out, the stage spawns the default; given empty, it would spawn nothing at all.
    if (const nlohmann::json* presets = reader.Get("enemyPreset"); presets && presets->is_array() && presets->empty())
        reader.Fail(reader.PathOf("enemyPreset"), "the chunk's stage spawns no enemy: enemyPreset needs at least one");
    // Array takes an empty list without complaint when it has no message, hence the test above. A
    // value that is no array passes that test and is refused here.
    reader.Array("enemyPreset", [&](const nlohmann::json& value, const std::string& path) {
        chunk.enemyPreset.push_back(ReadEnemySpawnPreset(ObjectReader(value, reader.File(), path)));
    });
    chunk.bossType = ReadEnemyType(reader, "bossType", chunk.bossType);
    chunk.countPerSecond =
        reader.Float("countPerSecond", chunk.countPerSecond, 0.0f, 20.0f); // enemies per second
    reader.Finish();
    return chunk;
}

// Each enemy kind once per world, and every kind a stage spawns is one the world defines:
// an undefined one would spawn with no model or stats.
void CheckWorldEnemies(const ObjectReader& reader, const WorldConfig& world) {
    const auto& enemies = world.enemies.enemies;
    // Pairs each entry with the earlier ones, so that the later of two equal kinds is the one
    // reported.
    for (size_t i = 0; i < enemies.size(); ++i)
        for (size_t j = 0; j < i; ++j)
            if (enemies[j].type == enemies[i].type)
                reader.Fail(fmt::format("{}[{}].type", reader.PathOf("enemies"), i),
                            fmt::format("enemy \"{}\" is defined twice", enemies[i].enemyName));
    const auto undefined = [&](EnemyType type) { return !world.enemies.GetEnemyPreset(type); };
    for (size_t l = 0; l < world.levels.size(); ++l) {
        const auto& chunks = world.levels[l].chunks;
        for (size_t c = 0; c < chunks.size(); ++c) {
            // The start of the path for errors in this chunk, such as
            // $.worlds[0].levels[1].chunks[2].
            const std::string chunk = fmt::format("{}[{}].chunks[{}]", reader.PathOf("levels"), l, c);
            for (size_t e = 0; e < chunks[c].enemyPreset.size(); ++e)
                if (undefined(chunks[c].enemyPreset[e].enemyType))
                    reader.Fail(fmt::format("{}.enemyPreset[{}].enemyType", chunk, e),
                                fmt::format("enemy \"{}\" is not among the world's enemies",
                                            chunks[c].enemyPreset[e].enemyName));
            // A bossType of None means there is nothing to look up, so it is let through; any
            // other kind must be defined like a spawned one.
            if (chunks[c].bossType != EnemyType::None && undefined(chunks[c].bossType))
                reader.Fail(chunk + ".bossType", fmt::format("boss \"{}\" is not among the world's enemies",
                                                             EnemyTypeName(chunks[c].bossType)));
        }
    }
}

LevelConfig ReadLevel(ObjectReader reader) {
    LevelConfig level;
    reader.Array(
        "chunks",
        [&](const nlohmann::json& value, const std::string& path) {
            level.chunks.push_back(ReadChunk(ObjectReader(value, reader.File(), path)));
        },
        "the level has no chunks: a level needs at least one");
    // The sum can stand for "some chunk has blocks" because ReadChunk refuses a negative fillRows.
    // Chunks of 0 and 12 rows give 12 and pass, so a chunk of nothing but gap is fine beside a
    // filled one.
    int rows = 0;
    for (const ChunkConfig& chunk : level.chunks)
        rows += chunk.fillRows;
    if (rows == 0) reader.Fail(reader.PathOf("chunks"), "every chunk's fillRows is 0: the level would have no blocks to drill");
    reader.Finish();
    return level;
}

// An optional colour: three numbers from 0 to 1.
void ReadRgb(ObjectReader& reader, const std::string& key, glm::vec3& color) {
    // Get also marks the key as read; without that, Finish would call the colour an unknown
    // member.
    const nlohmann::json* value = reader.Get(key);
    if (!value) return;
    const std::string path = reader.PathOf(key);
    if (!value->is_array() || value->size() != 3)
        reader.Fail(path, "expected an array of three numbers (red, green, blue), found " + JsonKindName(*value));
    for (size_t i = 0; i < 3; ++i) {
        const nlohmann::json& channel = (*value)[i];
        if (!channel.is_number()) reader.Fail(fmt::format("{}[{}]", path, i), "expected a number");
        const double c = channel.get<double>();
        // Tested as a double, before narrowing to float. Written as a negated range, the test
        // would refuse NaN too, which compares false with everything.
        if (!(c >= 0.0 && c <= 1.0))
            reader.Fail(fmt::format("{}[{}]", path, i), fmt::format("must be from 0 to 1, found {}", c));
        color[static_cast<int>(i)] = static_cast<float>(c);
    }
}

WorldConfig ReadWorld(ObjectReader reader) {
    WorldConfig world;
    world.worldName = reader.String("worldName", world.worldName);
    world.worldIconPreview = reader.String("worldIconPreview", world.worldIconPreview);
    ReadRgb(reader, "groundColor", world.groundColor);
    ReadRgb(reader, "skyColor", world.skyColor);
    world.levelBlocksConfig = ReadLevelBlocksConfig(reader.Object("levelBlocksConfig"));
    // The list may be missing or empty, but then a level that spawns an enemy or names a boss
    // fails in CheckWorldEnemies.
    reader.Array("enemies", [&](const nlohmann::json& value, const std::string& path) {
        world.enemies.enemies.push_back(ReadEnemyPreset(ObjectReader(value, reader.File(), path)));
    });
    reader.Array(
        "levels",
        [&](const nlohmann::json& value, const std::string& path) {
            world.levels.push_back(ReadLevel(ObjectReader(value, reader.File(), path)));
        },
        "the world has no levels: a world needs at least one");
    // Has to follow both arrays, since it compares the levels with the enemies.
    CheckWorldEnemies(reader, world);
    reader.Finish();
    return world;
}

std::vector<WorldConfig> ReadWorlds(const std::string& file) {
    const nlohmann::json document = ReadJsonFile(file);
    ObjectReader reader(document, file, "$");
    std::vector<WorldConfig> worlds;
    // Array would refuse a missing list too, but with the message for an empty one; this makes the
    // error say that the member is missing.
    reader.Require("worlds");
    reader.Array(
        "worlds",
        [&](const nlohmann::json& value, const std::string& path) {
            worlds.push_back(ReadWorld(ObjectReader(value, file, path)));
        },
        "there are no worlds: the game needs at least one");
    // Names are compared after defaults are filled in, so two worlds that both leave out worldName
    // clash as well.
    for (size_t i = 0; i < worlds.size(); ++i)
        for (size_t j = 0; j < i; ++j)
            if (worlds[j].worldName == worlds[i].worldName)
                reader.Fail(fmt::format("$.worlds[{}].worldName", i),
                            fmt::format("world \"{}\" is defined twice", worlds[i].worldName));
    reader.Finish();
    return worlds;
}

// blocksPerRow has to be read before chestCount, whose upper bound comes from it: 7 blocks per row
// allow a given chestCount of up to 5.
TerrainConfig ReadTerrain(const std::string& file) {
    const nlohmann::json document = ReadJsonFile(file);
    ObjectReader reader(document, file, "$");
    TerrainConfig terrain;
    // Two side walls and at least one lane between them, up to a row a phone can still show.
    terrain.blocksPerRow = reader.Int("blocksPerRow", terrain.blocksPerRow, 3, 15);
    terrain.blockSize = reader.Float("blockSize", terrain.blockSize, 0.25f, 10.0f);             // world units
    terrain.spawnBuffer = reader.Float("spawnBuffer", terrain.spawnBuffer, 0.0f, 200.0f);       // world units
    terrain.startOffsetZ = reader.Float("startOffsetZ", terrain.startOffsetZ, -100.0f, 100.0f); // world units
    // Chests stand in the lanes between the two walls.
    terrain.chestCount = reader.Int("chestCount", terrain.chestCount, 0, terrain.blocksPerRow - 2);
    terrain.maxRowsOnScreen = reader.Int("maxRowsOnScreen", terrain.maxRowsOnScreen, 1, 200);
    // Object demands its key, so Has comes first to keep the section optional.
    if (reader.Has("obsidianBlock")) {
        ObjectReader wall = reader.Object("obsidianBlock");
        // Passes a copy of the reader, which ReadLevelBlock finishes; wall itself stays usable for
        // the error path below.
        terrain.obsidianBlock = ReadLevelBlock(wall);
        if (terrain.obsidianBlock.blockType != BlockType::Obsidian)
            reader.Fail(wall.PathOf("blockType"),
                        fmt::format("the wall block must be \"Obsidian\", found \"{}\"",
                                    terrain.obsidianBlock.blockName));
    }
    if (reader.Has("destroyTextures")) {
        // The list in the file replaces the default textures; without the clear it would be
        // appended to them and the count below would be off.
        terrain.destroyTextures.clear();
        reader.Array("destroyTextures", [&](const nlohmann::json& value, const std::string& path) {
            if (!value.is_string()) reader.Fail(path, "expected a string, found " + JsonKindName(value));
            terrain.destroyTextures.push_back(value.get<std::string>());
        });
        // Runs only when the key is given. An empty list gets through Array, which has no message
        // here, and is left to this count.
        if (terrain.destroyTextures.size() != TerrainConfig::DESTROY_STAGES)
            reader.Fail(reader.PathOf("destroyTextures"),
                        fmt::format("needs {} crack overlays, one per stage, found {}",
                                    TerrainConfig::DESTROY_STAGES, terrain.destroyTextures.size()));
    }
    terrain.destroyParticles = reader.String("destroyParticles", terrain.destroyParticles);
    if (reader.Has("chest")) {
        ObjectReader chest = reader.Object("chest");
        terrain.chestCoinsReward = chest.Int("coinsReward", terrain.chestCoinsReward, 0, 1000000);
        terrain.chestGemsReward = chest.Int("gemsReward", terrain.chestGemsReward, 0, 1000000);
        // A nested object tracks its own members, so the Finish of the outer reader would not
        // notice a misspelt key in here.
        chest.Finish();
    }
    reader.Finish();
    return terrain;
}

// The wheel deals the weapons of the worlds reached: a new player, in the first world, needs
// one, and a weapon of a world that does not exist would show "World N" for ever and never be dealt.
void CheckUnlockWorlds(const WeaponsConfig& weapons, size_t worlds, const std::string& file) {
    // The cast turns a negative index into a huge one, so this one comparison covers both ends:
    // with 3 worlds, 0 to 2 pass while 3 and -1 fail. The worlds - 1 in the message cannot wrap,
    // as ReadWorlds refuses an empty list.
    for (size_t i = 0; i < weapons.weapons.size(); ++i)
        if (static_cast<size_t>(weapons.weapons[i].unlockWorldIndex) >= worlds)
            FailAt(file, fmt::format("$.weapons[{}].unlockWorldIndex", i),
                   fmt::format("world {} does not exist (worlds.json has {} worlds, 0 to {})",
                               weapons.weapons[i].unlockWorldIndex, worlds, worlds - 1));
    // One weapon of world 0 is enough. An empty weapon list falls through to the error too.
    for (const WeaponConfig& weapon : weapons.weapons)
        if (weapon.unlockWorldIndex == 0) return;
    FailAt(file, "$.weapons",
           fmt::format("no weapon unlocks in world 0: the lucky wheel of a new player would have nothing to deal "
                       "(worlds.json has {} worlds, 0 to {})",
                       worlds, worlds - 1));
}

// Both "data" and "data/" give "data/worlds.json". An empty dir leaves the bare file name,
// relative to the working directory, and must be handled first because back() needs a character.
std::string JoinPath(const std::string& dir, const char* file) {
    if (dir.empty()) return file;
    return dir.back() == '/' ? dir + file : dir + "/" + file;
}

} // namespace

// ContentException uses this line as its what() text too.
std::string ContentError::ToString() const {
    return fmt::format("{}: {}: {}", file, path, message);
}

std::string DefaultContentDir() {
    return IRONBORE_CONTENT_DIR;
}

namespace {
// Runs a reader for its errors alone and drops what it returns. Only ContentException is caught;
// anything else, such as running out of memory, goes on to the caller.
template <class F> std::optional<ContentError> Check(F read) {
    try {
        read();
    } catch (const ContentException& e) {
        return e.Error();
    }
    return std::nullopt;
}
} // namespace

// Covers the rules inside worlds.json, including enemies against levels, but not whether the
// models exist, which takes enemies.json.
std::optional<ContentError> CheckWorldsFile(const std::string& file) {
    return Check([&] { ReadWorlds(file); });
}

std::optional<ContentError> CheckTerrainFile(const std::string& file) {
    return Check([&] { ReadTerrain(file); });
}

std::optional<ContentError> CheckTrainFile(const std::string& file) {
    return Check([&] { ReadTrain(file); });
}

std::optional<ContentError> CheckTutorialFile(const std::string& file) {
    return Check([&] { ReadTutorial(file); });
}

std::optional<ContentError> CheckDrillsFile(const std::string& file) {
    return Check([&] { ReadDrills(file); });
}

std::optional<ContentError> CheckShopFile(const std::string& file) {
    return Check([&] { ReadShop(file); });
}

// Stops at the first problem, so the order of the reads decides which of several bad files is
// reported.
ContentLoadResult LoadGameContent(const std::string& dir, const std::vector<std::string>& soundTypes) {
    ContentLoadResult result;
    try {
        GameContent content;
        content.worlds = ReadWorlds(JoinPath(dir, WORLDS_FILE));
        content.terrain = ReadTerrain(JoinPath(dir, TERRAIN_FILE));
        content.train = ReadTrain(JoinPath(dir, TRAIN_FILE));
        content.enemies = ReadEnemies(JoinPath(dir, ENEMIES_FILE));
        // Needs the worlds and the enemies loaded. It is given the path of worlds.json because
        // that is where the wrong name stands.
        CheckEnemyReferences(content.worlds, content.enemies, JoinPath(dir, WORLDS_FILE));
        content.weapons = ReadWeapons(JoinPath(dir, WEAPONS_FILE), soundTypes);
        content.tutorial = ReadTutorial(JoinPath(dir, TUTORIAL_FILE));
        content.drills = ReadDrills(JoinPath(dir, DRILLS_FILE));
        content.shop = ReadShop(JoinPath(dir, SHOP_FILE));
        // Needs the number of worlds, so it must come after ReadWorlds as well as ReadWeapons.
        CheckUnlockWorlds(content.weapons, content.worlds.size(), JoinPath(dir, WEAPONS_FILE));
        // Content is built in a local and handed over only here, so an exception from any step
        // above leaves result.content empty and exactly one of content and error is set.
        result.content = std::move(content);
    } catch (const ContentException& e) {
        result.error = e.Error();
    }
    return result;
}

} // namespace content
