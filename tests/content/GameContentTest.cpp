/*
 * Loads content folders through LoadGameContent and checks both outcomes, a filled content or a
 * single error. The shipped files must load and keep certain tuning relations, such as levels that
 * grow longer and enemies that outrun the train. Small hand-written files must either load with
 * defaults filled in or stop at an exact file, path and message. For the failing cases, constant
 * JSON strings and two small builders supply a minimal set of files, and a fixture writes them to
 * a temporary folder where one file is then replaced or left out. The files must be in place
 * before the load, and the content is read after the result has been asserted to be Ok.
 */
#include "content/GameContent.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <unistd.h>

using namespace content;

namespace {

// The smallest content that loads: one world with one block, one level of one chunk.
// A chunk left unset has a Zombie boss, so the world defines that kind.
constexpr const char* VALID_WORLDS =
    R"({"worlds": [{"levelBlocksConfig": {"blockChances": [{"blockType": "Stone", "hp": 10, "texture": "stone"}]},
                     "enemies": [{"type": "Zombie", "model": "Zombie"}],
                     "levels": [{"chunks": [{}]}]}]})";
// A complete block, for cases whose fault lies in a chunk or an enemy. It names its texture, so
// Worlds leaves it as it is.
constexpr const char* STONE = R"({"blockType": "Stone", "hp": 10, "texture": "stone"})";
// An empty object is enough because the terrain members have defaults;
// DefaultsFillWhatTheFileLeavesOut checks three of them.
constexpr const char* VALID_TERRAIN = "{}";
// The hp has to be given: a wagon tier without it is refused, and so is an empty list of tiers.
constexpr const char* VALID_TRAIN = R"({"wagonParams": [{"hp": 100}]})";
// Name and body are the members a model must have. The name also has to match the model that the
// worlds' Zombie entry refers to, or the world is refused with an unknown model.
constexpr const char* VALID_ENEMIES = R"({"models": [{"name": "Zombie", "body": {}}]})";
constexpr const char* ZOMBIE_ONLY = R"([{"type": "Zombie", "model": "Zombie"}])";

/// A block table of these blocks; each is given a texture unless it names one (the loader needs one).
std::string Worlds(std::string block, const std::string& chunk = "{}", const std::string& enemies = ZOMBIE_ONLY) {
    // Puts a texture right after the opening brace of a block that lacks one, so {"blockType":
    // "Gold", "hp": 10} becomes {"texture": "stone", "blockType": "Gold", "hp": 10}. The look for
    // an existing texture stops at the block's closing brace, so a neighbour's texture does not
    // count. The search resumes one character further on, and the changed block no longer matches
    // the pattern. A block that starts with another member, like {"hp": 10}, is left without a
    // texture.
    for (size_t at = block.find(R"({"blockType")"); at != std::string::npos; at = block.find(R"({"blockType")", at + 1))
        if (block.substr(at, block.find('}', at) - at).find("texture") == std::string::npos)
            block.insert(at + 1, R"("texture": "stone", )");
    // The pieces are pasted in as raw text between the array brackets. An empty block string
    // therefore gives an empty block table, and "{}, {...}" as the chunk gives a level of two
    // chunks.
    return R"({"worlds": [{"levelBlocksConfig": {"blockChances": [)" + block + R"(]}, "enemies": )" +
           enemies + R"(, "levels": [{"chunks": [)" + chunk + "]}]}]}";
}

// Takes the members of a model without braces: "speed": 500 becomes {"name": "Zombie", "body": {},
// "speed": 500}. At least one member is needed, as an empty string would leave a trailing comma
// and malformed JSON.
std::string Enemies(const std::string& model) {
    // The body is required, but adding one beside the caller's own would give the key twice, which
    // the loader refuses before it gets to the fault under test.
    const std::string body = model.find("\"body\"") == std::string::npos ? R"("body": {}, )" : "";
    return R"({"models": [{"name": "Zombie", )" + body + model + "}]}";
}

// The text replaces the whole file and is not merged into the valid one, so it must be sound in
// everything but the fault the case is about.
struct BrokenCase {
    // Becomes part of the test's name and of its temporary folder, so it must be unique and made
    // of letters, digits or underscores.
    const char* name;
    const char* file;                // the file that is broken
    std::optional<std::string> text; // none: the file is missing
    const char* path;
    const char* message; // a fragment of the message
};

