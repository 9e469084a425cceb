#pragma once
// One weapon kind as the game uses it: the designer record and the templates of its tier
// models, made by the scene from the record, and the kind's upgrade cards for the run. The
// tier templates build a TurretAI for turret kinds, a DroneAI for drones and a CircularSaw for
// saws.
#include "content/WeaponsConfig.h"
#include "engine/core/Scene.h"
#include "game/weapons/WeaponType.h"

#include <memory>
#include <string>
#include <vector>

namespace game {

class WeaponAI;
class WeaponUpgrade;

struct WeaponConfig {
    std::string title;
    std::string icon;
    WeaponType type = WeaponType::None;
    std::vector<engine::Prefab<WeaponAI>> tiers; // index = tier
    // Shared card objects: the offers write their stars and rarity.
    std::vector<std::shared_ptr<WeaponUpgrade>> tierUpgrades; // entry k brings the kind to tier k
    std::vector<std::shared_ptr<WeaponUpgrade>> statsUpgrades;
    int unlockWorldIndex = 0;
    float initialDamage = 10.0f;
    float damagePerLvl = 1.0f;

    /// The saved world has reached the kind's unlock world.
    bool IsWorldUnlocked() const;
    float GetLevelDamage(int level) const { return initialDamage + damagePerLvl * static_cast<float>(level); }
    /// The saved level of the kind; 0 without a saved record.
    int GetCurrentLevel() const;
};

} // namespace game
