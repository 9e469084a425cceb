/*
 * Checks the track a ChunkGenerator lays ahead of the train: the order of its rows, chests,
 * checkpoints and finish, the hit points of its blocks and the reuse of old rows. Setup only
 * clears and loads a level; rows appear in the engine frame that follows, depending on where the
 * train stands. Tests therefore move the train, run a frame and read the positions of the spawned
 * objects back as row numbers. The fixture supplies minimal prefabs, since only positions, block
 * state and object counts matter.
 */
#include "game/terrain/ChunkGenerator.h"

#include "engine/core/Engine.h"
#include "game/battle/WorldManager.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

using namespace game;

namespace {

constexpr float STEP = 0.02f;
const glm::quat NO_ROTATION(1.0f, 0.0f, 0.0f, 0.0f);

// Stone gets 10 hit points and obsidian 30 in these tests, so the two kinds can be told apart by
// hit points alone.
content::LevelBlock MakeBlock(content::BlockType type, float hp) {
    content::LevelBlock block;
    block.blockName = content::BlockTypeName(type);
    block.blockType = type;
    block.hp = hp;
    block.dropChance = 1.0f;
    return block;
}

// Chests and checkpoints are only places to these tests, so an empty object with its transform
// will do.
engine::Prefab<engine::Transform> Marker(const char* name) {
    return {name, [](engine::GameObject& root) -> engine::Transform& { return root.GetTransform(); }};
}

// With the defaults (5 columns of size 1), a train at z 0 and a spawn buffer of 10, the first
// row stands at z −10 and the first frame lays the rows up to z 9.
class ChunkGeneratorTest : public testing::Test {
  protected:
    void SetUp() override {
        engine::Scene& scene = engine.GetScene();
        train = &scene.CreateObject("train").GetTransform();
        startPoint = &scene.CreateObject("start").GetTransform();
        finishPoint = &scene.CreateObject("finish").GetTransform();
        generator = &scene.CreateObject("terrain").AddComponent<ChunkGenerator>();
        generator->player = train;
        generator->blockPrefab = {
            "Block", [](engine::GameObject& root) -> Block& { return root.AddComponent<Block>(); }};
        generator->obsidianBlock = MakeBlock(content::BlockType::Obsidian, 30.0f);
        generator->chestPrefab = Marker("Chest");
        generator->checkpointPrefab = Marker("Checkpoint");
        generator->startPoint = startPoint;
        generator->finishPoint = finishPoint;
    }

    // Fields such as chestCount and worldManager must be set before this call, because the first
    // rows are laid in its frame. With stone as the only block definition, the random rows come
    // out the same each run.
    void Start(std::vector<content::ChunkPattern> patterns) {
        generator->Setup({stone}, std::move(patterns));
        engine.Frame(STEP);
    }

    static int Round(float v) { return static_cast<int>(std::lround(v)); }
    // Row 0 is at z −10, so z −4 is row 6. Rounding keeps a small float error from shifting a row.
    int RowOf(float z) const { return Round(z - FIRST_ROW_Z); }

    /// One text per row from the first: O obsidian side or free block, W wall block with its
    /// health bar, S stone, . nothing; then the number of chests.
    std::vector<std::string> Layout() const {
        // The map sorts the rows by number, so the text does not depend on the order in which
        // blocks were spawned.
        std::map<int, std::string> rows;
        for (const Block* block : generator->SpawnedBlocks()) {
            const glm::vec3 p = block->GetTransform().Position();
            // The row starts as five dots when its first block is met; later blocks fill in their
            // own column.
            std::string& row = rows.try_emplace(RowOf(p.z), std::string(5, '.')).first->second;
            const bool obsidian = block->LevelBlock().blockType == content::BlockType::Obsidian;
            // The track is centred on x 0, so adding 2 turns x −2 … 2 into columns 0 … 4. This
            // holds only for five columns of size 1.
            row[static_cast<size_t>(Round(p.x + 2.0f))] =
                obsidian ? (block->EnableHealthBar() ? 'W' : 'O') : 'S';
        }
        std::map<int, int> chests;
        for (const engine::Transform* chest : generator->Chests())
            ++chests[RowOf(chest->Position().z)];
        std::vector<std::string> layout;
        for (const auto& [index, row] : rows) {
            // A skipped row would otherwise vanish from the list and shift the later ones
            // unnoticed.
            EXPECT_EQ(index, static_cast<int>(layout.size())) << "rows must follow each other";
            layout.push_back(chests.contains(index) ? fmt::format("{} +{}", row, chests[index]) : row);
        }
        return layout;
    }

