#pragma once
// The run's card offers. Every run level gained offers up to three cards and pauses the run
// until one is chosen: a tier card brings a weapon kind onto the train or to its next tier, a
// stat card raises one stat of a kind the train carries. The records of the kinds taken give
// every weapon its run multipliers.
#include "engine/core/Component.h"
#include "game/core/BigValue.h"
#include "game/progression/UnlockedWeapons.h"
#include "game/progression/Upgrade.h"

#include <memory>
#include <vector>

namespace engine {
class Text;
}

namespace game {

class PlayerWagons;
class UpgradesWindow;
class WeaponAI;
struct WeaponConfig;

class LevelUpgradeManager : public engine::Component {
  public:
    static constexpr int OFFER_SIZE = 3;
    static constexpr int FIRST_FULL_OFFER_LEVEL = 3; // the level-2 offer holds new turrets only

    /// The battle scene's manager; none outside a battle scene.
    inline static LevelUpgradeManager* Instance = nullptr;

    // Designer references, set by the scene.
    std::vector<const WeaponConfig*> turretConfigs;
    std::vector<const WeaponConfig*> otherWeaponConfigs;
    std::vector<UnlockedWeapons> unlockedWeapons; // one per kind taken this run
    UpgradesWindow* upgradesWindow = nullptr;
    PlayerWagons* player = nullptr;
    engine::Text* gemsCountText = nullptr;

    const BigValue& UpgradeGems() const { return _upgradeGems; }
    void SetUpgradeGems(const BigValue& gems);

    /// A draw of 0..99 as a rarity: below 40 Common, below 70 Rare, below 90 Epic, else
    /// Legendary.
    static UpgradeRarity RarityOf(int roll);

    /// Opens the offer for the new level, pausing the run; no card, no window and no pause.
    void ShowUpgradeCards(int level);
    /// Applies the card, resumes the run and hides the window.
    void SelectUpgrade(const std::shared_ptr<Upgrade>& newUpgrade);
    /// 1 plus the gains of the chosen stat cards of that kind and stat.
    float GetTurretUpgradeValue(WeaponType turretType, UpgradeType upgradeType) const;

    const WeaponConfig* GetTurretByType(WeaponType type) const;
    const WeaponConfig* GetWeaponByType(WeaponType type) const;
    const UnlockedWeapons* FindUnlocked(WeaponType type) const;

    std::vector<std::shared_ptr<Upgrade>> GetAvailableUpgrade(int count, int level);
    std::vector<std::shared_ptr<Upgrade>> GetAvailableTurrets();
    std::vector<std::shared_ptr<Upgrade>> GetAvailableWeapons();
    std::vector<std::shared_ptr<Upgrade>> GetUpgradesForWeapons();

    ~LevelUpgradeManager() override;
    void OnCreate() override;
    void OnDestroy() override;

  private:
    UnlockedWeapons* Unlocked(WeaponType type);

    BigValue _upgradeGems;
};

/// Sets the weapon's damage, fire-rate and range factors to the run factors of kind, read
/// from LevelUpgradeManager::Instance; 1 each outside a run.
void ApplyWeaponRunFactors(WeaponAI& weapon, WeaponType kind);

} // namespace game
