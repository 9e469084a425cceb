#pragma once
// One upgrade on sale in the train shop: its price grows by a fixed factor with every
// purchase, and the purchase count is stored under a key named after its type.
#include "content/MetaConfig.h"
#include "game/core/BigValue.h"

#include <string>

namespace engine {
class PrefsStore;
}

namespace game {

class MetaUpgrade {
  public:
    using UpgradeType = content::MetaUpgradeType;

    MetaUpgrade() = default;
    explicit MetaUpgrade(const content::MetaUpgradeConfig& config);

    std::string title;
    std::string icon;
    BigValue cost{100};
    float costFactorPerLevel = 1.5f;
    UpgradeType upgradeType = UpgradeType::AddWagon;

    /// Purchases so far; restored from the store at start-up.
    int Level = 0;

    /// cost × costFactorPerLevel^Level (the power in single precision), in whole coins.
    BigValue TotalCost() const;
    /// "level_upgrade_{type value}".
    std::string prefsName() const;

    void Load(const engine::PrefsStore& prefs);
    void Save(engine::PrefsStore& prefs) const;
    void LevelUp(engine::PrefsStore& prefs);
};

} // namespace game
