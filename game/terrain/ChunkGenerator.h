#pragma once
// Lays the track in front of the train: rows of blocks across it, one row per blockSize
// along +Z, made just ahead of the train and recycled far behind it.
//
// Each chunk pattern gives its filled rows of random blocks, one obsidian wall, its empty
// rows with a line of chests in the middle one, and a closing row: fillRows + emptyRows + 2
// rows in all. Every row has obsidian side columns. A pattern without filled rows goes
// straight to its wall. Without patterns the track fills without end.
//
// Blocks are pooled: once more than maxRowsOnScreen × blocksPerRow blocks stand, the oldest
// are switched off and reused for the next rows, so steady driving makes no new objects.
#include "content/LevelBlocksConfig.h"
#include "content/WorldConfig.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "game/terrain/Block.h"
#include "game/terrain/GenerationState.h"

#include <cstdint>
#include <deque>
#include <vector>

namespace game {

class WorldManager;

class ChunkGenerator : public engine::Component {
  public:
    // Designer values and references, set by the scene.
    engine::Transform* player = nullptr; // the train; its z drives generation
    engine::Prefab<Block> blockPrefab;
    int blocksPerRow = 5;      // the two outer columns are side walls
    float blockSize = 1.0f;    // block edge and row spacing, world units
    float spawnBuffer = 10.0f; // how far ahead of the train rows exist, world units
    float startOffsetZ = 0.0f; // shift of the first row relative to the train
    content::LevelBlock obsidianBlock;
    engine::Prefab<engine::Transform> chestPrefab;
    int chestCount = 5;
    int maxRowsOnScreen = 20;
    engine::Prefab<engine::Transform> checkpointPrefab; // may be absent: no checkpoints
    engine::Transform* startPoint = nullptr;
    engine::Transform* finishPoint = nullptr;
    const WorldManager* worldManager = nullptr; // gives the block hit-point factor; absent: 1

    /// The train's z, every frame.
    engine::Event<float> onPlayerPositionUpdate;

    /// Starts the level's track afresh from the train's position.
    void Setup(std::vector<content::LevelBlock> levelBlocks,
               std::vector<content::ChunkPattern> chunkPatterns);
    /// Places the start, one checkpoint per pattern (in its chest row) and the finish, and
    /// returns their z values.
    void GenerateProgressPoints(float& startPointDistance, float& finishPointDistance,
                                std::vector<float>& checkPointDistances);

    void OnUpdate() override;

    GenerationState State() const { return _state; }
    bool IsGenerationFinished() const { return _isGenerationFinished; }
    /// Grows whenever a block is placed (made, moved or switched on) or a level is set up:
    /// while it stays the same, no block has come anywhere.
    uint64_t PlacedStamp() const { return _placedStamp; }
    /// Every placed block, oldest first (broken ones included until they are recycled).
    const std::deque<Block*>& SpawnedBlocks() const { return _spawnedBlocks; }
    size_t PooledBlockCount() const { return _blockPool.size(); }
    /// The chests of this level that still exist.
    std::vector<engine::Transform*> Chests() const;

  private:
    const content::ChunkPattern& CurrentPattern() const;
    void GenerateRow(float z);
    void SpawnSideColumns(float z);
    void SpawnRowWithRandomBlocks(float z);
    void SpawnFullObsidianWallRow(float z);
    void SpawnEmptyRow(float z, int totalEmptyRows);
    Block& PlaceBlock(int column, float z);
    const content::LevelBlock& CountAndReturnBlockChance();
    void CullOldBlocks();
    float ColumnX(int column) const;
    float BlockHpFactor() const;

    float _nextZ = 0.0f;
    uint64_t _placedStamp = 0;
    std::deque<Block*> _spawnedBlocks;
    std::deque<Block*> _blockPool;
    int _currentPatternIndex = 0;
    GenerationState _state = GenerationState::Filling;
    int _rowsInSegment = 0;
    std::vector<content::LevelBlock> _levelBlocks;
    std::vector<engine::WeakRef<engine::GameObject>> _checkPoints;
    std::vector<content::ChunkPattern> _chunkPatterns;
    std::vector<engine::WeakRef<engine::GameObject>> _chests; // a chest destroys itself when reached
    bool _isGenerationFinished = true;                        // nothing to lay before the first Setup
};

} // namespace game
