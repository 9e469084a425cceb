#include "app/MetaBot.h"

#include "content/WeaponsConfig.h"
#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/core/G.h"
#include "game/core/GameResourcesManager.h"
#include "game/core/SaveLoadSystem.h"
#include "game/meta/DrillersMergeInventory.h"
#include "game/meta/LuckyWheelController.h"
#include "game/meta/PrizeCardCollectableItem.h"
#include "game/meta/WeaponCardData.h"
#include "game/meta/WeaponUpgradesMenu.h"
#include "game/weapons/WeaponConfig.h"
#include "game/meta/MergeCell.h"
#include "game/meta/MergeItemUi.h"
#include "game/meta/UpgradeButton.h"
#include "game/meta/UpgradeManager.h"
#include "game/train/PlayerWagons.h"

#include <fmt/format.h>

#include <algorithm>
#include <optional>
#include <vector>

namespace app {

namespace {

using game::MergeCell;

constexpr int SPARE_SHARE = 4; // a drill or a spin may cost this part of the next wagon or tier
// Game seconds a spin is given to come to rest, pay out and deal again; it takes about four.
constexpr float SPIN_WAIT_SECONDS = 120.0f;
using game::MergeItemUi;
using MenuType = game::TabMenuItem::MenuType;

game::DrillersMergeInventory* Inventory() {
    return game::G::I ? game::G::I->drillMergeInventory : nullptr;
}

int LevelIn(const MergeCell* cell) {
    return cell && cell->CurrentItem() ? cell->CurrentItem()->Lvl : 0;
}

int WagonCount() {
    const game::G* g = game::G::I;
    return g && g->playerWagons ? static_cast<int>(g->playerWagons->wagons.size()) : 0;
}

std::string Balance() {
    const game::G* g = game::G::I;
    return g && g->resources ? g->resources->Coins().GetFormattedString() : "0";
}

std::string Levels(const std::vector<MergeCell*>& cells) {
    std::string text;
    for (const MergeCell* cell : cells)
        text += (text.empty() ? "" : " ") + std::to_string(LevelIn(cell));
    return text;
}

/// A drill or a spin is bought only while it costs at most a quarter of the cheapest wagon or
/// tier upgrade still on sale, so that the savings for those keep growing.
bool WithinReserve(const game::UpgradeManager& shop, const game::BigValue& price) {
    std::optional<game::BigValue> cheapest;
    for (const game::MetaUpgrade& upgrade : shop.upgrades) {
        if (upgrade.upgradeType == game::MetaUpgrade::UpgradeType::AddDrill || !shop.IsUsable(upgrade))
            continue;
        if (!cheapest || upgrade.TotalCost() < *cheapest) cheapest = upgrade.TotalCost();
    }
    return !cheapest || price * game::BigValue(SPARE_SHARE) <= *cheapest;
}

/// "Crossbow 1+4 Flamer 0+0": each weapon's level and copies toward the next.
std::string WeaponsOf(const game::G& g) {
    std::string text;
    const auto add = [&text](game::WeaponType type, int level, int count) {
        text +=
            fmt::format("{}{} {}+{}", text.empty() ? "" : " ", content::WeaponTypeName(type), level, count);
    };
    const game::WeaponUpgradesMenu* menu = g.weaponsMenu;
    if (menu && !menu->CardsData().empty()) {
        for (const auto& card : menu->CardsData())
            add(card->Config->type, card->Level, card->Count);
    } else if (g.saveSystem) {
        for (const game::WeaponData& weapon : g.saveSystem->playerData.weaponsData)
            add(weapon.weaponType, weapon.level, weapon.count);
    }
    return text.empty() ? "none" : text;
}

} // namespace

int MetaBot::Spend() {
    if (!Inventory() || !game::G::I->upgradeManager) return 0;
    ShowTab(MenuType::DrillUpgrades); // the player opens the drill screen
    int total = 0;
    for (;;) {
        int round = MergeEqualDrills();
        round += FitBestDrills();
        round += BuyAffordable();
        if (round == 0) break;
        total += round;
    }
    total += Spin();
    ShowTab(MenuType::Battle);
    _out << "meta: after spending: " << StateText() << '\n';
    return total;
}

int MetaBot::MergeEqualDrills() {
    game::DrillersMergeInventory& inventory = *Inventory();
    const std::vector<MergeCell*>& cells = inventory.GetCells();
    const std::vector<MergeCell*>& wagonCells = inventory.GetWagonCells();
    int merges = 0;
    for (bool merged = true; merged;) {
        merged = false;
        for (size_t a = 0; a < cells.size() && !merged; ++a) {
            const int level = LevelIn(cells[a]);
            if (level == 0 || level >= inventory.TopLevel()) continue;
            MergeCell* target = nullptr;
            std::string where;
            for (size_t w = 0; w < wagonCells.size() && !target; ++w)
                if (LevelIn(wagonCells[w]) == level) {
                    target = wagonCells[w];
                    where = fmt::format("wagon cell {}", w);
                }
            for (size_t b = a + 1; b < cells.size() && !target && !merged; ++b)
                if (LevelIn(cells[b]) == level) {
                    // The later drill goes onto the earlier one.
                    inventory.TryMerge(*cells[b]->CurrentItem(), *cells[a]->CurrentItem());
                    _out << fmt::format(
                        "meta: merged two level-{} drills into a level-{} drill in inventory cell {}\n",
                        level, level + 1, a);
                    merged = true;
                }
            if (target) {
                inventory.TryMerge(*cells[a]->CurrentItem(), *target->CurrentItem());
                _out << fmt::format("meta: merged a level-{} drill onto {}, now level {}\n", level, where,
                                    level + 1);
                merged = true;
            }
            merges += merged ? 1 : 0;
        }
    }
    return merges;
}

int MetaBot::FitBestDrills() {
    game::DrillersMergeInventory& inventory = *Inventory();
    const std::vector<MergeCell*>& cells = inventory.GetCells();
    const std::vector<MergeCell*>& wagonCells = inventory.GetWagonCells();
    const size_t wagons = std::min(wagonCells.size(), static_cast<size_t>(WagonCount()));
    int fits = 0;
    for (;;) {
        MergeCell* weakest = nullptr;
        size_t weakestIndex = 0;
        for (size_t w = 0; w < wagons; ++w)
            if (!weakest || LevelIn(wagonCells[w]) < LevelIn(weakest)) {
                weakest = wagonCells[w];
                weakestIndex = w;
            }
        MergeCell* best = nullptr;
        for (MergeCell* cell : cells)
            if (LevelIn(cell) > LevelIn(best)) best = cell;
        if (!weakest || !best || LevelIn(best) <= LevelIn(weakest)) return fits;
        const int level = LevelIn(best);
        const int old = LevelIn(weakest);
        if (weakest->IsEmpty())
            weakest->CheckDrop(*best->CurrentItem(), true);
        else
            inventory.TryMerge(*best->CurrentItem(), *weakest->CurrentItem()); // levels differ: a swap
        _out << fmt::format("meta: fitted a level-{} drill on wagon {}{}\n", level, weakestIndex + 1,
                            old > 0 ? fmt::format(" (its level-{} drill back to the inventory)", old) : "");
        ++fits;
    }
}

int MetaBot::BuyAffordable() {
    game::UpgradeManager& shop = *game::G::I->upgradeManager;
    int purchases = 0;
    for (const auto type :
         {game::MetaUpgrade::UpgradeType::AddWagon, game::MetaUpgrade::UpgradeType::UpgradeWagon,
          game::MetaUpgrade::UpgradeType::AddDrill})
        for (game::meta::UpgradeButton* button : shop.upgradeButtons) {
            if (!button || !button->upgrade || button->upgrade->upgradeType != type) continue;
            engine::Button* click = button->GetButton();
            if (!click || !click->IsInteractable()) continue;
            if (type == game::MetaUpgrade::UpgradeType::AddDrill &&
                !WithinReserve(shop, button->upgrade->TotalCost()))
                continue;
            const std::string price = button->upgrade->TotalCost().GetFormattedString();
            click->Click();
            _out << fmt::format("meta: bought {} for {} (balance {})\n", button->upgrade->title, price,
                                Balance());
            ++purchases;
        }
    return purchases;
}

std::string MetaBot::WeaponsText() const {
    return game::G::I ? WeaponsOf(*game::G::I) : "none";
}

bool MetaBot::Drag(const engine::RectTransform* from, const engine::RectTransform* to) {
    game::DrillersMergeInventory* inventory = Inventory();
    MergeCell* source = from ? from->Object().GetComponent<MergeCell>() : nullptr;
    MergeCell* target = to ? to->Object().GetComponent<MergeCell>() : nullptr;
    if (!inventory || !source || !target || source == target || !source->CurrentItem()) return false;
    if (target->IsEmpty() && target->isLocked) return false; // a locked cell takes no drop
    const int level = LevelIn(source);
    const int old = LevelIn(target);
    if (target->IsEmpty())
        target->CheckDrop(*source->CurrentItem(), true);
    else
        inventory->TryMerge(*source->CurrentItem(), *target->CurrentItem());
    _out << fmt::format("meta: dragged a level-{} drill from {} to {}{}\n", level, from->Object().Name(),
                        to->Object().Name(),
                        old == level ? " (merged)"
                        : old > 0    ? " (swapped)"
                                     : "");
    return true;
}

void MetaBot::ShowTab(MenuType type) {
    game::G* g = game::G::I;
    if (g && g->mainMenu) {
        if (game::TabMenuItem* tab = g->mainMenu->FindTab(type); tab && tab->menuObject) {
            g->mainMenu->SelectMenu(type);
            return;
        }
    }
    // No tab bar: the screens are shown by hand, one at a time.
    engine::Scene& scene = _engine.GetScene();
    for (const auto& [screenType, name] : {std::pair{MenuType::DrillUpgrades, "DrillScreen"},
                                           std::pair{MenuType::WeaponUpgrades, "WeaponsScreen"}})
        if (engine::GameObject* screen = scene.Find(name)) screen->SetActive(screenType == type);
}

int MetaBot::Spin() {
    game::G* g = game::G::I;
    game::WeaponUpgradesMenu* menu = g ? g->weaponsMenu : nullptr;
    if (!menu || !menu->wheelController || !g->upgradeManager) return 0;
    ShowTab(MenuType::WeaponUpgrades);
    _engine.Frame(_step); // the screen starts and deals on its first active frame
    game::LuckyWheelController& wheel = *menu->wheelController;
    const game::BigValue price = wheel.SpinCost();
    if (!menu->IsIdle() || !menu->IsSpinAvailable() || !WithinReserve(*g->upgradeManager, price)) return 0;
    wheel.BuySpin(false);
    if (!wheel.IsSpinning()) return 0;
    const int drawn = wheel.DrawnIndex();
    const auto& prizes = wheel.Prizes();
    const std::shared_ptr<game::LuckyWheelPrize> prize =
        drawn >= 0 && drawn < static_cast<int>(prizes.size()) ? prizes[static_cast<size_t>(drawn)] : nullptr;
    // Until the next deal, with the copies on their cards and the level-up window clicked away.
    const auto inFlight = [this] {
        return _engine.GetScene().FindObjectOfType<game::PrizeCardCollectableItem>() != nullptr;
    };
    for (float waited = 0.0f; waited < SPIN_WAIT_SECONDS; waited += _step) {
        if (menu->IsLevelUpWindowShown()) menu->HideLevelUpWindow();
        if (menu->IsIdle() && !menu->IsLevelUpWindowShown() && !inFlight()) break;
        _engine.Frame(_step);
    }
    _out << fmt::format("meta: spun the wheel for {}: {} (balance {}){}\n", price.GetFormattedString(),
                        prize
                            ? fmt::format("{} x{}", content::WeaponTypeName(prize->weaponType), prize->amount)
                            : std::string("no prize"),
                        Balance(), menu->IsIdle() ? "" : ", the wheel did not come to rest");
    return 1;
}

std::string MetaBot::StateText() const {
    const game::G* g = game::G::I;
    const game::DrillersMergeInventory* inventory = Inventory();
    if (!g || !inventory || !g->playerWagons || !g->saveSystem) return {};
    std::string tiers;
    for (const game::WagonData& wagon : g->playerWagons->GetWagonsData())
        tiers += (tiers.empty() ? "" : ", ") + std::to_string(wagon.tier);
    std::string purchases;
    if (g->upgradeManager)
        for (const game::MetaUpgrade& upgrade : g->upgradeManager->upgrades)
            purchases += (purchases.empty() ? "" : " ") + std::to_string(upgrade.Level);
    const game::PlayerData& data = g->saveSystem->playerData;
    return fmt::format(
        "wagons {} (tiers {}), coins {}, inventory {}, wagon cells {}, drill level {} ({} bought), "
        "last unlocked {}, purchases {}, weapons {}",
        WagonCount(), tiers, g->resources ? g->resources->Coins().ToStorageString() : "?",
        Levels(inventory->GetCells()), Levels(inventory->GetWagonCells()), data.drillLevel,
        data.purchasedDrill, data.lastUnlockedDrill, purchases, WeaponsOf(*g));
}

} // namespace app
