#pragma once
// The drill merge inventory: the drill tiles in the inventory grid and the wagon cells, how
// they are restored from the save, merged, and how new drills arrive from the shop. Every
// change of a cell stores both cell lists; every change of a wagon cell re-fits the train.
//
// The drill level the shop sells rises with purchases counted at the current level; the top
// tile level is the last preset, and a merge beyond it is refused.
#include "content/MetaConfig.h"
#include "engine/core/Component.h"
#include "engine/core/Scene.h"
#include "game/core/PlayerData.h"

#include <vector>

namespace engine {
class RectTransform;
}

namespace game {

class MergeCell;
class MergeItemUi;
class PlayerElementsCells;
class TrashCell;

class DrillersMergeInventory : public engine::Component {
  public:
    static constexpr const char* MAX_TIER_MESSAGE = "MAX TIER";

    // Designer values and references, set by the scene.
    engine::Prefab<MergeItemUi> itemPrefab;
    engine::RectTransform* itemsParent = nullptr;
    std::vector<MergeCell*> inventoryCellsList; ///< in saving order
    TrashCell* trashCell = nullptr;
    content::DrillersMergeConfig drillsConfig;
    PlayerElementsCells* wagonCells = nullptr;

    /// Restores the tiles of both saved lists and re-fits the train; stores nothing. Entries
    /// the cells cannot take (beyond the cells, or a level that does not exist) are left out
    /// with a warning, and the record's text as it was is kept aside. The shop's buttons are
    /// refreshed, since a restored grid may leave no free cell.
    /// Registers the tutorial's checks of its drag steps ("MergeDrill", "SetDrill").
    void OnStart() override;
    void LoadSave(const std::vector<MergeCellData>& inventoryDataCells,
                  const std::vector<MergeCellData>& wagonDataCells);
    /// item1 was dragged onto item2: swap (different levels), merge (same level) or refuse
    /// (same level at the top).
    void TryMerge(MergeItemUi& item1, MergeItemUi& item2);
    /// One new drill from the shop in the first available inventory cell; nothing without one.
    void CreateItemInAvailableCell();
    /// The first unlocked empty inventory cell, in list order; never a wagon cell.
    MergeCell* GetAvailableCell() const;
    /// A new tile of level lvl in cell cellId of the list; stores nothing.
    MergeItemUi& CreateItemInCell(const std::vector<MergeCell*>& cellsList, int cellId, int lvl);
    /// A tile of that level in the first available cell, then both lists are stored.
    void CreateItemInCellById(int itemId);
    /// Every inventory cell holds a tile (locks do not count); false without cells.
    bool IsInventoryFull() const;
    const std::vector<MergeCell*>& GetCells() const { return inventoryCellsList; }
    const std::vector<MergeCell*>& GetWagonCells() const;

    /// lastUnlockedDrill − rewardOffset, at least 1.
    int GetAvailableTier(int rewardOffset) const;
    int GetMaxDrillsForLevel() const;
    int GetPurchasedDrills() const;
    void AddPurchasedDrill();
    void CheckToDrillLevelUp();
    void AddDrillLevel();

    /// The level of a new shop drill: the drill level + 1, at most the top level.
    int NewDrillLevel() const;
    int TopLevel() const { return drillsConfig.TopLevel(); }

  private:
    PlayerData& Data() const;

    mutable PlayerData _detached; // the progress of a scene without a save system
};

} // namespace game
