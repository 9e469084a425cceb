#include "game/meta/DrillersMergeInventory.h"

#include "engine/core/Engine.h"
#include "engine/save/PrefsStore.h"
#include "engine/ui/RectTransform.h"
#include "game/core/G.h"
#include "game/core/SaveLoadSystem.h"
#include "game/meta/MergeCell.h"
#include "game/meta/MergeItemUi.h"
#include "game/meta/PlayerElementsCells.h"
#include "game/meta/UpgradeManager.h"
#include "game/tutorial/TutorialManager.h"

#include <fmt/format.h>

#include <algorithm>

namespace game {

namespace {

constexpr int DRILLS_PER_LEVEL = 50;    // purchases that raise the drill level from level 0
constexpr int DRILLS_PER_LEVEL_UP = 25; // more purchases needed at each further level

SaveLoadSystem* Save() {
    return SaveLoadSystem::Instance();
}

/// Whether the drag of the step's swing, from its start's cell to its end's, does what the
/// step waits for: a merge of two equal drills, or (for a placement) a move or a swap, since
/// dropping onto an equal drill merges instead of placing.
bool CanDrag(const TutorialStep& step, bool merge, int topLevel) {
    const MergeCell* from = step.cyclePointA ? step.cyclePointA->GetComponent<MergeCell>() : nullptr;
    const MergeCell* to = step.cyclePointB ? step.cyclePointB->GetComponent<MergeCell>() : nullptr;
    if (!from || !to || from == to || !from->CurrentItem() || to->IsLocked()) return false;
    const MergeItemUi* there = to->CurrentItem();
    if (merge) return there && there->Lvl == from->CurrentItem()->Lvl && there->Lvl < topLevel;
    return !there || there->Lvl != from->CurrentItem()->Lvl;
}

void StoreCells() {
    if (SaveLoadSystem* save = Save()) save->SaveMergeCellsData();
}

void StoreRecord() {
    if (SaveLoadSystem* save = Save()) save->WriteInPrefs();
}

void RefreshShop() {
    if (G::I && G::I->upgradeManager) G::I->upgradeManager->RefreshButtonsAvailable();
}

} // namespace

PlayerData& DrillersMergeInventory::Data() const {
    SaveLoadSystem* save = Save();
    return save ? save->playerData : _detached;
}

void DrillersMergeInventory::LoadSave(const std::vector<MergeCellData>& inventoryDataCells,
                                      const std::vector<MergeCellData>& wagonDataCells) {
    // Saves the game writes always fit; a save from before the designers shrank the grid or
    // the drill levels may not. What does not fit is left out, never guessed at.
    std::vector<std::string> skipped;
    const auto restore = [&](const std::vector<MergeCellData>& saved, const std::vector<MergeCell*>& cells,
                             const char* listName) {
        for (size_t i = 0; i < saved.size(); ++i) {
            const int level = saved[i].drillLevel;
            if (level == 0) continue;
            if (i >= cells.size() || !cells[i]) {
                skipped.push_back(fmt::format("{}[{}] (drill level {}) has no cell: there are {} cells",
                                              listName, i, level, cells.size()));
            } else if (level < 1 || level > TopLevel()) {
                skipped.push_back(fmt::format("{}[{}] holds drill level {}, not one of the levels 1 to {}",
                                              listName, i, level, TopLevel()));
            } else {
                CreateItemInCell(cells, static_cast<int>(i), level);
            }
        }
    };
    restore(inventoryDataCells, inventoryCellsList, "inventoryCellsData");
    restore(wagonDataCells, GetWagonCells(), "wagonCellsData");
    if (!skipped.empty()) {
        for (std::string& entry : skipped)
            entry += "; the drill is left out";
        if (SaveLoadSystem* save = Save())
            save->KeepRepairedText(SaveLoadSystem::PLAYER_DATA_KEY, save->LoadedPlayerText(), skipped);
        else
            for (const std::string& entry : skipped)
                GetEngine().GetLog().Warning("DrillersMergeInventory: " + entry);
    }
    if (wagonCells) wagonCells->RefreshDrills();
    // The shop worked out its buttons before the drills were back; the cells may be full now.
    RefreshShop();
}

void DrillersMergeInventory::OnStart() {
    TutorialManager* tutorial = G::I ? G::I->tutorialManager : nullptr;
    if (!tutorial) return;
    // The drags the tutorial asks for can be done only while the drills they move are there.
    const int top = TopLevel();
    tutorial->stepChecks["MergeDrill"] = [top](const TutorialStep& step) { return CanDrag(step, true, top); };
    tutorial->stepChecks["SetDrill"] = [top](const TutorialStep& step) { return CanDrag(step, false, top); };
}

void DrillersMergeInventory::TryMerge(MergeItemUi& item1, MergeItemUi& item2) {
    // A locked cell takes nothing, not even in exchange.
    if (const MergeCell* target = item2.GetCell(); target && target->IsLocked()) return;
    engine::PrefsBatch batch(GetEngine().Prefs()); // the cells, the unlocked level, the tutorial: one commit
    if (item1.Lvl != item2.Lvl) {
        // Both cells are taken first: the first placement already changes item2's cell.
        MergeCell* cell1 = item1.GetCell();
        MergeCell* cell2 = item2.GetCell();
        item1.PopUp(MergeItemUi::POP_SCALE, 1.0f);
        item2.PopUp(MergeItemUi::POP_SCALE, 1.0f);
        if (cell1 && cell2) {
            cell1->CheckDrop(item2, false);
            cell2->CheckDrop(item1, false);
        }
    } else if (item1.Lvl + 1 > TopLevel()) {
        GetEngine().GetLog().Info(MAX_TIER_MESSAGE);
    } else {
        item1.Delete();
        item2.Lvl += 1;
        item2.UpdateItemTier();
        item2.PopUp(MergeItemUi::POP_SCALE, 1.0f);
        StoreCells();
        if (wagonCells) wagonCells->RefreshDrills();
        PlayerData& data = Data();
        if (data.lastUnlockedDrill < item2.Lvl) {
            data.lastUnlockedDrill = item2.Lvl;
            StoreRecord();
        }
        TutorialManager::CompleteStep("MergeDrill");
    }
    RefreshShop();
}

void DrillersMergeInventory::CreateItemInAvailableCell() {
    MergeCell* cell = GetAvailableCell();
    if (!cell || !itemPrefab) return;
    MergeItemUi& tile =
        GetEngine().GetScene().Instantiate(itemPrefab, itemsParent ? &itemsParent->GetTransform() : nullptr);
    cell->SetItem(tile);
    tile.Init(*cell, NewDrillLevel());
    StoreCells();
}

int DrillersMergeInventory::NewDrillLevel() const {
    return std::clamp(Data().drillLevel + 1, 1, std::max(TopLevel(), 1));
}

MergeCell* DrillersMergeInventory::GetAvailableCell() const {
    for (MergeCell* cell : inventoryCellsList)
        if (cell && cell->IsAvailable()) return cell;
    return nullptr;
}

MergeItemUi& DrillersMergeInventory::CreateItemInCell(const std::vector<MergeCell*>& cellsList, int cellId,
                                                      int lvl) {
    MergeItemUi& tile =
        GetEngine().GetScene().Instantiate(itemPrefab, itemsParent ? &itemsParent->GetTransform() : nullptr);
    MergeCell& cell = *cellsList.at(static_cast<size_t>(cellId));
    cell.SetItem(tile);
    tile.Init(cell, lvl);
    return tile;
}

void DrillersMergeInventory::CreateItemInCellById(int itemId) {
    MergeCell* cell = GetAvailableCell();
    if (!cell || !itemPrefab) return;
    MergeItemUi& tile =
        GetEngine().GetScene().Instantiate(itemPrefab, itemsParent ? &itemsParent->GetTransform() : nullptr);
    cell->SetItem(tile);
    tile.Init(*cell, itemId);
    StoreCells();
}

bool DrillersMergeInventory::IsInventoryFull() const {
    if (inventoryCellsList.empty()) return false;
    return std::none_of(inventoryCellsList.begin(), inventoryCellsList.end(),
                        [](const MergeCell* cell) { return !cell || cell->IsEmpty(); });
}

const std::vector<MergeCell*>& DrillersMergeInventory::GetWagonCells() const {
    static const std::vector<MergeCell*> none;
    return wagonCells ? wagonCells->playerElementsCells : none;
}

int DrillersMergeInventory::GetAvailableTier(int rewardOffset) const {
    const int tier = Data().lastUnlockedDrill - rewardOffset;
    return tier <= 0 ? 1 : tier;
}

int DrillersMergeInventory::GetMaxDrillsForLevel() const {
    return DRILLS_PER_LEVEL + DRILLS_PER_LEVEL_UP * Data().drillLevel;
}

int DrillersMergeInventory::GetPurchasedDrills() const {
    return Data().purchasedDrill;
}

void DrillersMergeInventory::AddPurchasedDrill() {
    engine::PrefsBatch batch(GetEngine().Prefs());
    Data().purchasedDrill += 1;
    StoreRecord();
    CheckToDrillLevelUp();
}

void DrillersMergeInventory::CheckToDrillLevelUp() {
    if (Data().purchasedDrill >= GetMaxDrillsForLevel()) AddDrillLevel();
}

void DrillersMergeInventory::AddDrillLevel() {
    PlayerData& data = Data();
    data.purchasedDrill = 0;
    StoreRecord();
    if (data.drillLevel + 1 <= static_cast<int>(drillsConfig.drillersPresets.size())) {
        data.drillLevel += 1;
        StoreRecord();
    }
}

} // namespace game
