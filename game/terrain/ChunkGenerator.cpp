/*
 * Lays the track row by row through a small state machine. Setup resets it and fixes the z of the
 * first row; OnUpdate then calls GenerateRow until the rows reach spawnBuffer ahead of the train.
 * Rows take their blocks from PlaceBlock, which draws on the pool that CullOldBlocks refills, and
 * the caller must run Block::Setup on each, since a reused block still holds its old state.
 * GenerateProgressPoints works out the same row positions in advance, so its arithmetic must match
 * GenerateRow.
 */
#include "game/terrain/ChunkGenerator.h"

#include "engine/core/Engine.h"
#include "game/battle/WorldManager.h"

#include <algorithm>
#include <climits>

namespace game {

namespace {
// Stands in for a missing pattern list: random rows for ever.
const content::ChunkPattern ENDLESS_PATTERN{"", INT_MAX, 0};
} // namespace

void ChunkGenerator::Setup(std::vector<content::LevelBlock> levelBlocks,
                           std::vector<content::ChunkPattern> chunkPatterns) {
    _isGenerationFinished = true;
    ++_placedStamp;
    _levelBlocks = std::move(levelBlocks);
    _chunkPatterns = std::move(chunkPatterns);

    engine::Scene& scene = GetEngine().GetScene();
    // Only placed blocks are destroyed; the switched-off ones in _blockPool stay and serve the new
    // level.
    for (Block* block : _spawnedBlocks)
        scene.Destroy(block->Object());
    _spawnedBlocks.clear();
    for (const auto& chest : _chests)
        if (chest) scene.Destroy(*chest.Get());

    _rowsInSegment = 0;
    _currentPatternIndex = 0;
    _chests.clear();
    _state = GenerationState::Filling;

    _isGenerationFinished = false;
    // Rows begin behind the train: at z 0 with a buffer of 10, no offset and blockSize 1, the next
    // update lays rows from -10 to 9.
    _nextZ = (player ? player->Position().z : 0.0f) - spawnBuffer + startOffsetZ;
}

void ChunkGenerator::OnUpdate() {
    if (!player) return;
    const float playerZ = player->Position().z;
    // A long frame can need several rows, hence the loop. It relies on blockSize being above zero,
    // as _nextZ would otherwise never reach the horizon.
    while (!_isGenerationFinished && _nextZ < playerZ + spawnBuffer) {
        GenerateRow(_nextZ);
        _nextZ += blockSize;
    }
    onPlayerPositionUpdate.Invoke(playerZ);
}

const content::ChunkPattern& ChunkGenerator::CurrentPattern() const {
    if (_currentPatternIndex < 0 || _currentPatternIndex >= static_cast<int>(_chunkPatterns.size()))
        return ENDLESS_PATTERN;
    return _chunkPatterns[static_cast<size_t>(_currentPatternIndex)];
}

// Lays one row and leaves the state ready for the next call. With fillRows 3 and emptyRows 4, rows
// 0 to 2 are filled, 3 is the wall, 4 to 7 are empty and 8 closes the pattern.
void ChunkGenerator::GenerateRow(float z) {
    const content::ChunkPattern& pattern = CurrentPattern();
    switch (_state) {
    case GenerationState::Filling:
        if (_rowsInSegment < pattern.fillRows) {
            SpawnRowWithRandomBlocks(z);
            if (++_rowsInSegment >= pattern.fillRows) {
                _state = GenerationState::ObsidianWall;
                _rowsInSegment = 0;
            }
            break;
        }
        // A pattern without filled rows goes straight to its wall, in this row, rather than
        // stalling the track.
        _state = GenerationState::ObsidianWall;
        _rowsInSegment = 0;
        [[fallthrough]];
    case GenerationState::ObsidianWall:
        SpawnFullObsidianWallRow(z);
        _state = GenerationState::Empty;
        _rowsInSegment = 0;
        break;
    case GenerationState::Empty:
        if (_rowsInSegment < pattern.emptyRows) {
            SpawnEmptyRow(z, pattern.emptyRows);
            ++_rowsInSegment;
            break;
        }
        SpawnSideColumns(z); // the closing row
        _rowsInSegment = 0;
        if (_currentPatternIndex + 1 < static_cast<int>(_chunkPatterns.size())) {
            ++_currentPatternIndex;
            _state = GenerationState::Filling;
        } else {
            // The last pattern is done, so OnUpdate lays nothing more until the next Setup.
            _isGenerationFinished = true;
        }
        break;
    }
    CullOldBlocks();
}

// Centres the row on x 0: five columns of size 1 stand at -2, -1, 0, 1 and 2.
float ChunkGenerator::ColumnX(int column) const {
    return (static_cast<float>(column) - static_cast<float>(blocksPerRow - 1) * 0.5f) * blockSize;
}

float ChunkGenerator::BlockHpFactor() const {
    return worldManager ? worldManager->BlockHpFactor() : 1.0f;
}

Block& ChunkGenerator::PlaceBlock(int column, float z) {
    const glm::vec3 position(ColumnX(column), blockSize * 0.5f, z);
    ++_placedStamp;
    Block* block = nullptr;
    if (!_blockPool.empty()) {
        block = _blockPool.front();
        _blockPool.pop_front();
    } else {
        block = &GetEngine().GetScene().Instantiate(blockPrefab, position, glm::quat(1.0f, 0.0f, 0.0f, 0.0f),
                                                    &GetTransform());
    }
    engine::Transform& transform = block->GetTransform();
    transform.SetPosition(position);
    transform.SetLocalScale(glm::vec3(blockSize));
    // Culling and breaking both switch a block off, so a reused one has to be switched on again.
    block->Object().SetActive(true);
    _spawnedBlocks.push_back(block);
    return *block;
}

// The side walls skip SetStatFactors and so keep the plain hit points of obsidianBlock. The two
// calls fill separate columns only while blocksPerRow is at least 2.
void ChunkGenerator::SpawnSideColumns(float z) {
    PlaceBlock(0, z).Setup(obsidianBlock, false);
    PlaceBlock(blocksPerRow - 1, z).Setup(obsidianBlock, false);
}

void ChunkGenerator::SpawnRowWithRandomBlocks(float z) {
    SpawnSideColumns(z);
    for (int column = 1; column < blocksPerRow - 1; ++column) {
        Block& block = PlaceBlock(column, z);
        block.Setup(CountAndReturnBlockChance(), false);
        // Must follow Setup, which resets startHp to the definition's value: the factor multiplies
        // startHp in place, so a reused block would otherwise compound its old factor.
        block.SetStatFactors(BlockHpFactor());
    }
}

void ChunkGenerator::SpawnFullObsidianWallRow(float z) {
    SpawnSideColumns(z);
    for (int column = 1; column < blocksPerRow - 1; ++column) {
        Block& block = PlaceBlock(column, z);
        block.Setup(obsidianBlock, true);
        block.SetStatFactors(BlockHpFactor());
    }
}

void ChunkGenerator::SpawnEmptyRow(float z, int totalEmptyRows) {
    SpawnSideColumns(z);
    // Of 4 empty rows, the chests go in the one where _rowsInSegment is 2; GenerateRow raises the
    // counter only after this call.
    if (_rowsInSegment != totalEmptyRows / 2 || chestCount <= 0 || !chestPrefab) return;
    // With 7 columns and 3 chests, first is 2 and the chests take columns 2 to 4.
    const int first = (blocksPerRow - chestCount) / 2;
    for (int k = 0; k < chestCount; ++k) {
        const glm::vec3 position(ColumnX(first + k), 0.0f, z);
        engine::Transform& chest = GetEngine().GetScene().Instantiate(
            chestPrefab, position, glm::quat(1.0f, 0.0f, 0.0f, 0.0f), &GetTransform());
        _chests.emplace_back(&chest.Object());
    }
}

// A weighted draw: the dropChance values are relative and need not add up to 100. With weights 1
// and 3, a roll of 2.5 passes the first sum, 1, and picks the second block at 4.
const content::LevelBlock& ChunkGenerator::CountAndReturnBlockChance() {
    // The loader refuses an empty table; the wall block keeps a stray one from crashing.
    if (_levelBlocks.empty()) return obsidianBlock;
    float total = 0.0f;
    for (const content::LevelBlock& block : _levelBlocks)
        total += block.dropChance;
    const float r = GetEngine().GetRandom().Range(0.0f, total);
    float sum = 0.0f;
    for (const content::LevelBlock& block : _levelBlocks) {
        sum += block.dropChance;
        if (r <= sum) return block;
    }
    return _levelBlocks.front();
}

// The limit counts blocks, not rows: 20 rows of 5 give 100, and since empty rows use only two
// blocks, more rows can stand at once. Negative settings are raised to 0 before the cast, which
// would turn them into huge limits.
void ChunkGenerator::CullOldBlocks() {
    const size_t limit =
        static_cast<size_t>(std::max(maxRowsOnScreen, 0)) * static_cast<size_t>(std::max(blocksPerRow, 0));
    while (_spawnedBlocks.size() > limit) {
        Block* oldest = _spawnedBlocks.front();
        _spawnedBlocks.pop_front();
        oldest->Object().SetActive(false);
        _blockPool.push_back(oldest);
    }
}

// Call it after Setup and before the train moves: it reads _chunkPatterns and repeats Setup's
// formula for the first row.
void ChunkGenerator::GenerateProgressPoints(float& startPointDistance, float& finishPointDistance,
                                            std::vector<float>& checkPointDistances) {
    _checkPoints.clear();
    checkPointDistances.clear();
    const float playerZ = player ? player->Position().z : 0.0f;
    const float half = blockSize * 0.5f;

    startPointDistance = playerZ;
    if (startPoint) startPoint->SetPosition(glm::vec3(0.0f, half, playerZ));

    // From a start of -10 with blockSize 1, a pattern of 20 filled and 4 empty rows puts its
    // checkpoint at 13 and the next pattern, or the finish, at 16.
    float chunkStart = playerZ - spawnBuffer + startOffsetZ; // the first row
    for (const content::ChunkPattern& pattern : _chunkPatterns) {
        // The checkpoint stands in the pattern's chest row.
        const float z =
            chunkStart + blockSize * static_cast<float>(pattern.fillRows + pattern.emptyRows / 2 + 1);
        if (checkpointPrefab) {
            engine::Transform& checkpoint =
                GetEngine().GetScene().Instantiate(checkpointPrefab, glm::vec3(0.0f, half, z),
                                                   glm::quat(1.0f, 0.0f, 0.0f, 0.0f), &GetTransform());
            _checkPoints.emplace_back(&checkpoint.Object());
            checkPointDistances.push_back(z);
        }
        chunkStart += blockSize * static_cast<float>(pattern.fillRows + pattern.emptyRows + 2);
    }

    finishPointDistance = chunkStart;
    if (finishPoint) finishPoint->SetPosition(glm::vec3(0.0f, half, chunkStart));
}

// The pointers hold only as long as the chests do, so fetch the list afresh rather than keep it.
std::vector<engine::Transform*> ChunkGenerator::Chests() const {
    std::vector<engine::Transform*> chests;
    for (const auto& chest : _chests)
        if (chest) chests.push_back(&chest->GetTransform());
    return chests;
}

} // namespace game
