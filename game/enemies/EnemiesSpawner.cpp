/*
 * Supplies a run with enemies by stepping through a list of stages. StartSpawner stores the
 * configuration and calls NextStage, which stops the old coroutine, spawns the boss and starts
 * SpawnLoop. Boss and ordinary enemies both go through SpawnEnemy, which lists them in `_enemies`
 * and listens for their death and removal. Those two events take the raw pointers out again, and
 * GetNearEnemy depends on that when it walks the list.
 */
#include "game/enemies/EnemiesSpawner.h"

#include "engine/core/Engine.h"
#include "game/battle/WorldManager.h"
#include "game/core/G.h"
#include "game/enemies/Enemy.h"
#include "game/hud/CameraShake.h"
#include "game/train/PlayerMovement.h"
#include "game/train/Wagon.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <limits>

namespace game {

EnemiesSpawner::~EnemiesSpawner() {
    // Clears the pointer only if it is still this spawner's, so a newer spawner that has already
    // registered keeps its place.
    if (Instance == this) Instance = nullptr;
}

void EnemiesSpawner::OnCreate() {
    Instance = this;
}

void EnemiesSpawner::OnDestroy() {
    // A reload builds a new spawner; until then nobody may reach this one.
    if (Instance == this) Instance = nullptr;
}

const content::EnemyStage* EnemiesSpawner::CurrentStage() const {
    if (_enemyStages.empty()) return nullptr;
    // With 3 stages, index -1 reads stage 0 and index 3 reads stage 2.
    const int last = static_cast<int>(_enemyStages.size()) - 1;
    return &_enemyStages[static_cast<size_t>(std::clamp(_currentStage, 0, last))];
}

void EnemiesSpawner::StartSpawner(const content::EnemiesConfig& config,
                                  std::vector<content::EnemyStage> stages) {
    // The running loop reads `_enemyStages`, so it is stopped before the list is replaced.
    StopSpawn();
    _config = config;
    _enemyStages = std::move(stages);
    // One below the first stage, because NextStage increments before it reads.
    _currentStage = -1;
    _killedCount = 0;
    NextStage();
}

void EnemiesSpawner::NextStage() {
    // With 3 stages the index runs 0, 1, 2, then 3, which repeats stage 2 through the clamp; the
    // next call finds 3 == 3, stops the loop and leaves the index at 3.
    if (_currentStage == static_cast<int>(_enemyStages.size())) {
        StopSpawn();
        return;
    }
    ++_currentStage;
    StopSpawn();
    SpawnBoss();
    _spawnRoutine = StartRoutine(SpawnLoop());
}

void EnemiesSpawner::StopSpawn() {
    // An id of 0 means no routine, so stopping twice does nothing.
    if (_spawnRoutine != 0) StopRoutine(_spawnRoutine);
    _spawnRoutine = 0;
}

void EnemiesSpawner::SpawnBoss() {
    const content::EnemyStage* stage = CurrentStage();
    if (!stage || stage->boss == content::EnemyType::None) return;
    // The listener captures nothing and takes the engine from the dying boss, so it does not
    // depend on this spawner.
    if (const content::EnemyPreset* preset = _config.GetEnemyPreset(stage->boss))
        if (Enemy* boss = SpawnEnemy(*preset))
            boss->onDeathEvent.AddListener(
                [](DamageableObject& dead) { CameraShake::ShakeMainCamera(dead.GetEngine(), CameraShake::BOSS_DEATH); });
}

engine::Routine EnemiesSpawner::SpawnLoop() {
    while (const content::EnemyStage* stage = CurrentStage()) {
        if (const content::EnemySpawnPreset* pick = GetRandomEnemyPreset())
            if (const content::EnemyPreset* preset = _config.GetEnemyPreset(pick->enemyType))
                SpawnEnemy(*preset);
        // A rate of 0 spawns the first enemy only.
        const float rate = stage->countPerSecond;
        // A rate of 4 waits 0.25 seconds. At 0 the infinite wait avoids a division by zero and
        // keeps the routine parked, so IsSpawning stays true until StopSpawn.
        co_await engine::WaitSeconds(rate > 0.0f ? 1.0f / rate : std::numeric_limits<float>::infinity());
    }
}

const content::EnemySpawnPreset* EnemiesSpawner::GetRandomEnemyPreset() const {
    const content::EnemyStage* stage = CurrentStage();
    if (!stage || stage->enemyPreset.empty()) return nullptr;
    float total = 0.0f;
    for (const content::EnemySpawnPreset& entry : stage->enemyPreset)
        total += entry.spawnChance;
    // The chances need not add up to 1: with 1 and 3 the total is 4, a draw of 0.5 takes the first
    // entry and one of 2.5 the second.
    const float draw = GetEngine().GetRandom().Range(0.0f, total);
    float sum = 0.0f;
    for (const content::EnemySpawnPreset& entry : stage->enemyPreset) {
        sum += entry.spawnChance;
        if (draw <= sum) return &entry;
    }
    return &stage->enemyPreset.front();
}

Enemy* EnemiesSpawner::SpawnEnemy(const content::EnemyPreset& preset) {
    const auto model = enemyModels.find(preset.model);
    if (model == enemyModels.end() || !model->second || !player) return nullptr;
    const glm::vec3 p = player->GetTransform().Position();
    const float x = GetEngine().GetRandom().Range(p.x - spawnXRange, p.x + spawnXRange);
    // Behind means smaller z: a player at z 50 with an offset of 10 gets the enemy at z 40, on
    // height 0 and unrotated.
    Enemy& enemy = GetEngine().GetScene().Instantiate(model->second, glm::vec3(x, 0.0f, p.z - spawnOffsetZ),
                                                      glm::quat(1.0f, 0.0f, 0.0f, 0.0f), &GetTransform());
    enemy.SetTexture(preset.texture);
    enemy.SetTarget(player->RandomWagon());
    const WorldManager* world = G::I ? G::I->worldManager : nullptr;
    // SetStatFactors multiplies the stats in place, so it is called once per enemy; without a
    // world the factor is 1.
    enemy.SetStatFactors(world ? world->EnemyStatsWorldFactor() : 1.0f);
    enemy.onDeathEvent.AddListener([this](DamageableObject& dead) { HandleEnemyDeath(dead); });
    // An enemy that goes without dying (a scene change) must not stay in the list either.
    enemy.onDestroyed.AddListener([this](Enemy& gone) { Forget(gone); });
    _enemies.push_back(&enemy);
    return &enemy;
}

void EnemiesSpawner::HandleEnemyDeath(DamageableObject& dead) {
    const auto it = std::find(_enemies.begin(), _enemies.end(), &dead);
    // An enemy no longer listed is ignored, so a repeated death event cannot count twice.
    if (it == _enemies.end()) return;
    _enemies.erase(it);
    ++_killedCount;
}

void EnemiesSpawner::Forget(const Enemy& enemy) {
    // Does nothing after a death, which has already removed the entry, and leaves the kill count
    // alone.
    std::erase(_enemies, &enemy);
}

DamageableObject* EnemiesSpawner::GetNearEnemy(glm::vec3 position, float maxDistance,
                                               const DamageableObject* byEnemy) const {
    Enemy* nearest = nullptr;
    // Squared distances are enough for comparing, so one root at the end serves the range check,
    // which includes maxDistance itself.
    float nearestSquared = std::numeric_limits<float>::infinity();
    for (Enemy* enemy : _enemies) {
        if (enemy == byEnemy) continue;
        const glm::vec3 offset = enemy->GetTransform().Position() - position;
        const float squared = glm::dot(offset, offset);
        // Strictly less, so of two equally near enemies the older one is kept.
        if (squared < nearestSquared) {
            nearest = enemy;
            nearestSquared = squared;
        }
    }
    if (!nearest || std::sqrt(nearestSquared) > maxDistance) return nullptr;
    return nearest;
}

} // namespace game
