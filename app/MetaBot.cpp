/*
 * Plays the menus between runs: it merges and fits drills, buys wagons, tiers and drills, and
 * spins the prize wheel through the game's own buttons and cells, printing what it did. Spend is
 * the entry to all of this and works in one of two ways. The casual way buys in a fixed rotation;
 * the careful way alternates rounds of merging, fitting and buying with wheel spins until no spin
 * is worth taking. The careful choices compare what a drill and a spin add per coin, and while
 * wagons or tiers are on sale both draw only on a spare budget that is kept between calls.
 */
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
#include "game/train/Wagon.h"
#include "game/battle/WorldManager.h"
#include "content/MetaConfig.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

namespace app {

namespace {

using game::MergeCell;

constexpr double SPARE_SHARE = 0.4; // of what each run pays, for drills and spins while saving
constexpr double NEW_TRAIN_HP = 100.0; // the hit points of a new train's one wagon
// The estimates below count copies as fractions of a level: 3 copies are worth 3/15 = 0.2 of one.
constexpr int COPIES_PER_LEVEL = 15;
constexpr int SPINS_PER_SPENDING = 40; // far more than any balance pays for; a guard, not a rule
// Game seconds a spin is given to come to rest, pay out and deal again; it takes about four.
constexpr float SPIN_WAIT_SECONDS = 120.0f;
using game::MergeItemUi;
using MenuType = game::TabMenuItem::MenuType;

// Null without a game root or an inventory. The merging and fitting steps dereference the result
// unchecked, because Spend returns early when it is null.
game::DrillersMergeInventory* Inventory() {
    return game::G::I ? game::G::I->drillMergeInventory : nullptr;
}

// Level 0 stands for a missing cell as well as an empty one, so callers can compare levels without
// checking for null first.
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

// Empty cells are written as 0, so each position stays readable: a level-2 drill, an empty cell
// and a level-1 drill give "2 0 1".
std::string Levels(const std::vector<MergeCell*>& cells) {
    std::string text;
    for (const MergeCell* cell : cells)
        text += (text.empty() ? "" : " ") + std::to_string(LevelIn(cell));
    return text;
}

/// Whether a wagon or a tier is still on sale: until then drills and spins come out of the
/// spare coins only.
bool SavingForTheTrain(const game::UpgradeManager& shop) {
    // Drills are left out because they are among the purchases this test holds back.
    for (const game::MetaUpgrade& upgrade : shop.upgrades)
        if (upgrade.upgradeType != game::MetaUpgrade::UpgradeType::AddDrill && shop.IsUsable(upgrade)) return true;
    return false;
}

/// "Crossbow 1+4 Flamer 0+0": each weapon's level and copies toward the next.
std::string WeaponsOf(const game::G& g) {
    std::string text;
    const auto add = [&text](game::WeaponType type, int level, int count) {
        text +=
            fmt::format("{}{} {}+{}", text.empty() ? "" : " ", content::WeaponTypeName(type), level, count);
    };
    // The menu's cards are preferred; without a menu, or while it has no cards, the saved weapon
    // data is listed instead.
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

// Returns how many actions were taken. The early return matters to the helpers, which use the
// inventory and the upgrade manager without checking them again.
int MetaBot::Spend() {
    if (!Inventory() || !game::G::I->upgradeManager) return 0;
    _bought.clear();
    // A share of what the last run paid is spare; the rest is saved for wagons and tiers.
    const game::BigValue balance = game::G::I->resources ? game::G::I->resources->Coins() : game::BigValue();
    // Only growth since the last spending counts as income: a balance that went from 100 to 350
    // adds 250 × 0.4 = 100. What is left of the spare share carries over to the next call.
    if (balance > _balanceAfterSpending) _spare += (balance - _balanceAfterSpending) * game::BigValue(SPARE_SHARE);
    if (!_casual) {
        ShowTab(MenuType::WeaponUpgrades); // a look at the wheel's deal, which the choices weigh
        _engine.Frame(_step);
    }
    int total = _casual ? SpendInTurn() : 0;
    // Drills and purchases are looked at again after each spin, because a spin changes both the
    // balance and the weapon levels that the gains are measured against.
    for (int spins = 0; !_casual && spins < SPINS_PER_SPENDING;) {
        ShowTab(MenuType::DrillUpgrades); // the player opens the drill screen
        // Repeats until a whole round does nothing: a bought drill can complete a pair, and the
        // merged drill can then beat one that a wagon carries.
        for (;;) {
            int round = MergeEqualDrills();
            round += FitBestDrills();
            round += BuyAffordable();
            if (round == 0) break;
            total += round;
        }
        const int spun = SpinWhileWorthIt();
        if (spun == 0) break;
        total += spun;
        spins += spun;
    }
    ShowTab(MenuType::Battle);
    // Taken after the last purchase, so the next call sees only what was paid in between.
    _balanceAfterSpending = game::G::I->resources ? game::G::I->resources->Coins() : game::BigValue();
    _out << "meta: after spending: " << StateText() << '\n';
    return total;
}

// Buys in the cycle wagon, tier, drill, spin. The position is kept in _turn between calls, so a
// purchase that had to wait for coins is still the next one after the following run. A sold-out
// purchase passes its turn, but one that is too dear ends the spending, even when a later one in
// the cycle could be paid.
int MetaBot::SpendInTurn() {
    using Type = game::MetaUpgrade::UpgradeType;
    constexpr int TURNS = 4; // a wagon, a tier, a drill, a spin
    int total = 0;
    // Counts the sold-out turns in a row; a purchase or a spin sets it back to 0.
    for (int skipped = 0; skipped < TURNS;) {
        ShowTab(MenuType::DrillUpgrades);
        // Each pass adds one to the total, however many drills it moved.
        while (MergeEqualDrills() + FitBestDrills() > 0)
            ++total;
        // _turn only grows, and the remainder picks the purchase: _turn 6 gives 6 % 4 = 2, a
        // drill.
        const int turn = _turn % TURNS;
        if (turn == TURNS - 1) {
            game::G* g = game::G::I;
            const game::WeaponUpgradesMenu* menu = g ? g->weaponsMenu : nullptr;
            // Leaving the loop without advancing _turn keeps the spin next in line.
            if (!menu || !menu->wheelController || !menu->wheelController->CostAvailable()) break;
            if (Spin(false) == 0) break;
            ++total;
            ++_turn;
            skipped = 0;
            continue;
        }
        const Type type = turn == 0 ? Type::AddWagon : turn == 1 ? Type::UpgradeWagon : Type::AddDrill;
        game::UpgradeManager& shop = *game::G::I->upgradeManager;
        game::meta::UpgradeButton* button = nullptr;
        // If several buttons sell the same type, the last one in the list is used.
        for (game::meta::UpgradeButton* b : shop.upgradeButtons)
            if (b && b->upgrade && b->upgrade->upgradeType == type) button = b;
        if (!button || !shop.IsUsable(*button->upgrade)) { // sold out: its turn passes
            ++_turn;
            ++skipped;
            continue;
        }
        engine::Button* click = button->GetButton();
        if (!click || !click->IsInteractable()) break; // waits for the coins
        // Read before the click, so the line shows the price of this purchase.
        const std::string price = button->upgrade->TotalCost().GetFormattedString();
        click->Click();
        _bought.push_back(turn == 0 ? "wagon" : turn == 1 ? "tier" : "drill");
        _out << fmt::format("meta: bought {} for {} (balance {})\n", button->upgrade->title, price, Balance());
        ++total;
        ++_turn;
        skipped = 0;
    }
    return total;
}

// Makes one merge at a time and then searches from the start, because a merge can create a new
// pair. Four level-1 drills in the inventory, with no match on a wagon and a top level above 2,
// become two of level 2 and then one of level 3: three merges.
int MetaBot::MergeEqualDrills() {
    game::DrillersMergeInventory& inventory = *Inventory();
    const std::vector<MergeCell*>& cells = inventory.GetCells();
    const std::vector<MergeCell*>& wagonCells = inventory.GetWagonCells();
    int merges = 0;
    for (bool merged = true; merged;) {
        merged = false;
        for (size_t a = 0; a < cells.size() && !merged; ++a) {
            const int level = LevelIn(cells[a]);
            // An empty cell has nothing to merge, and a drill at the top level has no higher level
            // to become.
            if (level == 0 || level >= inventory.TopLevel()) continue;
            MergeCell* target = nullptr;
            std::string where;
            // A wagon not bought yet keeps its cell locked: nothing merges onto it.
            for (size_t w = 0; w < wagonCells.size() && !target; ++w)
                if (!wagonCells[w]->IsLocked() && LevelIn(wagonCells[w]) == level) {
                    target = wagonCells[w];
                    where = fmt::format("wagon cell {}", w);
                }
            // Reached with no target only when no wagon carries an equal drill, so wagons are
            // improved first. Starting at a + 1 looks at each pair once and never pairs a drill
            // with itself.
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
                // The first argument is the drill that moves, the second the one it lands on.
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

// Puts the strongest inventory drill on the weakest wagon until none in the inventory is stronger.
// With 3 and 1 in the inventory and wagons at 2 and 0, the 3 goes to the empty second cell; the
// weakest is then 2, which the 1 does not beat, so the result is one fit. Each fit raises a
// wagon's level, which is what brings the loop to an end.
int MetaBot::FitBestDrills() {
    game::DrillersMergeInventory& inventory = *Inventory();
    const std::vector<MergeCell*>& cells = inventory.GetCells();
    const std::vector<MergeCell*>& wagonCells = inventory.GetWagonCells();
    // Cells past the wagon count belong to wagons not bought yet and must not receive drills; the
    // minimum also keeps the index inside the cell list.
    const size_t wagons = std::min(wagonCells.size(), static_cast<size_t>(WagonCount()));
    int fits = 0;
    for (;;) {
        MergeCell* weakest = nullptr;
        size_t weakestIndex = 0;
        // Among equally weak wagons the first is taken, since only a strictly lower level replaces
        // it.
        for (size_t w = 0; w < wagons; ++w)
            if (!weakest || LevelIn(wagonCells[w]) < LevelIn(weakest)) {
                weakest = wagonCells[w];
                weakestIndex = w;
            }
        MergeCell* best = nullptr;
        for (MergeCell* cell : cells)
            if (LevelIn(cell) > LevelIn(best)) best = cell;
        // Covers a train without wagons and an empty inventory too. Equal levels stop here,
        // because swapping them would gain nothing and the loop would never end.
        if (!weakest || !best || LevelIn(best) <= LevelIn(weakest)) return fits;
        const int level = LevelIn(best);
        const int old = LevelIn(weakest);
        // An empty cell has no item to hand to TryMerge, so the drill is dropped on the cell
        // itself.
        if (weakest->IsEmpty())
            weakest->CheckDrop(*best->CurrentItem(), true);
        else
            inventory.TryMerge(*best->CurrentItem(), *weakest->CurrentItem()); // levels differ: a swap
        _out << fmt::format("meta: fitted a level-{} drill on wagon {}{}\n", level, weakestIndex + 1,
                            old > 0 ? fmt::format(" (its level-{} drill back to the inventory)", old) : "");
        ++fits;
    }
}

// Goes through the types in order of priority, so a drill gets only coins that the wagon and tier
// buttons left over. An interactable button is taken as one that can be paid, and is asked anew
// each time because earlier clicks lower the balance. Each button is clicked at most once per
// call; Spend calls again until nothing is bought.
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
            // The careful player buys a drill only out of spare coins and only if a spin does not
            // gain more per coin. On a tie the drill wins, as SpinWhileWorthIt declines an equal
            // gain.
            if (type == game::MetaUpgrade::UpgradeType::AddDrill && !_casual &&
                (!Spare(button->upgrade->TotalCost()) || SpinGainPerCoin() > DrillGainPerCoin()))
                continue;
            // Wagons and tiers leave the spare share alone, since they are what the rest of the
            // coins is saved for. The cost is taken off before the click, while it is still the
            // price of this drill.
            if (type == game::MetaUpgrade::UpgradeType::AddDrill) Pay(button->upgrade->TotalCost());
            const std::string price = button->upgrade->TotalCost().GetFormattedString();
            click->Click();
            _bought.push_back(type == game::MetaUpgrade::UpgradeType::AddWagon       ? "wagon"
                              : type == game::MetaUpgrade::UpgradeType::UpgradeWagon ? "tier"
                                                                                      : "drill");
            _out << fmt::format("meta: bought {} for {} (balance {})\n", button->upgrade->title, price,
                                Balance());
            ++purchases;
        }
    return purchases;
}

std::string MetaBot::WeaponsText() const {
    return game::G::I ? WeaponsOf(*game::G::I) : "none";
}

// Moves a drill between the merge cells that sit on the two given objects. Returns false, with
// nothing changed, when either end is no cell, both are the same cell, the source is empty or the
// target is an empty locked cell.
bool MetaBot::Drag(const engine::RectTransform* from, const engine::RectTransform* to) {
    game::DrillersMergeInventory* inventory = Inventory();
    MergeCell* source = from ? from->Object().GetComponent<MergeCell>() : nullptr;
    MergeCell* target = to ? to->Object().GetComponent<MergeCell>() : nullptr;
    if (!inventory || !source || !target || source == target || !source->CurrentItem()) return false;
    if (target->IsEmpty() && target->isLocked) return false; // a locked cell takes no drop
    // Both levels are read before the move, which changes the cells. The message depends on them:
    // equal levels are a merge, a different level above 0 is a swap, and 0 is a plain drop.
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

// Uses the tab bar if it has a tab with a screen for this type. Otherwise the two screens found by
// name are switched directly; Battle matches neither of them, so asking for it hides both.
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

// Buys one spin and runs game frames until its prize has been handed out. Returns 1 once a spin
// was bought, a ten-times spin included, and 0 when none started, so callers can charge the spare
// share only for real spins.
int MetaBot::Spin(bool x10) {
    game::G* g = game::G::I;
    game::WeaponUpgradesMenu* menu = g ? g->weaponsMenu : nullptr;
    if (!menu || !menu->wheelController || !g->upgradeManager) return 0;
    ShowTab(MenuType::WeaponUpgrades);
    _engine.Frame(_step); // the screen starts and deals on its first active frame
    game::LuckyWheelController& wheel = *menu->wheelController;
    const game::BigValue price = x10 ? wheel.SpinX10Cost() : wheel.SpinCost();
    if (!menu->IsIdle() || !(x10 ? wheel.CostX10Available() : wheel.CostAvailable())) return 0;
    wheel.BuySpin(x10);
    // The turning wheel is the sign that the purchase went through.
    if (!wheel.IsSpinning()) return 0;
    // The prize is looked up and held now, because the wheel deals again before the wait ends and
    // the index would then point into the new deal.
    const int drawn = wheel.DrawnIndex();
    const auto& prizes = wheel.Prizes();
    const std::shared_ptr<game::LuckyWheelPrize> prize =
        drawn >= 0 && drawn < static_cast<int>(prizes.size()) ? prizes[static_cast<size_t>(drawn)] : nullptr;
    // Until the next deal, with the copies on their cards and the level-up window clicked away.
    const auto inFlight = [this] {
        return _engine.GetScene().FindObjectOfType<game::PrizeCardCollectableItem>() != nullptr;
    };
    // The limit is in game time: with a step of 1/120 s it allows about 14,400 frames. The
    // level-up window is closed before the test, since an open one keeps the wait going.
    for (float waited = 0.0f; waited < SPIN_WAIT_SECONDS; waited += _step) {
        if (menu->IsLevelUpWindowShown()) menu->HideLevelUpWindow();
        if (menu->IsIdle() && !menu->IsLevelUpWindowShown() && !inFlight()) break;
        _engine.Frame(_step);
    }
    _bought.push_back(x10 ? "spin x10" : "spin");
    _out << fmt::format("meta: spun the wheel{} for {}: {} (balance {}){}\n", x10 ? " ten times" : "",
                        price.GetFormattedString(),
                        prize
                            ? fmt::format("{} x{}", content::WeaponTypeName(prize->weaponType), prize->amount)
                            : std::string("no prize"),
                        Balance(), menu->IsIdle() ? "" : ", the wheel did not come to rest");
    // Counts even if the wheel did not come to rest, because the coins are already spent.
    return 1;
}

// While a wagon or a tier is on sale the whole price must fit in the spare share: with 50 spare, a
// price of 50 passes and 51 does not.
bool MetaBot::Spare(const game::BigValue& price) const {
    const game::G* g = game::G::I;
    if (!g || !g->upgradeManager || !SavingForTheTrain(*g->upgradeManager)) return true;
    return price <= _spare;
}

// Stops at zero. A price above the spare share can come through here once nothing is being saved
// for: 30 spare and a price of 100 leave 0.
void MetaBot::Pay(const game::BigValue& price) {
    _spare = price <= _spare ? _spare - price : game::BigValue();
}

// Buys at most one spin per call, so that Spend can merge, fit and buy again before the next
// choice.
int MetaBot::SpinWhileWorthIt() {
    game::G* g = game::G::I;
    game::WeaponUpgradesMenu* menu = g ? g->weaponsMenu : nullptr;
    if (!menu || !menu->wheelController || !g->upgradeManager) return 0;
    const game::LuckyWheelController& wheel = *menu->wheelController;
    if (SpinGainPerCoin() <= DrillGainPerCoin()) return 0;
    // Copied before the spin, so that Pay takes off the price at which it was bought.
    const game::BigValue x10 = wheel.SpinX10Cost();
    const game::BigValue single = wheel.SpinCost();
    // Spin stands last because it acts: it runs only when the price is available and spare, and
    // Pay follows only a spin that began.
    if (wheel.CostX10Available() && Spare(x10) && Spin(true) > 0) {
        Pay(x10);
        return 1;
    }
    // Once the train is sold out every coin is spare, and the careful player waits for the
    // ten-times spin (ten prizes for nine); while saving, the spare share buys single spins.
    if (!SavingForTheTrain(*g->upgradeManager)) return 0;
    if (wheel.CostAvailable() && Spare(single) && Spin(false) > 0) {
        Pay(single);
        return 1;
    }
    return 0;
}

namespace {

/// Drill damage of the wagons' cells over bare drills', and the bought wagons.
struct DrillState {
    std::vector<int> levels; // of the bought wagons' cells
    // An empty cell is in the list as level 0 and adds the damage of a bare drill.
    double Damage() const {
        double sum = 0.0;
        for (int level : levels)
            sum += content::MergeDrillerPreset::GetDamage(level);
        return sum;
    }
};

// Reads only the cells of wagons the train has, as FitBestDrills does; the list is empty when
// there is no inventory or no wagon.
DrillState Drills() {
    DrillState state;
    const game::DrillersMergeInventory* inventory = Inventory();
    if (!inventory) return state;
    const std::vector<MergeCell*>& cells = inventory->GetWagonCells();
    const size_t wagons = std::min(cells.size(), static_cast<size_t>(WagonCount()));
    for (size_t i = 0; i < wagons; ++i)
        state.levels.push_back(LevelIn(cells[i]));
    return state;
}

/// The weapon cards of the worlds reached: the kinds the wheel deals and the train can field.
std::vector<const game::WeaponCardData*> ReachedWeapons() {
    std::vector<const game::WeaponCardData*> cards;
    const game::G* g = game::G::I;
    if (!g || !g->weaponsMenu) return cards;
    const int world = g->saveSystem ? g->saveSystem->playerData.worldIndex : 0;
    // The pointers refer to cards the menu owns, so the list is built afresh for each estimate and
    // not kept.
    for (const auto& card : g->weaponsMenu->CardsData())
        if (card->WorldLevel <= world) cards.push_back(card.get());
    return cards;
}

// Dividing by the kind's own initial damage makes weak and strong kinds weigh the same in an
// average. Without a positive initial damage the ratio is a neutral 1, which avoids dividing by
// zero.
double LevelRatio(const game::WeaponConfig& config, int level) {
    return config.initialDamage > 0.0f
               ? static_cast<double>(config.GetLevelDamage(level)) / static_cast<double>(config.initialDamage)
               : 1.0;
}

double WeaponFactor() {
    const std::vector<const game::WeaponCardData*> cards = ReachedWeapons();
    if (cards.empty()) return 1.0;
    double sum = 0.0;
    // Copies toward the next level count as their share of it: each spin's prize shows.
    for (const game::WeaponCardData* card : cards)
        sum += LevelRatio(*card->Config, card->Level) +
               (LevelRatio(*card->Config, card->Level + 1) - LevelRatio(*card->Config, card->Level)) *
                   static_cast<double>(card->Count) / COPIES_PER_LEVEL;
    return sum / static_cast<double>(cards.size());
}

} // namespace

// Multiplies three ratios: hit points against a new train's, the weapons' average level ratio, and
// drill damage against bare drills. With 250 hit points, weapons at 1.2 and drills at 1.5 the
// result is 2.5 × 1.2 × 1.5 = 4.5.
double MetaBot::TrainStrength() const {
    const game::G* g = game::G::I;
    double hp = 0.0;
    if (g && g->playerWagons)
        for (const game::Wagon* wagon : g->playerWagons->wagons)
            if (wagon->Object().ActiveSelf()) hp += wagon->startHp;
    const DrillState drills = Drills();
    // Bare drills on the same number of wagons, so another wagon does not raise the drill ratio by
    // itself. Without wagons the ratio stays at 1.
    const double bare = content::MergeDrillerPreset::GetDamage(0) * static_cast<double>(drills.levels.size());
    const double drillFactor = bare > 0.0 ? drills.Damage() / bare : 1.0;
    // The hit points count as at least one new wagon's, so a train with no active wagon does not
    // bring the product to zero.
    return std::max(hp, NEW_TRAIN_HP) / NEW_TRAIN_HP * WeaponFactor() * drillFactor;
}

// Estimates by what share one bought drill raises the wagons' summed drill damage, per coin. A
// gain of 5 on a sum of 50 at a price of 20 gives 5 / 50 / 20 = 0.005. The result is 0 when drills
// are not on sale, no wagon can carry one, or even the weakest wagon has a top-level drill.
double MetaBot::DrillGainPerCoin() const {
    const game::G* g = game::G::I;
    game::DrillersMergeInventory* inventory = Inventory();
    if (!g || !g->upgradeManager || !inventory) return 0.0;
    const game::MetaUpgrade* drill = nullptr;
    for (const game::MetaUpgrade& upgrade : g->upgradeManager->upgrades)
        if (upgrade.upgradeType == game::MetaUpgrade::UpgradeType::AddDrill) drill = &upgrade;
    const DrillState drills = Drills();
    if (!drill || drills.levels.empty() || !g->upgradeManager->IsUsable(*drill)) return 0.0;
    const int weakest = *std::min_element(drills.levels.begin(), drills.levels.end());
    const int bought = inventory->NewDrillLevel();
    if (weakest >= inventory->TopLevel()) return 0.0;
    double gain = 0.0;
    // A new drill better than the weakest one replaces it directly, so the full difference counts.
    if (bought > weakest) {
        gain = content::MergeDrillerPreset::GetDamage(bought) - content::MergeDrillerPreset::GetDamage(weakest);
    } else {
        // 2^(weakest + 1 - bought) such drills make the weakest wagon's drill one level better.
        const double step =
            content::MergeDrillerPreset::GetDamage(weakest + 1) - content::MergeDrillerPreset::GetDamage(weakest);
        // With the weakest at level 3 and new drills at level 1, a level-4 drill takes 2^3 = 8 of
        // them, so each is credited with an eighth of the step. The top-level check above keeps
        // weakest + 1 within the levels.
        gain = step / std::pow(2.0, weakest + 1 - bought);
    }
    const double price = drill->TotalCost().ToDouble();
    return price > 0.0 ? gain / drills.Damage() / price : 0.0;
}

// Estimates by what share one single spin raises the weapon factor, per coin, so the result can be
// compared directly with DrillGainPerCoin. All prizes of the current deal are weighed as equally
// likely.
double MetaBot::SpinGainPerCoin() const {
    const game::G* g = game::G::I;
    const game::WeaponUpgradesMenu* menu = g ? g->weaponsMenu : nullptr;
    if (!menu || !menu->wheelController) return 0.0;
    const game::LuckyWheelController& wheel = *menu->wheelController;
    const std::vector<const game::WeaponCardData*> cards = ReachedWeapons();
    const auto& prizes = wheel.Prizes();
    if (cards.empty() || prizes.empty()) return 0.0;
    double gain = 0.0; // of the weapons' summed level ratios, over the prizes
    // Three copies for a weapon that gains 10% of its initial damage per level add 3/15 × 0.1 =
    // 0.02. A missing prize, or one for a weapon not reached yet, adds nothing but still counts in
    // the average below.
    for (const auto& prize : prizes) {
        if (!prize) continue;
        for (const game::WeaponCardData* card : cards)
            if (card->Config->type == prize->weaponType && card->Config->initialDamage > 0.0f)
                gain += static_cast<double>(prize->amount) / COPIES_PER_LEVEL *
                        static_cast<double>(card->Config->damagePerLvl / card->Config->initialDamage);
    }
    // Divided by the prizes for the average spin, and by the cards because WeaponFactor is itself
    // an average over them: a sum of 0.24 with 8 prizes and 3 cards gives 0.01.
    gain /= static_cast<double>(prizes.size()) * static_cast<double>(cards.size());
    const double price = wheel.SpinCost().ToDouble();
    // Dividing by the present factor turns the gain into a share of current strength, so the same
    // prize is worth less to a train with stronger weapons.
    return price > 0.0 ? gain / WeaponFactor() / price : 0.0;
}

// Empty when the inventory, the wagons or the save system is missing. Missing resources only put a
// "?" in place of the coins, and a missing upgrade manager leaves the purchases blank.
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