// Gives a case a folder with four content files: train and enemies from SetUp, worlds and terrain
// from the test body. There is no weapons.json, tutorial.json, drills.json or shop.json, so a case
// passes only when the loader reports its fault ahead of anything about those files. A new case
// for one of them needs a fuller folder.
class BrokenContent : public testing::TestWithParam<BrokenCase> {
  protected:
    void SetUp() override {
        // The process id keeps runs in separate processes apart, and the case name keeps the cases
        // of one process apart.
        _dir = std::filesystem::temp_directory_path() /
               ("ironbore_content_" + std::to_string(getpid()) + "_" + GetParam().name);
        std::filesystem::create_directories(_dir);
        Write("train.json", VALID_TRAIN);
        Write("enemies.json", VALID_ENEMIES);
    }
    // GoogleTest calls this after a failed ASSERT too, so the folder does not outlive a failing
    // case.
    void TearDown() override { std::filesystem::remove_all(_dir); }
    // The temporary stream is closed at the end of the statement, which puts the text on disk
    // before the loader opens the file. Opening it also truncates, so a second write replaces the
    // first.
    void Write(const std::string& file, const std::string& text) const { std::ofstream(_dir / file) << text; }

    std::filesystem::path _dir;
};

} // namespace

TEST(GameContent, ShippedContentLoadsWithRisingDifficulty) {
    const ContentLoadResult result = LoadGameContent(DefaultContentDir());
    ASSERT_TRUE(result.Ok()) << result.error->ToString();
    const GameContent& content = *result.content;
    // An ASSERT, because the code below indexes worlds[0] and a shorter list would leave little to
    // compare.
    ASSERT_GE(content.worlds.size(), 3u);

    // Counts the filled rows alone; a chunk's emptyRows add nothing to a level's length here.
    const auto rowsOf = [](const LevelConfig& level) {
        int rows = 0;
        for (const ChunkConfig& chunk : level.chunks)
            rows += chunk.fillRows;
        return rows;
    };
    // The mean hit points of a drawn block, weighted by dropChance. Dividing by the sum of the
    // chances means they need not add up to 1: 10 hp at 0.5 and 20 hp at 0.25 give 10 / 0.75,
    // about 13.3. The sum is above zero because the loader refuses a table in which every
    // dropChance is 0.
    const auto meanHpOf = [](const WorldConfig& world) {
        float weighted = 0.0f, total = 0.0f;
        for (const LevelBlock& block : world.levelBlocksConfig.blockChances) {
            weighted += block.dropChance * block.hp;
            total += block.dropChance;
        }
        return weighted / total;
    };
    for (size_t w = 0; w < content.worlds.size(); ++w) {
        const WorldConfig& world = content.worlds[w];
        SCOPED_TRACE(world.worldName);
        ASSERT_EQ(world.levels.size(), 5u);
        // Rows must rise strictly from level to level inside a world. Between worlds the first
        // levels are compared with each other, so a world may open with a shorter level than the
        // one that closed the world before.
        for (size_t l = 1; l < world.levels.size(); ++l)
            EXPECT_GT(rowsOf(world.levels[l]), rowsOf(world.levels[l - 1]));
        if (w > 0) {
            EXPECT_GT(rowsOf(world.levels[0]), rowsOf(content.worlds[w - 1].levels[0]));
            EXPECT_GT(meanHpOf(world), meanHpOf(content.worlds[w - 1]));
        }
        for (const LevelBlock& block : world.levelBlocksConfig.blockChances)
            EXPECT_GT(block.coinsForDestroy, 0);
    }
    // The level-0 drill deals 5 per second: a block of the first world takes a few seconds.
    const float seconds = meanHpOf(content.worlds[0]) / 5.0f;
    // At 5 damage per second, the two bounds hold the first world's mean hit points between 7.5
    // and 25.
    EXPECT_GE(seconds, 1.5f);
    EXPECT_LE(seconds, 5.0f);
    // The loader asks for five crack overlays, as the FourCrackStages case shows.
    EXPECT_EQ(content.terrain.destroyTextures.size(), 5u);
    EXPECT_EQ(content.terrain.obsidianBlock.blockType, BlockType::Obsidian);
}

