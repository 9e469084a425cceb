#pragma once
// Where the game's configuration lives in the scene: the weapon kinds with their tier
// templates, made by the scene from the designer data.
#include "engine/core/Component.h"
#include "game/weapons/WeaponConfig.h"

#include <vector>

namespace game {

class ConfigsManager : public engine::Component {
  public:
    std::vector<WeaponConfig> weaponConfigs; // one per kind

    /// The kind's config, or nullptr.
    const WeaponConfig* GetWeaponConfig(WeaponType type) const {
        for (const WeaponConfig& config : weaponConfigs)
            if (config.type == type) return &config;
        return nullptr;
    }
};

} // namespace game
