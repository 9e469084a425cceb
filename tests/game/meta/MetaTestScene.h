#pragma once
// The game in its menus with the drill screen built, for the merge inventory and shop tests:
// a player who has played before, with the wagons, cells and coins the test starts from.
#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "game/core/G.h"
#include "game/core/GameResourcesManager.h"
#include "game/core/SaveLoadSystem.h"
#include "game/core/SaveRecordJson.h"
#include "game/menu/MainMenu.h"
#include "game/meta/DrillersMergeInventory.h"
#include "game/meta/MergeCell.h"
#include "game/meta/MergeItemUi.h"
#include "game/meta/PlayerElementsCells.h"
#include "game/meta/UpgradeButton.h"
#include "game/meta/UpgradeManager.h"
#include "game/train/PlayerWagons.h"
#include "game/train/Wagon.h"
#include "tests/game/GameFixture.h"

#include <string>
#include <vector>

class MetaScene {
  public:
    /// Starts in the menus from this record (its coin balance included), the drill screen open.
    void Start(game::PlayerData player = {}) {
        game.SkipTutorial();
        game.Prefs().SetString(game::SaveLoadSystem::PLAYER_DATA_KEY, game::PlayerDataToJson(player));
        game.StartGame();
        game.Frame();
        OpenDrillScreen();
    }
    void OpenDrillScreen() const {
        game::G::I->mainMenu->SelectMenu(game::TabMenuItem::MenuType::DrillUpgrades);
        game.Frame();
    }
    /// A record with drills of these levels in the first inventory cells (0: empty).
    static game::PlayerData WithDrills(std::vector<int> inventory, std::vector<int> wagonCells = {},
                                       int wagons = 1, const std::string& coins = "0") {
        game::PlayerData player;
        for (int level : inventory)
            player.inventoryCellsData.emplace_back(level);
        for (int level : wagonCells)
            player.wagonCellsData.emplace_back(level);
        player.wagons.assign(static_cast<size_t>(wagons), game::WagonData(0));
        player.metaCoinsString = coins;
        return player;
    }

    game::DrillersMergeInventory& Inventory() const { return *game::G::I->drillMergeInventory; }
    game::UpgradeManager& Shop() const { return *game::G::I->upgradeManager; }
    game::PlayerWagons& Train() const { return *game::G::I->playerWagons; }
    game::SaveLoadSystem& Save() const { return *game::G::I->saveSystem; }
    game::MergeCell& Cell(size_t i) const { return *Inventory().GetCells().at(i); }
    game::MergeCell& WagonCell(size_t i) const { return *Inventory().GetWagonCells().at(i); }
    game::MergeItemUi& Tile(size_t i) const { return *Cell(i).CurrentItem(); }
    game::MergeCell& Trash() const {
        return *game.engine.GetScene().Find("TrashCell")->GetComponent<game::MergeCell>();
    }
    game::meta::UpgradeButton& Button(const char* name) const {
        return *game.engine.GetScene().Find(name)->GetComponent<game::meta::UpgradeButton>();
    }
    bool Clickable(const char* name) const { return Button(name).GetButton()->IsInteractable(); }
    game::MetaUpgrade& Upgrade(game::MetaUpgrade::UpgradeType type) const { return *Shop().Find(type); }
    void SetCoins(double coins) const { game::G::I->resources->SetCoins(game::BigValue(coins)); }
    game::BigValue Coins() const { return game::G::I->resources->Coins(); }

    /// The drill levels of the inventory cells (0: empty), as the grid shows them.
    std::vector<int> Levels() const {
        std::vector<int> levels;
        for (const game::MergeCell* cell : Inventory().GetCells())
            levels.push_back(cell->CurrentItem() ? cell->CurrentItem()->Lvl : 0);
        return levels;
    }
    /// The first n entries of the stored inventory list.
    std::vector<int> Stored(size_t n) const {
        const auto record =
            game::PlayerDataFromJson(game.Prefs().GetString(game::SaveLoadSystem::PLAYER_DATA_KEY));
        std::vector<int> levels;
        for (size_t i = 0; record.record && i < n && i < record.record->inventoryCellsData.size(); ++i)
            levels.push_back(record.record->inventoryCellsData[i].drillLevel);
        return levels;
    }
    game::PlayerData StoredRecord() const {
        return *game::PlayerDataFromJson(game.Prefs().GetString(game::SaveLoadSystem::PLAYER_DATA_KEY))
                    .record;
    }
    float DrillDamage(size_t wagon) const { return Train().wagons.at(wagon)->drillDamage; }

    mutable GameFixture game;
};