    static constexpr float FIRST_ROW_Z = -10.0f;
    engine::Engine engine;
    engine::Transform* train = nullptr;
    engine::Transform* startPoint = nullptr;
    engine::Transform* finishPoint = nullptr;
    ChunkGenerator* generator = nullptr;
    content::LevelBlock stone = MakeBlock(content::BlockType::Stone, 10.0f);
};

// Row numbers count from the first row laid; finishRow is the one just past the last row.
struct LayoutCase {
    const char* name;
    std::vector<content::ChunkPattern> patterns;
    std::vector<std::string> rows;
    std::vector<int> checkpointRows;
    int finishRow;
};

class ChunkGeneratorLayout : public ChunkGeneratorTest, public testing::WithParamInterface<LayoutCase> {};

// The expected x positions are in spawn order, from left to right.
struct ChestCase {
    int chestCount;
    std::vector<float> xs;
};

class ChunkGeneratorChests : public ChunkGeneratorTest, public testing::WithParamInterface<ChestCase> {};

} // namespace

TEST_P(ChunkGeneratorLayout, LaysPatternsRowByRowWithCheckpointsAndFinish) {
    const LayoutCase& c = GetParam();
    generator->chestCount = 3;
    std::vector<float> seen;
    // Added before Start so that the report of the very first frame is caught.
    generator->onPlayerPositionUpdate.AddListener([&](float z) { seen.push_back(z); });
    Start(c.patterns);
    EXPECT_TRUE(generator->IsGenerationFinished());
    EXPECT_EQ(Layout(), c.rows);

    train->SetPosition(glm::vec3(0.0f, 0.0f, 3.0f));
    float start = 0.0f, finish = 0.0f;
    std::vector<float> checkpoints;
    generator->GenerateProgressPoints(start, finish, checkpoints);
    // The progress points are measured from where the track began, not from where the train is now.
    std::vector<int> checkpointRows;
    // With the train at 3 the points come back 3 higher than their rows stand: the checkpoint of
    // row 6 is reported at −1, not −4. The 3 is taken off before the row is worked out.
    for (float z : checkpoints)
        checkpointRows.push_back(RowOf(z - 3.0f));
    EXPECT_EQ(checkpointRows, c.checkpointRows);
    EXPECT_EQ(RowOf(finish - 3.0f), c.finishRow);
    EXPECT_FLOAT_EQ(start, 3.0f);
    EXPECT_FLOAT_EQ(startPoint->Position().z, 3.0f);
    EXPECT_FLOAT_EQ(finishPoint->Position().z, finish);

    engine.Frame(STEP); // the position is reported after generation has finished, too
    EXPECT_EQ(seen, (std::vector<float>{0.0f, 3.0f}));
}

