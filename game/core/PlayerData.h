#pragma once
// The player record: every bit of meta progress, saved whole as JSON under "player_data".
// The members are in their saved order; a fresh record is what a default-made one holds.
#include "game/weapons/WeaponType.h"

#include <string>
#include <vector>

namespace game {

struct WagonData {
    explicit WagonData(int tier = 0) : tier(tier) {}
    int tier = 0; ///< the wagon's upgrade tier
    bool operator==(const WagonData&) const = default;
};

struct MergeCellData {
    explicit MergeCellData(int drillLevel = 0) : drillLevel(drillLevel) {}
    int drillLevel = 0; ///< 0: the cell is empty; 1 and above: the level of its drill
    bool operator==(const MergeCellData&) const = default;
};

struct WeaponData {
    WeaponType weaponType = WeaponType::None;
    int level = 0;
    int count = 0; ///< cards collected toward the next level
    bool operator==(const WeaponData&) const = default;
};

struct PlayerData {
    std::vector<WagonData> wagons{WagonData(0)}; ///< in train order
    int worldIndex = 0;
    int levelIndex = 0;
    std::string metaCoinsString = "0";             ///< the coin balance as its storage text
    int drillLevel = 0;                            ///< level of the drills the shop sells
    int purchasedDrill = 0;                        ///< drills bought at the current drillLevel
    int lastUnlockedDrill = 0;                     ///< highest drill level reached by merging
    std::vector<MergeCellData> inventoryCellsData; ///< one per inventory cell, in cell order
    std::vector<MergeCellData> wagonCellsData;     ///< one per wagon drill cell, in cell order
    std::vector<WeaponData> weaponsData;

    /// The tier of the first wagon, or 0 without wagons.
    int GetCurrentWagonTier() const { return wagons.empty() ? 0 : wagons.front().tier; }
    bool operator==(const PlayerData&) const = default;
};

} // namespace game
