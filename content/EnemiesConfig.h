#pragma once
// A world's enemy kinds and the weighted spawn entries of a chunk.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace content {

enum class EnemyType {
    None = -1,
    Zombie = 0,
    ZombieElite = 1,
    MiniBoss = 99,
    Boss = 100,
};

const char* EnemyTypeName(EnemyType type);
std::optional<EnemyType> ParseEnemyType(std::string_view name);
std::string EnemyTypeNames();

/// What stands for one enemy kind in a world: its texture and the model template it copies.
struct EnemyPreset {
    std::string enemyName; // the name of type, filled by the loader
    EnemyType type = EnemyType::None;
    std::string texture;
    std::string model; // name of the enemy model template
};

/// One weighted entry of a chunk's enemy mix.
struct EnemySpawnPreset {
    std::string enemyName;
    EnemyType enemyType = EnemyType::None;
    float spawnChance = 0.0f; // relative weight, not a probability
};

struct EnemiesConfig {
    using EnemyType = content::EnemyType;
    std::vector<EnemyPreset> enemies;

    /// The first entry of this kind, or nullptr.
    const EnemyPreset* GetEnemyPreset(EnemyType type) const;
};

} // namespace content
