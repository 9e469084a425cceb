#pragma once
// The player's train: up to five wagons in fixed slots under this object, built from the
// saved wagon list, grown by purchases, raised a tier at a time, and given the drills the
// merge inventory assigns. During a run it starts the movement, notices when the last wagon
// is destroyed and runs the drill boost.
#include "content/MetaConfig.h"
#include "content/TrainConfig.h"
#include "engine/core/Event.h"
#include "engine/core/Scene.h"
#include "game/core/PlayerData.h"

#include <glm/vec3.hpp>
#include <vector>

namespace game {

class BoostDrillButton;
class DroneAI;
class PlayerMovement;
class Wagon;
struct WeaponConfig;

class PlayerWagons : public engine::Component {
  public:
    static constexpr int MAX_WAGONS = 5;
    static constexpr float BOOST_DURATION = 0.3f;       // seconds of game time
    static constexpr float TUTORIAL_CHECK_DELAY = 5.0f; // seconds between boost tutorial checks
    static constexpr int TUTORIAL_CHECKS = 5;

    // Designer values and references, set by the scene.
    PlayerMovement* playerMovement = nullptr;
    engine::Prefab<Wagon> wagonPrefab;
    std::vector<glm::vec3> wagonPositions; // local position of each slot; at least MAX_WAGONS
    content::WagonsConfig wagonsConfig;
    std::vector<Wagon*> wagons; // in slot order
    BoostDrillButton* boostButton = nullptr;
    // The drill levels, the same content the merge inventory reads, with one model per level.
    content::DrillersMergeConfig drillsConfig;
    std::vector<engine::Prefab<engine::Transform>> drillPrefabs; // the model of each drill level

    /// Raised once, when no living wagon is left.
    engine::Event<> onDeath;

    int MaxWagons() const { return MAX_WAGONS; }
    /// Wagons made by AddWagon since the scene was loaded.
    int CurrentWagonsCount() const { return _currentWagonsCount; }
    void SetCurrentWagonsCount(int count) { _currentWagonsCount = count; }
    bool IsMaxWagons() const { return _currentWagonsCount > MAX_WAGONS - 1; }
    bool HasFreeWagons() const;
    int FreeWagonsCount() const;
    /// The saved tier of the train, clamped to the tiers there are.
    int CurrentWagonTier() const;
    bool BoostAvailable() const;

    /// Rebuilds the train from the saved list. A list longer than the slots keeps its first
    /// five; a tier outside the tiers there are takes the nearest one. Each is logged once.
    void LoadData(const std::vector<WagonData>& dataWagons);
    /// Adds a wagon of the current tier in the next slot; does nothing with five made.
    void AddWagon();
    /// Gives wagon wagonIndex the drill of that level (0: an empty cell); an index beyond
    /// the train is ignored.
    void SetWagonDrill(int wagonIndex, int level);
    /// The tiers of the wagons to save; destroyed and inactive wagons are left out.
    std::vector<WagonData> GetWagonsData() const;
    bool IsUpgradeWagonAvailable() const;
    /// Every wagon to the tier after the saved one, at full hit points.
    void UpgradeWagons();

    /// Once per run: the boost button drives the boost, the train may move, and every wagon's
    /// death checks whether the train is lost.
    void StartMovement();
    void StopMovement();
    /// Raises onDeath and stops the train when no wagon is active and alive.
    void CheckDeath();
    /// The turret kind of every available wagon that carries one, in wagon order.
    std::vector<WeaponType> GetCurrentTurrets() const;
    /// Tier 0 mounts the kind on the first free wagon (or raises the wagon that has it, if
    /// that comes first); a higher tier replaces the kind's turret on its wagon. Nothing
    /// happens when no available wagon qualifies.
    void UpgradeTurret(const WeaponConfig& weaponConfig, int tier);
    /// Drone: one more drone of that tier beside the train; saw: a saw of that tier on every
    /// available wagon. Other kinds: nothing.
    void UpgradeOtherWeapon(const WeaponConfig& weaponConfig, int tier);
    /// Every weapon of the kind re-reads its run factors (turrets on any wagon of the kind,
    /// saws on available wagons, all drones).
    void ApplyUpgrades(WeaponType weaponType);
    void ApplyDroneUpgrades();
    void ApplyCircularSawUpgrades();
    /// The drones made by drone cards in this run, in the order they came.
    const std::vector<DroneAI*>& Drones() const { return _drones; }
    /// Starts the drill boost.
    void ActivateBust();

    void OnUpdate() override;

    /// Every wagon takes the drill of its wagon cell (of an empty cell without the inventory).
    void RefreshDrills();

  private:
    engine::Routine BoostRoutine();
    engine::Routine BoostTutorialRoutine();
    void SetBoost(bool boost);

    int _currentWagonsCount = 0;
    std::vector<DroneAI*> _drones; // not children of the train: they fly freely
};

} // namespace game