TEST(GameContent, EachShippedWorldIsItsOwnAndEveryWeaponComesBeforeTheLast) {
    const ContentLoadResult result = LoadGameContent(DefaultContentDir());
    ASSERT_TRUE(result.Ok()) << result.error->ToString();
    const GameContent& content = *result.content;
    ASSERT_GE(content.worlds.size(), 5u);
    // How deep a world's block draw reaches: the mean rank of its blocks, stone 1 to diamond 7
    // and obsidian 8.
    const auto deepShareOf = [](const WorldConfig& world) {
        // The rank is weighted like the hit points above: stone at 0.75 and diamond at 0.25 give
        // 0.75 + 1.75, a depth of 2.5.
        float deep = 0.0f, total = 0.0f;
        for (const LevelBlock& block : world.levelBlocksConfig.blockChances) {
            // The enumeration's own values serve as ranks, so reordering BlockType changes this
            // measure. Obsidian is ranked by hand, which puts it above diamond whatever its value
            // is.
            const int rank = block.blockType == BlockType::Obsidian ? 8 : static_cast<int>(block.blockType);
            total += block.dropChance;
            deep += block.dropChance * static_cast<float>(rank);
        }
        return deep / total;
    };
    for (size_t w = 0; w < content.worlds.size(); ++w) {
        const WorldConfig& world = content.worlds[w];
        SCOPED_TRACE(world.worldName);
        // Compares the world with all earlier ones and not just its neighbour, so an icon or
        // colour may not come back later in the game.
        for (size_t v = 0; v < w; ++v) {
            const WorldConfig& other = content.worlds[v];
            EXPECT_NE(world.worldIconPreview, other.worldIconPreview);
            EXPECT_NE(world.groundColor, other.groundColor);
            EXPECT_NE(world.skyColor, other.skyColor);
        }
        if (w > 0) {
            // Neighbours are enough here, since a strict rise from each world to the next orders
            // them all.
            EXPECT_GT(deepShareOf(world), deepShareOf(content.worlds[w - 1]));
        }
    }
    // Meant for a weapon the shipped file contains, as the result of Find is dereferenced straight
    // away.
    const auto unlock = [&content](WeaponType type) { return content.weapons.Find(type)->unlockWorldIndex; };
    // With five worlds the index must be below 4, so 3 is the latest unlock allowed, and that is
    // where the Missile is expected. The size is cast to int to keep the comparison signed.
    for (const WeaponConfig& weapon : content.weapons.weapons)
        EXPECT_LT(weapon.unlockWorldIndex, static_cast<int>(content.worlds.size()) - 1) << weapon.title;
    EXPECT_EQ(unlock(WeaponType::Missile), 3);
}

TEST(GameContent, DefaultsFillWhatTheFileLeavesOut) {
    const auto dir =
        std::filesystem::temp_directory_path() / ("ironbore_content_defaults_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    // The block gives its kind and hit points, and Worlds adds the texture; its name, chance and
    // coins are left to the defaults. The first chunk is wholly unset and the second sets two
    // members, which shows defaults and given values side by side.
    std::ofstream(dir / "worlds.json")
        << Worlds(R"({"blockType": "Gold", "hp": 10})", R"({}, {"fillRows": 4, "bossType": "None"})");
    std::ofstream(dir / "terrain.json") << VALID_TERRAIN;
    std::ofstream(dir / "train.json") << VALID_TRAIN;
    {
        // The shipped weapons, every one unlocked in the one world this content has.
        nlohmann::json weapons;
        std::ifstream(std::filesystem::path(DefaultContentDir()) / "weapons.json") >> weapons;
        // World 0 is the one world here, and an unlock index without a world is refused, so the
        // shipped indexes cannot be kept.
        for (nlohmann::json& weapon : weapons["weapons"])
            weapon["unlockWorldIndex"] = 0;
        std::ofstream(dir / "weapons.json") << weapons.dump();
    }
    std::ofstream(dir / "enemies.json") << VALID_ENEMIES;
    // The step names must be ones the game completes, which the shipped tutorial satisfies.
    std::filesystem::copy_file(std::filesystem::path(DefaultContentDir()) / "tutorial.json",
                               dir / "tutorial.json");
    // An icon is what a drill preset must bring; the size and ridges checked below come from the
    // defaults.
    std::ofstream(dir / "drills.json") << R"({"drillersPresets": [{"iconSprite": "a"}, {"iconSprite": "b"}]})";
    // The AddDrill upgrade has to be listed or the shop is refused. Costs are left out so that
    // their defaults can be checked.
    std::ofstream(dir / "shop.json") << R"({"upgrades": [{"title": "Wagon", "upgradeType": "AddWagon"},
                                                      {"title": "Tier", "upgradeType": "UpgradeWagon"},
                                                      {"title": "Drill", "upgradeType": "AddDrill"}]})";
    const ContentLoadResult result = LoadGameContent(dir.string());
    // The folder is removed before the first ASSERT, which would leave the test early on a
    // failure. The result no longer needs the files, as the content is already in memory.
    std::filesystem::remove_all(dir);
    ASSERT_TRUE(result.Ok()) << result.error->ToString();
    const MergeDrillerPreset& drill = result.content->drills.drillersPresets[1];
    // Compared exactly, so the default has to be the very float that 0.55f denotes.
    EXPECT_EQ(drill.size, 0.55f);
    EXPECT_EQ(drill.ridges, 0);
    EXPECT_EQ(result.content->shop.upgrades[0].cost, 100.0);
    EXPECT_EQ(result.content->shop.upgrades[0].costFactorPerLevel, 1.5f);

    const LevelBlock& block = result.content->worlds[0].levelBlocksConfig.blockChances[0];
    // A block without a blockName takes the name of its type.
    EXPECT_EQ(block.blockName, "Gold");
    EXPECT_EQ(block.dropChance, 0.5f);
    EXPECT_EQ(block.coinsForDestroy, 1);

    const LevelConfig& level = result.content->worlds[0].levels[0];
    const std::vector<ChunkPattern> patterns = level.GetChunkPatterns();
    const std::vector<EnemyStage> stages = level.GetEnemyStages();
    // The sizes are asserted before the lists are indexed. Both lists hold one entry per chunk, so
    // the same index means the same chunk in patterns and stages.
    ASSERT_EQ(patterns.size(), 2u);
    ASSERT_EQ(stages.size(), 2u);
    EXPECT_EQ(patterns[0].fillRows, 10);
    EXPECT_EQ(patterns[0].emptyRows, 3);
    EXPECT_EQ(patterns[1].fillRows, 4);
    EXPECT_EQ(stages[0].boss, EnemyType::Zombie); // the enumeration's zero, as an unset chunk has it
    EXPECT_EQ(stages[1].boss, EnemyType::None);
    EXPECT_EQ(stages[0].countPerSecond, 1.0f);

    const TerrainConfig& terrain = result.content->terrain;
    EXPECT_EQ(terrain.blocksPerRow, 5);
    EXPECT_EQ(terrain.chestCount, 5);
    EXPECT_EQ(terrain.maxRowsOnScreen, 20);
}

