#pragma once
// The run's upgrade cards. A card is a shared object: the offer building writes its stars and
// rarity, the card window reads them, and the choice reads the rarity back; a later offer may
// overwrite them.
#include "content/WeaponsConfig.h"
#include "game/weapons/WeaponType.h"

#include <memory>
#include <string>

namespace game {

class Upgrade {
  public:
    /// The numeric value is also the step multiplier of a stat card.
    enum class UpgradeRarity : int { Common = 0, Rare = 1, Epic = 2, Legendary = 3, TierUpgrade = 4 };

    virtual ~Upgrade() = default;

    std::string title;
    std::string coverSprite;
    std::string description;   // shown on tier cards
    float initialValue = 0.0f; // gain at Common, as a fraction (0.1 = +10 %)
    float stepValue = 0.0f;    // extra gain per rarity step
    bool isNew = false;
    int stars = 0;
    UpgradeRarity rarity = UpgradeRarity::Common;

    float CurrentValue() const {
        return initialValue + stepValue * static_cast<float>(static_cast<int>(rarity));
    }
};

class WeaponUpgrade : public Upgrade {
  public:
    using UpgradeType = content::UpgradeType;

    std::string upgradeIcon; // may be empty
    WeaponType weaponType = WeaponType::None;
    UpgradeType upgradeType = UpgradeType::TurretTier;

    bool IsTierCard() const { return upgradeType == UpgradeType::TurretTier; }

    /// The card of a kind as the designer data describes it.
    static std::shared_ptr<WeaponUpgrade> FromConfig(const content::UpgradeCardConfig& card,
                                                     WeaponType kind) {
        auto upgrade = std::make_shared<WeaponUpgrade>();
        upgrade->title = card.title;
        upgrade->coverSprite = card.cover;
        upgrade->description = card.description;
        upgrade->initialValue = card.initialValue;
        upgrade->stepValue = card.stepValue;
        upgrade->isNew = card.isNew;
        upgrade->upgradeIcon = card.icon;
        upgrade->weaponType = kind;
        upgrade->upgradeType = card.upgradeType;
        return upgrade;
    }
};

using UpgradeRarity = Upgrade::UpgradeRarity;
using UpgradeType = content::UpgradeType;

} // namespace game
