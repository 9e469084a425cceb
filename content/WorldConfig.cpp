/*
 * Splits a level's chunks into two separate lists, one for the enemy spawner and one for the
 * terrain; entry i of both comes from chunk i.
 */
#include "content/WorldConfig.h"

namespace content {

std::vector<EnemyStage> LevelConfig::GetEnemyStages() const {
    std::vector<EnemyStage> stages;
    stages.reserve(chunks.size());
    for (const ChunkConfig& chunk : chunks)
        stages.push_back(EnemyStage{chunk.enemyPreset, chunk.bossType, chunk.countPerSecond});
    return stages;
}

std::vector<ChunkPattern> LevelConfig::GetChunkPatterns() const {
    std::vector<ChunkPattern> patterns;
    patterns.reserve(chunks.size());
    for (const ChunkConfig& chunk : chunks) {
        // chunkName stays empty, since a ChunkConfig has no name to give.
        ChunkPattern pattern;
        pattern.fillRows = chunk.fillRows;
        pattern.emptyRows = chunk.emptyRows;
        patterns.push_back(pattern);
    }
    return patterns;
}

} // namespace content