// The folder is made valid first and then damaged in one file, so that the error can be tied to
// that file.
TEST_P(BrokenContent, StopsWithOneMessageNamingFilePathAndProblem) {
    const BrokenCase& c = GetParam();
    Write("worlds.json", VALID_WORLDS);
    Write("terrain.json", VALID_TERRAIN);
    // Removing the file is the whole change for a case without text. For the others the file is
    // then written anew.
    std::filesystem::remove(_dir / c.file);
    if (c.text) Write(c.file, *c.text);

    const ContentLoadResult result = LoadGameContent(_dir.string());
    ASSERT_FALSE(result.Ok());
    ASSERT_TRUE(result.error.has_value());
    const ContentError& error = *result.error;
    // The full path is compared, built from the same folder that was handed to the loader. Where
    // worlds.json names a model or an enemy that is not defined, the fault is expected at the
    // place that names it and not in enemies.json.
    EXPECT_EQ(error.file, (_dir / c.file).string());
    EXPECT_EQ(error.path, c.path);
    EXPECT_NE(error.message.find(c.message), std::string::npos) << error.message;
    // Pins the exact form of the printed error: file, path and message, joined by a colon and a
    // space.
    EXPECT_EQ(error.ToString(), error.file + ": " + error.path + ": " + error.message);
}

