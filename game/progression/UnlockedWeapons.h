#pragma once
// The run's record of the cards chosen: one entry per card, one record per weapon kind taken.
// Three cards make a tier: the tier card, then two stat cards, after which the next tier card
// is due; after the last tier's two stat cards the kind is complete.
#include "game/progression/Upgrade.h"

#include <memory>
#include <vector>

namespace game {

struct UnlockedUpgrade {
    UnlockedUpgrade(std::shared_ptr<Upgrade> chosen, int rarityLevel)
        : upgrade(std::move(chosen)), level(rarityLevel) {}

    std::shared_ptr<Upgrade> upgrade;
    int level = 0; // the card's rarity when it was chosen

    float GetValue() const { return upgrade->stepValue * static_cast<float>(level) + upgrade->initialValue; }
};

struct UnlockedWeapons {
    UnlockedWeapons(WeaponType kind, int lastTier) : weaponType(kind), maxTier(lastTier) {}

    WeaponType weaponType = WeaponType::None;
    std::vector<UnlockedUpgrade> upgrades;
    int tier = 0;
    int maxTier = 0;

    int GetStars() const { return static_cast<int>(upgrades.size()); }
    bool HasNewTier() const { return tier < maxTier && GetStars() > 0 && GetStars() / 3 == tier + 1; }
    bool IsMaxLevel() const { return tier == maxTier && GetStars() / 3 == tier + 1; }
    void AddNewUpgrade(UnlockedUpgrade upgrade) { upgrades.push_back(std::move(upgrade)); }
};

} // namespace game