// A pattern takes its filled rows, one wall row, its empty rows and one closing row: 4 + 1 + 3 + 1
// = 9 in the first case, so the finish is at row 9. The checkpoint is at the wall row + 1 + half
// the empty rows, rounded down: 4 + 1 + 1 = 6. Chests share that row, but a pattern without empty
// rows gets none, as row 7 of the last case shows.
INSTANTIATE_TEST_SUITE_P(
    ChunkGenerator, ChunkGeneratorLayout,
    testing::Values(LayoutCase{"FourFilledThreeEmpty",
                               {{"", 4, 3}},
                               {"OSSSO", "OSSSO", "OSSSO", "OSSSO", "OWWWO", "O...O", "O...O +3", "O...O",
                                "O...O"},
                               {6},
                               9},
                    LayoutCase{"NoFilledRowsGoesStraightToTheWall",
                               {{"", 0, 2}},
                               {"OWWWO", "O...O", "O...O +3", "O...O"},
                               {2},
                               4},
                    LayoutCase{"TwoPatterns",
                               {{"", 1, 1}, {"", 2, 0}},
                               {"OSSSO", "OWWWO", "O...O +3", "O...O", "OSSSO", "OSSSO", "OWWWO", "O...O"},
                               {2, 7},
                               8}),
    [](const testing::TestParamInfo<LayoutCase>& info) { return std::string(info.param.name); });

TEST_F(ChunkGeneratorTest, WithoutPatternsTheTrackFillsForEverAndProgressCollapses) {
    Start({});
    EXPECT_EQ(generator->SpawnedBlocks().size(), 100u); // rows −10 … 9, all random
    EXPECT_EQ(Layout().back(), "OSSSO");
    EXPECT_FALSE(generator->IsGenerationFinished());

    // The outputs start with values that cannot be right, so the checks prove that all three are
    // overwritten and the old checkpoint is dropped.
    float start = 1.0f, finish = 1.0f;
    std::vector<float> checkpoints{1.0f};
    generator->GenerateProgressPoints(start, finish, checkpoints);
    EXPECT_FLOAT_EQ(start, 0.0f);
    EXPECT_FLOAT_EQ(finish, FIRST_ROW_Z);
    EXPECT_TRUE(checkpoints.empty());
}

TEST_P(ChunkGeneratorChests, ChestLineIsCentredOnTheTrack) {
    generator->chestCount = GetParam().chestCount;
    Start({{"", 1, 3}});
    std::vector<float> xs;
    for (const engine::Transform* chest : generator->Chests()) {
        xs.push_back(chest->Position().x);
        EXPECT_FLOAT_EQ(chest->Position().y, 0.0f);
        // Row 0 is filled and row 1 is the wall, so the empty rows are 2, 3 and 4.
        EXPECT_EQ(RowOf(chest->Position().z), 3); // the second of three empty rows
    }
    EXPECT_EQ(xs, GetParam().xs);
}

// The first chest stands at −(count − 1) / 2 with one unit between neighbours: three chests begin
// at −1, five at −2.
INSTANTIATE_TEST_SUITE_P(ChunkGenerator, ChunkGeneratorChests,
                         testing::Values(ChestCase{5, {-2.0f, -1.0f, 0.0f, 1.0f, 2.0f}},
                                         ChestCase{3, {-1.0f, 0.0f, 1.0f}}, ChestCase{0, {}}),
                         [](const auto& info) { return std::to_string(info.param.chestCount) + "Chests"; });

TEST_F(ChunkGeneratorTest, WorldFactorRaisesRandomAndWallBlocksButNotSideColumns) {
    auto& worlds = engine.GetScene().CreateObject("worlds").AddComponent<WorldManager>();
    // Three worlds with a level each, so that the indices given to Init exist.
    worlds.worlds.resize(3);
    for (auto& world : worlds.worlds)
        world.levels.resize(1);
    worlds.Init(2, 0);
    generator->worldManager = &worlds;
    Start({{"", 1, 0}});

    std::vector<std::string> hp;
    // The short format hides float noise, so 10 scaled by 1.3 reads as 13.
    for (const Block* block : generator->SpawnedBlocks())
        hp.push_back(fmt::format("{:g}", block->startHp));
    // Random row, wall row, closing row; full hit points are restored at the scaled value.
    EXPECT_EQ(hp, (std::vector<std::string>{"30", "30", "13", "13", "13", "30", "30", "39", "39", "39", "30",
                                            "30"}));
    for (const Block* block : generator->SpawnedBlocks())
        EXPECT_EQ(block->Hp(), block->startHp);
}