// A fault in the text itself or a missing file is reported at "$", the root, and a missing member
// at the object that lacks it. In the Malformed case the text {"worlds": [} has its closing brace
// as the 13th character, where a value or the end of the array was due, hence column 13. Bounds
// matter beside the overflow check: 1e400 does not fit a double and fails in parsing, while 3e38
// is a finite float and is stopped by the limit on hp.
INSTANTIATE_TEST_SUITE_P(
    GameContent, BrokenContent,
    testing::Values(
        BrokenCase{"MissingWorlds", "worlds.json", std::nullopt, "$", "cannot open the file"},
        BrokenCase{"MissingTerrain", "terrain.json", std::nullopt, "$", "cannot open the file"},
        BrokenCase{"Malformed", "worlds.json", R"({"worlds": [})", "$",
                   "malformed JSON: parse error at line 1, column 13"},
        BrokenCase{"NotAnObject", "worlds.json", "[]", "$", "expected an object, found an array"},
        BrokenCase{"NoWorlds", "worlds.json", R"({"worlds": []})", "$.worlds", "there are no worlds"},
        BrokenCase{"WorldsMissing", "worlds.json", "{}", "$", "missing member \"worlds\""},
        BrokenCase{"UnknownBlockType", "worlds.json", Worlds(R"({"blockType": "Granite"})"),
                   "$.worlds[0].levelBlocksConfig.blockChances[0].blockType",
                   "unknown block type \"Granite\" (known: None, Stone, Coal"},
        BrokenCase{"NegativeChance", "worlds.json",
                   Worlds(R"({"blockType": "Stone", "hp": 10, "dropChance": -0.5})"),
                   "$.worlds[0].levelBlocksConfig.blockChances[0].dropChance",
                   "must not be negative, found -0.5"},
        BrokenCase{"NegativeCoins", "worlds.json",
                   Worlds(R"({"blockType": "Stone", "hp": 10, "coinsForDestroy": -3})"),
                   "$.worlds[0].levelBlocksConfig.blockChances[0].coinsForDestroy",
                   "must not be negative, found -3"},
        BrokenCase{"NegativeRows", "worlds.json", Worlds(STONE, R"({"fillRows": -1})"),
                   "$.worlds[0].levels[0].chunks[0].fillRows", "must not be negative, found -1"},
        BrokenCase{"FractionalRows", "worlds.json", Worlds(STONE, R"({"emptyRows": 2.5})"),
                   "$.worlds[0].levels[0].chunks[0].emptyRows", "expected a whole number, found 2.5"},
        BrokenCase{"RowsAsText", "worlds.json", Worlds(STONE, R"({"fillRows": "ten"})"),
                   "$.worlds[0].levels[0].chunks[0].fillRows", "expected a whole number, found a string"},
        BrokenCase{"NegativeSpawnChance", "worlds.json",
                   Worlds(STONE, R"({"enemyPreset": [{"enemyType": "Zombie", "spawnChance": -1}]})"),
                   "$.worlds[0].levels[0].chunks[0].enemyPreset[0].spawnChance", "must not be negative"},
        BrokenCase{"UnknownEnemyType", "worlds.json", Worlds(STONE, R"({"bossType": "Dragon"})"),
                   "$.worlds[0].levels[0].chunks[0].bossType", "unknown enemy type \"Dragon\""},
        BrokenCase{"MisspeltMember", "worlds.json", Worlds(STONE, R"({"fillRow": 4})"),
                   "$.worlds[0].levels[0].chunks[0]", "unknown member \"fillRow\""},
        BrokenCase{"EmptyBlockTable", "worlds.json", Worlds(""), "$.worlds[0].levelBlocksConfig.blockChances",
                   "the block table is empty"},
        BrokenCase{
            "LevelWithoutChunks", "worlds.json",
            R"({"worlds": [{"levelBlocksConfig": {"blockChances": [{"blockType": "Stone", "hp": 10, "texture": "stone"}]}, "levels": [{"chunks": []}]}]})",
            "$.worlds[0].levels[0].chunks", "the level has no chunks"},
        BrokenCase{
            "WorldWithoutLevels", "worlds.json",
            R"({"worlds": [{"levelBlocksConfig": {"blockChances": [{"blockType": "Stone", "hp": 10, "texture": "stone"}]}}]})",
            "$.worlds[0]", "the world has no levels"},
        BrokenCase{"TooFewColumns", "terrain.json", R"({"blocksPerRow": 2})", "$.blocksPerRow",
                   "must be at least 3, found 2"},
        BrokenCase{"NegativeChestCount", "terrain.json", R"({"chestCount": -1})", "$.chestCount",
                   "must not be negative"},
        BrokenCase{"FourCrackStages", "terrain.json", R"({"destroyTextures": ["a", "b", "c", "d"]})",
                   "$.destroyTextures", "needs 5 crack overlays"},
        BrokenCase{"ZeroBlockSize", "terrain.json", R"({"blockSize": 0})", "$.blockSize",
                   "must be at least 0.25, found 0"},
        // Numbers a designer would never mean, which would hang the start or a run.
        BrokenCase{"NumberBeyondDouble", "worlds.json", Worlds(R"({"blockType": "Stone", "hp": 1e400})"), "$",
                   "number overflow"},
        BrokenCase{"HugeBlockSize", "terrain.json", R"({"blockSize": 1e10})", "$.blockSize",
                   "must be at most 10"},
        BrokenCase{"HugeRow", "terrain.json", R"({"blocksPerRow": 1000000})", "$.blocksPerRow",
                   "must be at most 15"},
        BrokenCase{"ChestsBeyondTheLanes", "terrain.json", R"({"chestCount": 1000000})", "$.chestCount",
                   "must be at most 3"},
        BrokenCase{"HugeChunk", "worlds.json", Worlds(STONE, R"({"fillRows": 1000000})"),
                   "$.worlds[0].levels[0].chunks[0].fillRows", "must be at most 200"},
        BrokenCase{"EndlessBlock", "worlds.json", Worlds(R"({"blockType": "Stone", "hp": 3e38})"),
                   "$.worlds[0].levelBlocksConfig.blockChances[0].hp", "must be at most"},
        BrokenCase{"StandingTrain", "train.json", R"({"wagonParams": [{"hp": 100}], "playerMovementSpeed": 0})",
                   "$.playerMovementSpeed", "must be greater than 0"},
        BrokenCase{"RunawayTrain", "train.json", R"({"wagonParams": [{"hp": 100}], "playerMovementSpeed": 3e38})",
                   "$.playerMovementSpeed", "must be at most 20"},
        BrokenCase{"NowhereToGo", "train.json", R"({"wagonParams": [{"hp": 100}], "moveVector": [0, 0, 0]})",
                   "$.moveVector", "must point somewhere"},
        // Content that loads but cannot be what the designer meant.
        BrokenCase{"DuplicateKey", "terrain.json", R"({"blockSize": 1, "blockSize": 2})", "$.blockSize",
                   "the key is given twice"},
        BrokenCase{"DuplicateKeyDeepInside", "worlds.json",
                   Worlds(R"({"blockType": "Stone", "hp": 10, "hp": 20})"),
                   "$.worlds[0].levelBlocksConfig.blockChances[0].hp", "the key is given twice"},
        BrokenCase{"BlockWithoutKind", "worlds.json", Worlds(R"({"hp": 10})"),
                   "$.worlds[0].levelBlocksConfig.blockChances[0]", "missing member \"blockType\""},
        BrokenCase{"BlockOfNoKind", "worlds.json", Worlds(R"({"blockType": "None", "hp": 10})"),
                   "$.worlds[0].levelBlocksConfig.blockChances[0].blockType", "\"None\" is not a block"},
        BrokenCase{"BlockWithoutHitPoints", "worlds.json", Worlds(R"({"blockType": "Stone", "hp": 0})"),
                   "$.worlds[0].levelBlocksConfig.blockChances[0].hp", "must be greater than 0"},
        BrokenCase{"WallDrawnAsAnOre", "terrain.json",
                   R"({"obsidianBlock": {"blockType": "Diamond", "hp": 5, "texture": "diamond"}})", "$.obsidianBlock.blockType",
                   "must be \"Obsidian\""},
        BrokenCase{"NoBlockCanBeDrawn", "worlds.json",
                   Worlds(R"({"blockType": "Stone", "hp": 10, "dropChance": 0})"),
                   "$.worlds[0].levelBlocksConfig.blockChances", "every dropChance is 0"},
        BrokenCase{"SpawnChanceAboveOne", "worlds.json",
                   Worlds(STONE, R"({"enemyPreset": [{"enemyType": "Zombie", "spawnChance": 5}]})"),
                   "$.worlds[0].levels[0].chunks[0].enemyPreset[0].spawnChance", "must be at most 1"},
        BrokenCase{"BlockDefinedTwice", "worlds.json", Worlds(std::string(STONE) + ", " + STONE),
                   "$.worlds[0].levelBlocksConfig.blockChances[1].blockType",
                   "block \"Stone\" is defined twice"},
        BrokenCase{"EnemyDefinedTwice", "worlds.json",
                   R"({"worlds": [{"levelBlocksConfig": {"blockChances": [{"blockType": "Stone", "hp": 10, "texture": "stone"}]},
                       "enemies": [{"type": "Zombie"}, {"type": "Zombie"}], "levels": [{"chunks": [{}]}]}]})",
                   "$.worlds[0].enemies[1].type", "enemy \"Zombie\" is defined twice"},
        BrokenCase{
            "WorldDefinedTwice", "worlds.json",
            R"({"worlds": [{"worldName": "Mines", "levelBlocksConfig": {"blockChances": [{"blockType": "Stone", "hp": 10, "texture": "stone"}]},
                                   "enemies": [{"type": "Zombie"}], "levels": [{"chunks": [{}]}]},
                                  {"worldName": "Mines", "levelBlocksConfig": {"blockChances": [{"blockType": "Stone", "hp": 10, "texture": "stone"}]},
                                   "enemies": [{"type": "Zombie"}], "levels": [{"chunks": [{}]}]}]})",
            "$.worlds[1].worldName", "world \"Mines\" is defined twice"},
        BrokenCase{"EnemyTheWorldLacks", "worlds.json",
                   Worlds(STONE, R"({"bossType": "None", "enemyPreset": [{"enemyType": "MiniBoss"}]})"),
                   "$.worlds[0].levels[0].chunks[0].enemyPreset[0].enemyType",
                   "enemy \"MiniBoss\" is not among the world's enemies"},
        BrokenCase{"BossTheWorldLacks", "worlds.json", Worlds(STONE, R"({"bossType": "Boss"})"),
                   "$.worlds[0].levels[0].chunks[0].bossType",
                   "boss \"Boss\" is not among the world's enemies"},
        BrokenCase{"MissingTrain", "train.json", std::nullopt, "$", "cannot open the file"},
        BrokenCase{"NoWagonTiers", "train.json", R"({"wagonParams": []})", "$.wagonParams",
                   "there are no wagon tiers"},
        BrokenCase{"WagonWithoutHitPoints", "train.json", R"({"wagonParams": [{"hp": 0}]})",
                   "$.wagonParams[0].hp", "must be greater than 0"},
        BrokenCase{"TooFewWagonSlots", "train.json",
                   R"({"wagonParams": [{"hp": 100}], "wagonPositions": [[0, 0, 0]]})", "$.wagonPositions",
                   "needs a position for each of the 5 wagon slots, found 1"},
        BrokenCase{"MissingEnemies", "enemies.json", std::nullopt, "$", "cannot open the file"},
        BrokenCase{"NoEnemyModels", "enemies.json", R"({"models": []})", "$.models",
                   "there are no enemy models"},
        BrokenCase{"TwoModelsOfOneName", "enemies.json",
                   R"({"models": [{"name": "Zombie", "body": {}}, {"name": "Zombie", "body": {}}]})", "$.models[1].name",
                   "a second model named \"Zombie\""},
        BrokenCase{"NamelessModel", "enemies.json", R"({"models": [{"speed": 2}]})", "$.models[0].name",
                   "a model needs a name"},
        BrokenCase{"NegativeAttackRadius", "enemies.json", Enemies(R"("attackRadius": -1)"),
                   "$.models[0].attackRadius", "must not be negative, found -1"},
        BrokenCase{"RunawaySpeed", "enemies.json", Enemies(R"("speed": 500)"), "$.models[0].speed",
                   "must be at most 50, found 500"},
        BrokenCase{"ZeroAttackRate", "enemies.json", Enemies(R"("attackRate": 0)"), "$.models[0].attackRate",
                   "must be at least 0.01"},
        BrokenCase{"BlowAfterTheClip", "enemies.json",
                   Enemies(R"("attackLength": 0.5, "attackHitTime": 0.8)"), "$.models[0].attackHitTime",
                   "the blow must land within the attack clip"},
        BrokenCase{"ColourAboveOne", "enemies.json", Enemies(R"("body": {"skinColor": [1, 1, 2, 1]})"),
                   "$.models[0].body.skinColor[2]", "must be within 0 and 1, found 2"},
        BrokenCase{"ColourOfThreeChannels", "enemies.json", Enemies(R"("deathEffect": {"color": [1, 1, 1]})"),
                   "$.models[0].deathEffect.color", "expected an array of 4 numbers"},
        BrokenCase{"HealthBarAsNumber", "enemies.json", Enemies(R"("healthBar": 1)"), "$.models[0].healthBar",
                   "expected a boolean"},
        BrokenCase{"UnknownModel", "worlds.json",
                   Worlds(STONE, "{}", R"([{"type": "Zombie", "model": "Ghoul"}])"),
                   "$.worlds[0].enemies[0].model", "no enemy model named \"Ghoul\""},
        BrokenCase{
            "KindDefinedTwice", "worlds.json",
            Worlds(STONE, "{}",
                   R"([{"type": "Zombie", "model": "Zombie"}, {"type": "Zombie", "model": "Zombie"}])"),
            "$.worlds[0].enemies[1].type", "enemy \"Zombie\" is defined twice"},
        BrokenCase{"SpawnOfAnUndefinedKind", "worlds.json",
                   Worlds(STONE, R"({"bossType": "None", "enemyPreset": [{"enemyType": "ZombieElite"}]})"),
                   "$.worlds[0].levels[0].chunks[0].enemyPreset[0].enemyType",
                   "enemy \"ZombieElite\" is not among the world's enemies"},
        BrokenCase{"BossOfAnUndefinedKind", "worlds.json", Worlds(STONE, R"({"bossType": "Boss"})"),
                   "$.worlds[0].levels[0].chunks[0].bossType",
                   "boss \"Boss\" is not among the world's enemies"},
        BrokenCase{"HugeSpawnChance", "worlds.json",
                   Worlds(STONE, R"({"enemyPreset": [{"enemyType": "Zombie", "spawnChance": 5000}]})"),
                   "$.worlds[0].levels[0].chunks[0].enemyPreset[0].spawnChance",
                   "must be at most 1, found 5000"}),
    [](const testing::TestParamInfo<BrokenCase>& info) { return std::string(info.param.name); });

