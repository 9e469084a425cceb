/*
 * Turns enemy kinds into names and back through one table and finds a world's preset for a kind,
 * so a kind added to the enum needs a row there too, or it is named "?" and cannot be parsed.
 */
#include "content/EnemiesConfig.h"

#include <array>
#include <utility>

namespace content {

namespace {
constexpr std::array<std::pair<EnemyType, const char*>, 5> ENEMY_TYPES{{
    {EnemyType::None, "None"},
    {EnemyType::Zombie, "Zombie"},
    {EnemyType::ZombieElite, "ZombieElite"},
    {EnemyType::MiniBoss, "MiniBoss"},
    {EnemyType::Boss, "Boss"},
}};
} // namespace

const char* EnemyTypeName(EnemyType type) {
    for (const auto& [value, name] : ENEMY_TYPES)
        if (value == type) return name;
    return "?";
}

// The match is exact, including case. "None" parses successfully, so a caller that needs a real
// enemy has to reject it itself.
std::optional<EnemyType> ParseEnemyType(std::string_view name) {
    for (const auto& [value, text] : ENEMY_TYPES)
        if (name == text) return value;
    return std::nullopt;
}

std::string EnemyTypeNames() {
    std::string names;
    for (const auto& [value, name] : ENEMY_TYPES)
        names += (names.empty() ? "" : ", ") + std::string(name);
    return names;
}

const EnemyPreset* EnemiesConfig::GetEnemyPreset(EnemyType type) const {
    for (const EnemyPreset& preset : enemies)
        if (preset.type == type) return &preset;
    return nullptr;
}

} // namespace content
