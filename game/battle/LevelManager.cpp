#include "game/battle/LevelManager.h"

#include "game/hud/LevelProgressBar.h"
#include "game/terrain/BackgroundTexture.h"
#include "game/terrain/ChunkGenerator.h"

namespace game {

void LevelManager::Setup(const content::LevelConfig& config, const content::LevelBlocksConfig& blocks,
                         const content::EnemiesConfig& enemiesConfig) {
    _enemiesConfig = enemiesConfig;
    levelConfig = config;
    if (bgTexture) bgTexture->SetTexture(blocks.groundTexture);
    if (chunkGenerator) chunkGenerator->Setup(blocks.blockChances, levelConfig.GetChunkPatterns());
}

void LevelManager::StartLevel() {
    // TODO: enemySpawner->StartSpawner(_enemiesConfig, levelConfig.GetEnemyStages()) once the
    // enemies exist.
    if (!chunkGenerator) return;
    if (levelProgressBar)
        chunkGenerator->onPlayerPositionUpdate.AddListener(
            [bar = levelProgressBar](float distance) { bar->UpdatePlayerPosition(distance); });
    chunkGenerator->GenerateProgressPoints(_startDistance, _finishDistance, _checkpointDistances);
    if (levelProgressBar) levelProgressBar->Setup(_finishDistance - _startDistance, _checkpointDistances);
}

void LevelManager::EndLevel() {
    // TODO: stop every routine of enemySpawner once the enemies exist; that ends spawning.
}

void LevelManager::CallNextEnemyStage() {
    // TODO: enemySpawner->NextStage() once the enemies exist.
}

} // namespace game
