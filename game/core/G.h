#pragma once
// The composition root of "GameScene": it names the shared managers, publishes itself as
// G::I and, when it is created, fixes the frame rate and time scale and restores the save
// into the managers in a fixed order.
//
// The scene builder wires every field before the build ends, and makes G's object first, so
// G::I is set (and the save restored) before any other component of the scene is created.
// A manager must therefore be ready for G's restore once its builder has set it up; its own
// OnCreate runs afterwards. A field is nullptr while its manager is not in the scene; the
// restore skips the steps that need it.
#include "engine/core/Component.h"

namespace game {

class SaveLoadSystem;
struct SaveLimits;
class WorldManager;
class LevelManager;
class UpgradeManager;
class BattleManager;
class DrillersMergeInventory;
class PlayerWagons;
class MainMenu;
class GameResourcesManager;
class TutorialManager;
class WeaponUpgradesMenu;

class G : public engine::Component {
  public:
    static constexpr int TARGET_FRAME_RATE = 120;

    /// The live instance; a reload of the scene replaces it.
    inline static G* I = nullptr;

    SaveLoadSystem* saveSystem = nullptr;
    WorldManager* worldManager = nullptr;
    LevelManager* levelManager = nullptr;
    UpgradeManager* upgradeManager = nullptr;
    BattleManager* battleManager = nullptr;
    DrillersMergeInventory* drillMergeInventory = nullptr;
    PlayerWagons* playerWagons = nullptr;
    MainMenu* mainMenu = nullptr;
    GameResourcesManager* resources = nullptr;
    TutorialManager* tutorialManager = nullptr;
    WeaponUpgradesMenu* weaponsMenu = nullptr;

    void OnCreate() override;
    void OnDestroy() override;

    /// Restores the saved state into the managers; called once, from OnCreate.
    void LoadSave();
    /// What the scene's managers let the saved members be.
    SaveLimits SaveLimitsOfTheScene() const;
};

} // namespace game
