/*
 * Keeps the list of wagons and passes tiers, drills, weapons and boosts on to them. LoadData and
 * AddWagon fill the list, and the other methods walk it in slot order, mostly skipping wagons that
 * are dead or inactive. Tiers come from the save through CurrentWagonTier, while drill levels come
 * from the merge inventory through RefreshDrills. StartMovement ties the finished train to the
 * mover, the boost button and the death events, so it belongs after the wagons are built. Drones
 * are tracked in a list of their own.
 */
#include "game/train/PlayerWagons.h"

#include "engine/core/Engine.h"
#include "game/core/G.h"
#include "game/core/SaveLoadSystem.h"
#include "game/meta/DrillersMergeInventory.h"
#include "game/meta/PlayerElementsCells.h"
#include "game/train/BoostDrillButton.h"
#include "game/train/PlayerMovement.h"
#include "game/train/Wagon.h"
#include "game/tutorial/TutorialManager.h"
#include "game/progression/LevelUpgradeManager.h"
#include "game/weapons/DroneAI.h"
#include "game/weapons/WeaponConfig.h"

#include <fmt/format.h>

#include <algorithm>

namespace game {

std::vector<WeaponType> PlayerWagons::GetCurrentTurrets() const {
    std::vector<WeaponType> turrets;
    for (const Wagon* wagon : wagons)
        if (wagon->Available() && wagon->TurretType() != WeaponType::None)
            turrets.push_back(wagon->TurretType());
    return turrets;
}

void PlayerWagons::UpgradeTurret(const WeaponConfig& weaponConfig, int tier) {
    for (Wagon* wagon : wagons) {
        if (!wagon->Available()) continue;
        // The walk stops at the first match, so one call changes one wagon at most. At a tier
        // above 0 an empty wagon never matches, so the kind must already be mounted somewhere.
        if (wagon->TurretType() == weaponConfig.type ||
            (tier == 0 && wagon->TurretType() == WeaponType::None)) {
            wagon->SetupTurret(weaponConfig, tier);
            return;
        }
    }
}

void PlayerWagons::UpgradeOtherWeapon(const WeaponConfig& weaponConfig, int tier) {
    // The tier indexes the templates directly, so with 3 tiers only 0, 1 and 2 pass; anything else
    // leaves the weapons as they are.
    if (tier < 0 || tier >= static_cast<int>(weaponConfig.tiers.size())) return;
    const auto& model = weaponConfig.tiers[static_cast<size_t>(tier)];
    if (weaponConfig.type == WeaponType::Drone) {
        // The template's own local rotation, at the train, with no parent.
        WeaponAI& weapon = GetEngine().GetScene().Instantiate(model, GetTransform().Position());
        auto* drone = dynamic_cast<DroneAI*>(&weapon);
        if (!drone) return;
        // The drone joins the list before ApplyDroneUpgrades walks it, so the new one gets the run
        // factors together with the older ones.
        _drones.push_back(drone);
        drone->SetInitialDamage(weaponConfig.GetLevelDamage(weaponConfig.GetCurrentLevel()));
        ApplyDroneUpgrades();
    } else if (weaponConfig.type == WeaponType::CircularSaw) {
        for (Wagon* wagon : wagons)
            if (wagon->Available()) wagon->SetupCircularSaw(weaponConfig, tier);
    }
}

void PlayerWagons::ApplyUpgrades(WeaponType weaponType) {
    if (weaponType == WeaponType::CircularSaw) {
        ApplyCircularSawUpgrades();
    } else if (weaponType == WeaponType::Drone) {
        ApplyDroneUpgrades();
    } else if (IsTurret(weaponType)) {
        // Turrets are matched by kind alone, so one on an inactive or dead wagon is updated as
        // well.
        for (Wagon* wagon : wagons)
            if (wagon->TurretType() == weaponType) wagon->ApplyTurretUpgrades();
    }
}

void PlayerWagons::ApplyDroneUpgrades() {
    for (DroneAI* drone : _drones)
        ApplyWeaponRunFactors(*drone, WeaponType::Drone);
}

void PlayerWagons::ApplyCircularSawUpgrades() {
    for (Wagon* wagon : wagons)
        if (wagon->Available()) wagon->ApplyCircularSawUpgrades();
}

bool PlayerWagons::HasFreeWagons() const {
    return std::any_of(wagons.begin(), wagons.end(), [](const Wagon* wagon) {
        return wagon->Available() && wagon->TurretType() == WeaponType::None;
    });
}

int PlayerWagons::FreeWagonsCount() const {
    return static_cast<int>(std::count_if(wagons.begin(), wagons.end(), [](const Wagon* wagon) {
        return wagon->Available() && wagon->TurretType() == WeaponType::None;
    }));
}

int PlayerWagons::CurrentWagonTier() const {
    const SaveLoadSystem* save = SaveLoadSystem::Instance();
    const int saved = save ? save->playerData.GetCurrentWagonTier() : 0;
    const int last = static_cast<int>(wagonsConfig.wagonParams.size()) - 1;
    // With 4 tiers a saved 7 becomes 3. With no tiers last is -1, and the inner max keeps the
    // upper bound from falling below the lower one, which std::clamp does not allow.
    return std::clamp(saved, 0, std::max(last, 0));
}

bool PlayerWagons::BoostAvailable() const {
    return boostButton && boostButton->Available();
}

void PlayerWagons::LoadData(const std::vector<WagonData>& dataWagons) {
    engine::Scene& scene = GetEngine().GetScene();
    // The objects have to go before the list is cleared, since the list is what leads to them.
    for (Wagon* wagon : wagons)
        scene.Destroy(wagon->Object());
    wagons.clear();

    // Saves written by the game never hold these; a damaged or hand-edited one may.
    engine::Log& log = GetEngine().GetLog();
    size_t count = dataWagons.size();
    if (count > static_cast<size_t>(MAX_WAGONS)) {
        log.Warning(fmt::format("PlayerWagons: the save holds {} wagons; the train keeps the first {}", count,
                                MAX_WAGONS));
        count = MAX_WAGONS;
    }
    const int lastTier = static_cast<int>(wagonsConfig.wagonParams.size()) - 1;
    // One warning stands for the whole list, even when several saved tiers are out of range.
    bool clampedLogged = false;
    for (size_t i = 0; i < count; ++i) {
        AddWagon();
        // AddWagon can return without adding anything, and then wagons[i] would lie past the end.
        if (i >= wagons.size()) break; // slots ran out (a count carried over from before)
        const int saved = dataWagons[i].tier;
        const int tier = std::clamp(saved, 0, std::max(lastTier, 0));
        if (tier != saved && !clampedLogged) {
            log.Warning(
                fmt::format("PlayerWagons: saved wagon tier {} is outside the tiers 0 to {}; using tier {}",
                            saved, lastTier, tier));
            clampedLogged = true;
        }
        // AddWagon has already given the wagon the train's current tier; this replaces it with the
        // wagon's own saved tier.
        wagons[i]->SetWagonTier(wagonsConfig.wagonParams[static_cast<size_t>(tier)], tier);
    }
}

void PlayerWagons::AddWagon() {
    // With MAX_WAGONS at 5 this stops at a count of 5, so the slots used are 0 to 4.
    if (_currentWagonsCount > MAX_WAGONS - 1) return;
    if (!wagonPrefab || static_cast<size_t>(_currentWagonsCount) >= wagonPositions.size()) {
        GetEngine().GetLog().Error(fmt::format(
            "PlayerWagons: no wagon template or no slot {} for a new wagon", _currentWagonsCount));
        return;
    }
    Wagon& wagon = GetEngine().GetScene().Instantiate(wagonPrefab, &GetTransform());
    // The count before the increment is the index of the new slot: with two wagons made, the third
    // stands at wagonPositions[2].
    wagon.GetTransform().SetLocalPosition(wagonPositions[static_cast<size_t>(_currentWagonsCount)]);
    wagons.push_back(&wagon);
    const int tier = CurrentWagonTier();
    wagon.SetWagonTier(wagonsConfig.wagonParams[static_cast<size_t>(tier)], tier);
    ++_currentWagonsCount;
    // Drills are handed out by position in the list, so the new wagon must already be in it. The
    // whole train is refreshed, not just the newcomer.
    RefreshDrills();
}

void PlayerWagons::RefreshDrills() {
    // The wagon cells decide; a train without the merge inventory carries bare drills.
    const G* g = G::I;
    // The whole chain down to the wagon cells is checked, and a gap in it leads to the fallback
    // below, where each wagon gets level 0.
    if (g && g->drillMergeInventory && g->drillMergeInventory->wagonCells) {
        g->drillMergeInventory->wagonCells->RefreshDrills();
        return;
    }
    for (size_t i = 0; i < wagons.size(); ++i)
        SetWagonDrill(static_cast<int>(i), 0);
}

void PlayerWagons::SetWagonDrill(int wagonIndex, int level) {
    if (wagonIndex < 0 || wagonIndex >= static_cast<int>(wagons.size())) return;
    // Valid levels are set by the presets and not by the models, so a level can pass here and
    // still have no model.
    if (level < 0 || level >= static_cast<int>(drillsConfig.drillersPresets.size())) {
        GetEngine().GetLog().Warning(
            fmt::format("PlayerWagons: there is no drill of level {} for wagon {}", level, wagonIndex));
        return;
    }
    // Static, because model below is a reference and needs an object that outlives the choice. A
    // level without a model gets this empty prefab but still its full damage.
    static const engine::Prefab<engine::Transform> NO_MODEL;
    const auto& model = static_cast<size_t>(level) < drillPrefabs.size()
                            ? drillPrefabs[static_cast<size_t>(level)]
                            : NO_MODEL;
    wagons[static_cast<size_t>(wagonIndex)]->SetDrill(model, content::MergeDrillerPreset::GetDamage(level));
}

std::vector<WagonData> PlayerWagons::GetWagonsData() const {
    std::vector<WagonData> data;
    for (size_t i = 0; i < wagons.size(); ++i) {
        // Positions are not saved: with the middle one of three wagons dead, the result holds two
        // entries, and a reload puts them in the first two slots.
        if (static_cast<int>(i) >= _currentWagonsCount || !wagons[i]->Available()) continue;
        data.emplace_back(wagons[i]->WagonTier());
    }
    return data;
}

bool PlayerWagons::IsUpgradeWagonAvailable() const {
    // With 4 tiers the last is 3, so this holds for saved tiers 0 to 2.
    return CurrentWagonTier() < static_cast<int>(wagonsConfig.wagonParams.size()) - 1;
}

void PlayerWagons::UpgradeWagons() {
    // The saved tier does not change here, so every wagon gets the same new tier.
    const int tier = CurrentWagonTier() + 1;
    if (tier >= static_cast<int>(wagonsConfig.wagonParams.size())) return; // callers check first
    for (Wagon* wagon : wagons)
        wagon->SetWagonTier(wagonsConfig.wagonParams[static_cast<size_t>(tier)], tier);
}

void PlayerWagons::StartMovement() {
    if (boostButton) boostButton->onBoostUse.AddListener([this] { ActivateBust(); });
    if (playerMovement) playerMovement->Setup(wagons);
    // Only wagons in the list at this moment get the listener, so the train has to be complete
    // first. A second call would add every listener again.
    for (Wagon* wagon : wagons)
        wagon->onDeathEvent.AddListener([this](DamageableObject&) { CheckDeath(); });
    const SaveLoadSystem* save = SaveLoadSystem::Instance();
    // The routine starts only while the save does not yet mark the boost stage as seen.
    if (save && !save->tutorialData.drillBoost) StartRoutine(BoostTutorialRoutine());
}

void PlayerWagons::StopMovement() {
    if (playerMovement) playerMovement->canMove = false;
}

void PlayerWagons::CheckDeath() {
    // Runs inside a wagon's lethal step, when that wagon is dead but still active.
    for (const Wagon* wagon : wagons)
        if (wagon->Object().ActiveInHierarchy() && !wagon->IsDead()) return;
    // The listeners run while the mover is still switched on; it stops after them.
    onDeath.Invoke();
    StopMovement();
}

void PlayerWagons::ActivateBust() {
    StartRoutine(BoostRoutine());
}

void PlayerWagons::OnUpdate() {
    // The keyboard's boost spends no charge and ignores whether the button is available.
    if (GetEngine().GetInput().GetKeyDown(engine::Key::Space)) StartRoutine(BoostRoutine());
}

// Wagons and mover are switched together: the drills must cut faster for the train to use its
// higher speed. At 1 unit per second and a factor of 10, a boost of 0.3 seconds covers up to 3
// units.
void PlayerWagons::SetBoost(bool boost) {
    for (Wagon* wagon : wagons)
        wagon->hasBoost = boost;
    if (playerMovement) playerMovement->hasBoost = boost;
}

engine::Routine PlayerWagons::BoostRoutine() {
    // Overlapping boosts (only the key can make them) are not coordinated: the first to end
    // clears the boost for both.
    if (boostButton) boostButton->SetAvailable(false);
    SetBoost(true);
    co_await engine::WaitSeconds(BOOST_DURATION);
    SetBoost(false);
    if (boostButton) boostButton->SetAvailable(true);
}

engine::Routine PlayerWagons::BoostTutorialRoutine() {
    // Looks at 5, 10, 15, 20 and 25 seconds of game time and starts the tutorial at the first look
    // that finds the boost available. After the fifth look it gives up for this run.
    for (int check = 0; check < TUTORIAL_CHECKS; ++check) {
        co_await engine::WaitSeconds(TUTORIAL_CHECK_DELAY);
        if (boostButton && boostButton->Available()) {
            if (G::I && G::I->tutorialManager)
                G::I->tutorialManager->StartTutorial(TutorialStage::DrillBoost);
            co_return;
        }
    }
}

} // namespace game