TEST(TrainContent, ShippedTrainHasRisingTiersAndTheDrillDamageTable) {
    const ContentLoadResult result = LoadGameContent(DefaultContentDir());
    ASSERT_TRUE(result.Ok()) << result.error->ToString();
    const TrainConfig& train = result.content->train;
    // With fewer than two tiers the loop below would compare nothing and the test would pass
    // without proving a rise.
    ASSERT_GE(train.wagons.wagonParams.size(), 2u);
    for (size_t t = 1; t < train.wagons.wagonParams.size(); ++t)
        EXPECT_GT(train.wagons.wagonParams[t].hp, train.wagons.wagonParams[t - 1].hp);
    EXPECT_GE(train.wagonPositions.size(), 5u);
    // One entry for each drill level from 0 to 20, so the table and the loop bound must change
    // together. The first entry is the 5 that ShippedContentLoadsWithRisingDifficulty divides by
    // to estimate how long a block lasts.
    const int expected[] = {5, 6, 7, 8, 9, 10, 12, 13, 15, 18, 20, 23, 27, 31, 35, 41, 47, 54, 62, 71, 82};
    for (int level = 0; level <= 20; ++level)
        EXPECT_EQ(MergeDrillerPreset::GetDamage(level), static_cast<float>(expected[level]))
            << "level " << level;
}

