#pragma once
// Wires the selected level's terrain, enemy stages and progress bar together.
#include "content/EnemiesConfig.h"
#include "content/LevelBlocksConfig.h"
#include "content/WorldConfig.h"
#include "engine/core/Component.h"

#include <vector>

namespace game {

class BackgroundTexture;
class EnemiesSpawner;
class ChunkGenerator;
class LevelProgressBar;

class LevelManager : public engine::Component {
  public:
    // Designer references, set by the scene.
    content::LevelConfig levelConfig; // replaced by Setup
    BackgroundTexture* bgTexture = nullptr;
    ChunkGenerator* chunkGenerator = nullptr;
    LevelProgressBar* levelProgressBar = nullptr;
    EnemiesSpawner* enemySpawner = nullptr;

    /// The selected level: its floor, its track and the enemies it will send.
    void Setup(const content::LevelConfig& config, const content::LevelBlocksConfig& blocks,
               const content::EnemiesConfig& enemiesConfig);
    /// The run begins: enemy stages, the progress points and the progress bar.
    void StartLevel();
    /// The run is over: no more enemies.
    void EndLevel();
    /// The next enemy stage (a checkpoint was passed).
    void CallNextEnemyStage();

    /// The progress points of the level started last, track z values.
    float StartDistance() const { return _startDistance; }
    float FinishDistance() const { return _finishDistance; }
    const std::vector<float>& CheckpointDistances() const { return _checkpointDistances; }

  private:
    content::EnemiesConfig _enemiesConfig;
    float _startDistance = 0.0f;
    float _finishDistance = 0.0f;
    std::vector<float> _checkpointDistances;
};

} // namespace game
