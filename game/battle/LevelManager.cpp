/*
 * Setup stores the level's configuration and prepares ground and chunks; StartLevel reads that
 * stored data, so Setup has to come first. Passed checkpoints then advance the spawner through
 * CallNextEnemyStage, and EndLevel stops its routines. Each collaborator is optional and skipped
 * when null.
 */
#include "game/battle/LevelManager.h"

#include "game/enemies/EnemiesSpawner.h"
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
    if (enemySpawner) enemySpawner->StartSpawner(_enemiesConfig, levelConfig.GetEnemyStages());
    if (!chunkGenerator) return;
    if (levelProgressBar)
        chunkGenerator->onPlayerPositionUpdate.AddListener(
            [bar = levelProgressBar](float distance) { bar->UpdatePlayerPosition(distance); });
    // Fills in the distances the bar needs, so it runs before the bar's Setup: a start of 10 and a
    // finish of 110 give a length of 100.
    chunkGenerator->GenerateProgressPoints(_startDistance, _finishDistance, _checkpointDistances);
    if (levelProgressBar) levelProgressBar->Setup(_finishDistance - _startDistance, _checkpointDistances);
}

void LevelManager::EndLevel() {
    if (enemySpawner) enemySpawner->StopAllRoutines();
}

void LevelManager::CallNextEnemyStage() {
    if (enemySpawner) enemySpawner->NextStage();
}

} // namespace game
