#pragma once
// Worlds, their levels and the chunks a level is made of, and the two per-chunk lists the
// terrain and the enemy spawner work from.
#include "content/EnemiesConfig.h"
#include "content/LevelBlocksConfig.h"

#include <glm/vec3.hpp>

#include <climits>
#include <string>
#include <vector>

namespace content {

/// A stretch of block rows followed by a gap, with the enemies that attack while it is crossed.
struct ChunkConfig {
    int fillRows = 10;
    int emptyRows = 3;
    std::vector<EnemySpawnPreset> enemyPreset;
    EnemyType bossType = EnemyType::Zombie; // None for no boss
    float countPerSecond = 1.0f;
};

/// What the terrain generator needs of a chunk.
struct ChunkPattern {
    std::string chunkName;
    int fillRows = 5;
    int emptyRows = 3;
};

/// What the enemy spawner needs of a chunk. Content never changes at run time, so holding
/// a copy of the chunk's list is the same as sharing it.
struct EnemyStage {
    std::vector<EnemySpawnPreset> enemyPreset;
    EnemyType boss = EnemyType::None;
    float countPerSecond = 1.0f;
};

struct LevelConfig {
    std::vector<ChunkConfig> chunks; // never empty once loaded

    std::vector<EnemyStage> GetEnemyStages() const;
    std::vector<ChunkPattern> GetChunkPatterns() const;
};

struct WorldConfig {
    std::string worldName;
    std::string worldIconPreview; // map picture by name
    // The world's look, for its map picture and its scenery: red, green, blue from 0 to 1.
    glm::vec3 groundColor{0.47f, 0.35f, 0.24f};
    glm::vec3 skyColor{0.35f, 0.59f, 0.9f};
    LevelBlocksConfig levelBlocksConfig;
    EnemiesConfig enemies;
    std::vector<LevelConfig> levels; // in play order, never empty once loaded
};

} // namespace content
