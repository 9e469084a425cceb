#include "game/core/G.h"

#include "engine/core/Engine.h"
#include "engine/save/PrefsStore.h"
#include "game/battle/WorldManager.h"
#include "game/core/GameResourcesManager.h"
#include "game/core/SaveLoadSystem.h"
#include "game/menu/MainMenu.h"
#include "game/meta/DrillersMergeInventory.h"
#include "game/meta/UpgradeManager.h"
#include "game/meta/WeaponUpgradesMenu.h"
#include "game/weapons/WeaponConfig.h"
#include "game/train/PlayerWagons.h"

namespace game {

void G::OnCreate() {
    I = this;
    engine::Time& time = GetEngine().GetTime();
    time.SetTargetFrameRate(TARGET_FRAME_RATE);
    time.SetTimeScale(1.0f);
    LoadSave();
    if (mainMenu) mainMenu->Init();
}

void G::OnDestroy() {
    // The scene that owned this instance is going; nobody may reach it through I any more.
    if (I == this) I = nullptr;
}

SaveLimits G::SaveLimitsOfTheScene() const {
    SaveLimits limits;
    if (playerWagons) {
        limits.maxWagons = playerWagons->MaxWagons();
        limits.topWagonTier = static_cast<int>(playerWagons->wagonsConfig.wagonParams.size()) - 1;
    }
    if (const DrillersMergeInventory* drills = drillMergeInventory) {
        limits.topDrillLevel = drills->TopLevel();
        limits.inventoryCells = static_cast<int>(drills->GetCells().size());
        limits.wagonCells = static_cast<int>(drills->GetWagonCells().size());
        limits.drillsPerLevel = [drills] { return drills->GetMaxDrillsForLevel(); };
    }
    if (weaponsMenu)
        for (const WeaponConfig* config : weaponsMenu->weaponsConfig)
            if (config) limits.weaponKinds.push_back(config->type);
    return limits;
}

void G::LoadSave() {
    // The order matters: each step reads what the steps before it restored.
    if (!saveSystem) return;
    // What start-up stores (the records with their repairs) goes to the store in one commit.
    engine::PrefsBatch batch(GetEngine().Prefs());
    saveSystem->LoadPlayerDataFromPrefs(SaveLimitsOfTheScene());
    saveSystem->RepairShopCounts();
    saveSystem->LoadTutorialFromPrefs();
    saveSystem->LoadSettingsFromPrefs(); // the settings screen applies them when it is created

    // Step 3, the coin balance: setting it updates the label, stores the player record and
    // raises the coins-changed event. A damaged balance text keeps the stored record aside
    // before the fresh balance overwrites it. Without the coin manager the record is stored
    // here, so that a first start leaves "player_data" in the store just the same.
    if (resources) {
        std::string damage;
        const BigValue coins =
            GameResourcesManager::ReadStoredCoins(saveSystem->playerData.metaCoinsString, damage);
        if (!damage.empty())
            saveSystem->KeepRepairedText(SaveLoadSystem::PLAYER_DATA_KEY,
                                         GetEngine().Prefs().GetString(SaveLoadSystem::PLAYER_DATA_KEY),
                                         {damage + ", so the balance starts at 0"});
        resources->SetCoins(coins);
    } else {
        saveSystem->WriteInPrefs();
    }

    // Step 4, the shop: purchase counts and the train from the saved wagons; it reads the
    // coins. Without the shop the train is built here from the saved wagons.
    if (upgradeManager)
        upgradeManager->Load(saveSystem->playerData.wagons);
    else if (playerWagons)
        playerWagons->LoadData(saveSystem->playerData.wagons);
    if (worldManager)
        worldManager->Init(saveSystem->playerData.worldIndex, saveSystem->playerData.levelIndex);
    // Step 6, the drills in their cells, once the train exists to carry them.
    if (drillMergeInventory)
        drillMergeInventory->LoadSave(saveSystem->playerData.inventoryCellsData,
                                      saveSystem->playerData.wagonCellsData);
}

} // namespace game