TEST_F(ChunkGeneratorTest, RecyclesOldestRowAfterTwentyRows) {
    Start({});
    ASSERT_EQ(generator->SpawnedBlocks().size(), 100u);
    // Copied, because the generator's own list changes as rows are recycled.
    const std::vector<Block*> firstRow(generator->SpawnedBlocks().begin(),
                                       generator->SpawnedBlocks().begin() + 5);

    train->SetPosition(glm::vec3(0.0f, 0.0f, 1.0f)); // one more row
    engine.Frame(STEP);
    EXPECT_EQ(generator->SpawnedBlocks().size(), 100u);
    // The new row was built while the pool was still empty, and only then did the oldest row go
    // into it. That makes 105 blocks in all.
    EXPECT_EQ(generator->PooledBlockCount(), 5u);
    for (Block* block : firstRow)
        EXPECT_FALSE(block->Object().ActiveSelf());
    // Counted after that extra row exists; from here on each new row can be served from the pool.
    const size_t objects = engine.GetScene().ObjectCount();

    train->SetPosition(glm::vec3(0.0f, 0.0f, 2.0f)); // the next row reuses the oldest five
    engine.Frame(STEP);
    for (Block* block : firstRow) {
        EXPECT_TRUE(block->Object().ActiveSelf());
        // With the train at 2 the newest row is at z 11, which is row 21.
        EXPECT_EQ(RowOf(block->GetTransform().Position().z), 21);
    }
    for (int z = 3; z < 40; ++z) { // steady driving makes no new objects
        train->SetPosition(glm::vec3(0.0f, 0.0f, static_cast<float>(z)));
        engine.Frame(STEP);
    }
    EXPECT_EQ(engine.GetScene().ObjectCount(), objects);
    EXPECT_EQ(generator->SpawnedBlocks().size(), 100u);
}

TEST_F(ChunkGeneratorTest, SetupClearsTheLevelAndBrokenBlocksComeBackWhole) {
    Start({{"", 20, 3}});
    // Index 2 is the first middle block, after the two sides: a stone with 10 hit points, so 100
    // damage surely breaks it.
    Block* broken = generator->SpawnedBlocks()[2];
    broken->TakeDamage(100.0f);
    ASSERT_FALSE(broken->Object().ActiveSelf());

    // Drive on until the broken block is recycled and placed again.
    for (int z = 1; z <= 25 && !(broken->Object().ActiveSelf()); ++z) {
        train->SetPosition(glm::vec3(0.0f, 0.0f, static_cast<float>(z)));
        engine.Frame(STEP);
    }
    ASSERT_TRUE(broken->Object().ActiveSelf());
    EXPECT_FALSE(broken->IsDead());
    // Compared with its own startHp, not with 10, since a pooled block may return as another kind.
    EXPECT_EQ(broken->Hp(), broken->startHp);

    const size_t pooled = generator->PooledBlockCount();
    const float trainZ = train->Position().z;
    generator->Setup({stone}, {{"", 1, 1}});
    EXPECT_TRUE(generator->SpawnedBlocks().empty());
    EXPECT_TRUE(generator->Chests().empty());
    engine.Frame(STEP);
    // The new level starts where the train now is, from the pool first; the old blocks are gone.
    ASSERT_EQ(generator->SpawnedBlocks().size(), 14u);
    EXPECT_FLOAT_EQ(generator->SpawnedBlocks().front()->GetTransform().Position().z, trainZ + FIRST_ROW_Z);
    EXPECT_EQ(generator->PooledBlockCount(), 0u);
    // The search includes inactive blocks. Pooled ones are used up first and new ones only fill
    // the gap to 14, so a larger total would mean that blocks of the old level were left behind.
    EXPECT_EQ(engine.GetScene().FindObjectsOfType<Block>(true).size(), std::max<size_t>(pooled, 14u));
}