TEST(EnemyContent, ShippedModelsGrowByKindAndOnlyTheBigOnesShowTheirHealth) {
    const ContentLoadResult result = LoadGameContent(DefaultContentDir());
    ASSERT_TRUE(result.Ok()) << result.error->ToString();
    const EnemiesContent& enemies = result.content->enemies;
    // Listed from smallest to largest; the order matters because each model is compared with the
    // one before it.
    const char* const byKind[] = {"Zombie", "ZombieElite", "MiniBoss", "Boss"};
    const EnemyModelConfig* previous = nullptr;
    for (const char* name : byKind) {
        SCOPED_TRACE(name);
        const EnemyModelConfig* model = enemies.FindModel(name);
        // FindModel gives null for a name it does not know, and the lines below dereference the
        // model.
        ASSERT_NE(model, nullptr);
        // Both "MiniBoss" and "Boss" end with "Boss", so those two must show a health bar while
        // the two zombies must not.
        EXPECT_EQ(model->healthBar, std::string(name).ends_with("Boss"));
        // Equality is allowed: a blow may land on the last moment of the clip.
        EXPECT_LE(model->attackHitTime, model->attackLength);
        // Null on the first pass, when there is no smaller kind to compare with. Later it points
        // into the loaded content, which lives until the test ends.
        if (previous) {
            EXPECT_GT(model->scale, previous->scale);
            EXPECT_GT(model->hp, previous->hp);
            EXPECT_GT(model->damage, previous->damage);
            EXPECT_GT(model->attackRadius, previous->attackRadius) << "a bigger body strikes from further";
        }
        previous = model;
    }
    // Enemies come from behind: every kind must outrun the train to reach it.
    for (const EnemyModelConfig& model : enemies.models)
        EXPECT_GT(model.speed, result.content->train.playerMovementSpeed) << model.name;
}

