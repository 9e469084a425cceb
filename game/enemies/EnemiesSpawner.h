#pragma once
// The single source of enemies in a run. A level is a row of stages (one per chunk); the
// spawner runs one at a time: a stage begins with its boss, if any, and then spawns
// ordinary enemies picked by weight at the stage's rate until the next stage begins or
// spawning stops. Each enemy appears behind the train, aims at a random wagon and is scaled
// by the world. The list of living enemies is what weapons pick targets from; an enemy
// leaves it as it dies, before any of its own death effects run.
//
// Stages are counted from -1; one NextStage past the last repeats the last stage (its boss
// again), the one after that ends spawning for the run.
#include "content/EnemiesConfig.h"
#include "content/WorldConfig.h"
#include "engine/core/Component.h"
#include "engine/core/Scene.h"
#include "game/hud/ViewVolume.h"

#include <glm/vec3.hpp>
#include <map>
#include <string>
#include <vector>

namespace game {

class DamageableObject;
class Enemy;
class PlayerMovement;

class EnemiesSpawner : public engine::Component {
  public:
    /// The spawner of the live scene; set when it is created, cleared when it goes.
    inline static EnemiesSpawner* Instance = nullptr;

    // Designer values, set by the scene.
    PlayerMovement* player = nullptr; // anchors spawns and gives their targets
    float spawnXRange = 5.0f;         // half-width of the spawn band across the track, world units
    float spawnOffsetZ = 10.0f;       // how far behind the player enemies appear, world units
    /// The enemy model templates by model name (content EnemyPreset::model), set by the scene.
    std::map<std::string, engine::Prefab<Enemy>, std::less<>> enemyModels;

    /// Takes the world's kinds and the level's stages and begins stage 0 at once.
    void StartSpawner(const content::EnemiesConfig& config, std::vector<content::EnemyStage> stages);
    /// Begins the next stage with its boss; see the note at the top for the end.
    void NextStage();
    /// Stops spawning; the enemies on the field stay.
    void StopSpawn();
    /// Nearest living enemy other than byEnemy within maxDistance, one pass, no allocation.
    DamageableObject* GetNearEnemy(glm::vec3 position, float maxDistance,
                                   const DamageableObject* byEnemy) const;

    /// Whether a body of that radius around the point may show on screen this frame (see
    /// ViewVolume); what cannot is not posed.
    bool MayBeSeen(glm::vec3 point, float radius) { return _view.MayShow(GetEngine(), point, radius); }

    /// The living enemies this spawner made, oldest first.
    const std::vector<Enemy*>& Enemies() const { return _enemies; }
    /// Enemies that died this run.
    int KilledCount() const { return _killedCount; }
    /// The running stage's index: -1 before the first, the stage count in the overrun.
    int CurrentStageIndex() const { return _currentStage; }
    /// The stage at the index clamped to the list; null with no stages.
    const content::EnemyStage* CurrentStage() const;
    bool IsSpawning() const { return _spawnRoutine != 0; }

    /// Copies the kind's model behind the player and sets it up; null when the kind has no
    /// model or there is no player.
    Enemy* SpawnEnemy(const content::EnemyPreset& preset);

    ~EnemiesSpawner() override;
    void OnCreate() override;
    void OnDestroy() override;

    /// A weighted pick among the current stage's entries: a draw in [0, total weight] takes
    /// the first entry whose running sum reaches it; the first entry when none does; null
    /// for an empty list.
    const content::EnemySpawnPreset* GetRandomEnemyPreset() const;

  private:
    void SpawnBoss();
    void HandleEnemyDeath(DamageableObject& dead);
    void Forget(const Enemy& enemy);
    engine::Routine SpawnLoop();

    std::vector<Enemy*> _enemies;
    int _currentStage = -1;
    content::EnemiesConfig _config;
    std::vector<content::EnemyStage> _enemyStages;
    engine::RoutineId _spawnRoutine = 0;
    int _killedCount = 0;
    ViewVolume _view;
};

} // namespace game
