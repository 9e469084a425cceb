#pragma once
// The train shop: restores the purchase counts, builds the train from the saved wagons,
// wires the buttons and carries out purchases. A button is clickable exactly when its
// price is covered and the train can still take the upgrade.
#include "engine/core/Component.h"
#include "game/core/PlayerData.h"
#include "game/meta/MetaUpgrade.h"

#include <vector>

namespace game {

class PlayerWagons;

namespace meta {
class UpgradeButton;
}

class UpgradeManager : public engine::Component {
  public:
    // Designer values and references, set by the scene; button i sells upgrade i.
    std::vector<MetaUpgrade> upgrades;
    std::vector<meta::UpgradeButton*> upgradeButtons;
    PlayerWagons* playerWagons = nullptr;

    /// Start-up: purchase counts from the store, the train from the saved wagons, the
    /// buttons wired, and their states computed once through the coins-changed event.
    void Load(const std::vector<WagonData>& wagonsData);
    /// One purchase; ignored when the balance does not cover the price.
    void BuyUpgrade(MetaUpgrade& upgrade);
    void RefreshButtonsAvailable();
    void RefreshButtons();
    /// The balance covers the price of at least one upgrade, applicable or not.
    bool IsAnyPurchaseAvailable() const;
    /// Whether the upgrade's effect can still be applied (a wagon slot, a tier, a free cell).
    bool IsUsable(const MetaUpgrade& upgrade) const;
    /// The upgrade of that type on sale, or nullptr.
    MetaUpgrade* Find(MetaUpgrade::UpgradeType type);
};

} // namespace game
