/*
 * Sells upgrades for coins. Load must come first: it restores the counts and ties each button to
 * the upgrade of the same index. A purchase applies its effect, takes the price, raises the count
 * and saves the wagons, and then both refreshes run. A change of the coins re-evaluates the
 * buttons as well, through the listener added in Load.
 */
#include "game/meta/UpgradeManager.h"

#include "engine/core/Engine.h"
#include "engine/save/PrefsStore.h"
#include "game/audio/SoundManager.h"
#include "game/core/G.h"
#include "game/core/GameResourcesManager.h"
#include "game/core/SaveLoadSystem.h"
#include "game/meta/DrillersMergeInventory.h"
#include "game/meta/UpgradeButton.h"
#include "game/train/PlayerWagons.h"

namespace game {

namespace {

GameResourcesManager* Coins() {
    return G::I ? G::I->resources : nullptr;
}

BigValue Balance() {
    const GameResourcesManager* coins = Coins();
    return coins ? coins->Coins() : BigValue();
}

} // namespace

void UpgradeManager::Load(const std::vector<WagonData>& wagonsData) {
    engine::PrefsStore& prefs = GetEngine().Prefs();
    for (MetaUpgrade& upgrade : upgrades) {
        upgrade.Load(prefs);
        // The train is loaded here only if an AddWagon upgrade is in the list.
        if (upgrade.upgradeType == MetaUpgrade::UpgradeType::AddWagon && playerWagons)
            playerWagons->LoadData(wagonsData);
    }
    for (size_t i = 0; i < upgradeButtons.size() && i < upgrades.size(); ++i) {
        if (!upgradeButtons[i]) continue;
        // The button keeps a pointer into the vector, so upgrades must not grow or be reordered
        // after Load.
        upgradeButtons[i]->upgrade = &upgrades[i];
        upgradeButtons[i]->Setup([this](MetaUpgrade& upgrade) { BuyUpgrade(upgrade); });
    }
    if (GameResourcesManager* coins = Coins()) {
        coins->OnCoinsChanged.AddListener([this] { RefreshButtonsAvailable(); });
        // Done for the event it raises, which reaches the listener just added; the other branch
        // has no event to rely on and calls the refresh itself.
        coins->SetCoins(coins->Coins() + BigValue());
    } else {
        RefreshButtonsAvailable();
    }
}

void UpgradeManager::BuyUpgrade(MetaUpgrade& upgrade) {
    // Kept from before LevelUp, so the coins taken are the amount that was checked, whatever the
    // next one costs.
    const BigValue price = upgrade.TotalCost();
    if (price > Balance()) return;
    // The charge, the count and the item reach the save in one commit that survives a power loss.
    engine::PrefsBatch batch(GetEngine().Prefs(), engine::Durability::Durable);
    switch (upgrade.upgradeType) {
    case MetaUpgrade::UpgradeType::AddDrill:
        if (G::I && G::I->drillMergeInventory) G::I->drillMergeInventory->CreateItemInAvailableCell();
        break;
    case MetaUpgrade::UpgradeType::UpgradeWagon:
        if (playerWagons) playerWagons->UpgradeWagons();
        break;
    case MetaUpgrade::UpgradeType::AddWagon:
        if (playerWagons) playerWagons->AddWagon();
        break;
    }
    // The coins event refreshes the buttons while the count is still the old one, so they are
    // refreshed again after LevelUp.
    if (GameResourcesManager* coins = Coins()) coins->SetCoins(coins->Coins() - price);
    upgrade.LevelUp(GetEngine().Prefs());
    if (SaveLoadSystem* save = SaveLoadSystem::Instance(); save && playerWagons)
        save->SavePlayerWagons(playerWagons->GetWagonsData());
    RefreshButtonsAvailable();
    RefreshButtons();
    SoundManager::PlaySound(SoundType::ChooseUpgrade, nullptr, false);
}

bool UpgradeManager::IsUsable(const MetaUpgrade& upgrade) const {
    switch (upgrade.upgradeType) {
    case MetaUpgrade::UpgradeType::AddWagon:
        return playerWagons && !playerWagons->IsMaxWagons();
    case MetaUpgrade::UpgradeType::UpgradeWagon:
        return playerWagons && playerWagons->IsUpgradeWagonAvailable();
    case MetaUpgrade::UpgradeType::AddDrill:
        return G::I && G::I->drillMergeInventory && G::I->drillMergeInventory->GetAvailableCell();
    }
    return false;
}

void UpgradeManager::RefreshButtonsAvailable() {
    const BigValue balance = Balance();
    for (meta::UpgradeButton* button : upgradeButtons) {
        if (!button || !button->upgrade) continue;
        const MetaUpgrade& upgrade = *button->upgrade;
        const bool affordable = upgrade.TotalCost() <= balance;
        const bool usable = IsUsable(upgrade);
        // A full drill inventory can empty again, so AddDrill keeps its price and is only greyed.
        // The wagon upgrades swap the price for the marker.
        if (upgrade.upgradeType != MetaUpgrade::UpgradeType::AddDrill) button->SetMaxLevel(!usable);
        // A price of 40 with 50 coins still leaves the button greyed when no wagon slot is left.
        button->SetAvailable(affordable && usable);
    }
}

void UpgradeManager::RefreshButtons() {
    for (meta::UpgradeButton* button : upgradeButtons)
        if (button) button->Refresh();
}

bool UpgradeManager::IsAnyPurchaseAvailable() const {
    const BigValue balance = Balance();
    for (const MetaUpgrade& upgrade : upgrades)
        if (balance >= upgrade.TotalCost()) return true;
    return false;
}

// The first match wins if two upgrades share a type. The result points into the vector.
MetaUpgrade* UpgradeManager::Find(MetaUpgrade::UpgradeType type) {
    for (MetaUpgrade& upgrade : upgrades)
        if (upgrade.upgradeType == type) return &upgrade;
    return nullptr;
}

} // namespace game