TEST(EnemyContent, ShippedLevelsSpawnFasterLevelByLevelAndEndOnABossOnceTheFirstTwoArePast) {
    const ContentLoadResult result = LoadGameContent(DefaultContentDir());
    ASSERT_TRUE(result.Ok()) << result.error->ToString();
    // A plain mean over the chunks, whatever their number of rows: rates of 1 and 2 give 1.5. The
    // division is sound because the loader refuses a level without chunks.
    const auto meanRate = [](const LevelConfig& level) {
        float sum = 0.0f;
        for (const ChunkConfig& chunk : level.chunks)
            sum += chunk.countPerSecond;
        return sum / static_cast<float>(level.chunks.size());
    };
    // Counts levels across all worlds, while l starts again in each one. Only the first two levels
    // of the whole game may end without a boss; the first level of the second world already needs
    // one.
    int levelNumber = 0;
    for (const WorldConfig& world : result.content->worlds)
        for (size_t l = 0; l < world.levels.size(); ++l, ++levelNumber) {
            SCOPED_TRACE(world.worldName + " level " + std::to_string(l));
            if (l > 0) {
                // Rates are compared inside a world, so a new world may start slower than the last
                // one ended.
                EXPECT_GT(meanRate(world.levels[l]), meanRate(world.levels[l - 1]));
            }
            if (levelNumber >= 2) {
                // Looks at the last chunk alone, so bosses in earlier chunks are neither required
                // nor forbidden. A chunk that leaves bossType unset counts as having a Zombie
                // boss, and what fails here is an explicit "None".
                EXPECT_NE(world.levels[l].chunks.back().bossType, EnemyType::None);
            }
        }
}
