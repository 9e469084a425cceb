#pragma once
// The weapons screen: one card per weapon, the lucky wheel's deals, and the copies a win
// flies from the winning sector to the weapon's card.
//
// At its start (the first frame its object is active) the menu sorts the weapons by unlock
// world, restores each card from the save (a saved surplus of copies becomes levels at
// once), stores the whole list back, and deals the wheel ten prizes drawn uniformly from the
// unlocked weapons. A win waits PRIZE_DELAY, launches the copies within about a second, waits
// DEAL_DELAY, deals again (which ends the wheel's spinning state) and stores the cards; a
// copy still in flight then is counted when it arrives and stored with the next save. A
// level-up opens a window that holds the game's time at 0 until it is clicked away, so the
// waits and the flying copies stand still meanwhile. A hand-out cut short by the screen
// going inactive goes on when it is active again, with the copies not yet launched, so a
// win pays exactly once. The window holds the time only while the screen shows: leaving the
// screen with it open lets the time run (nothing on screen could release it), and coming
// back to it holds the time again until it is clicked away.
//
// A spin is paid for before it turns, so its win is owed from the moment it is drawn: the
// saved list always holds the cards as they will be once every owed copy has arrived. A
// game closed, or a run started, while the wheel turns or copies fly loses neither the
// coins nor the copies.
#include "engine/core/Component.h"
#include "engine/core/Scene.h"
#include "game/weapons/WeaponType.h"

#include <functional>
#include <glm/vec2.hpp>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace game {

struct WeaponConfig;
class LuckyWheelController;
class PrizeCardCollectableItem;
class Sector;
class WeaponCardData;
class WeaponLevelUpWindow;
class WeaponUpgradeCard;

class WeaponUpgradesMenu : public engine::Component {
  public:
    static constexpr int PRIZES_PER_DEAL = 10;
    static constexpr float PRIZE_DROP_CHANCE = 0.1f;
    static constexpr float PRIZE_DELAY = 0.3f; ///< seconds of scaled time after the wheel stops
    static constexpr float DEAL_DELAY = 0.6f;  ///< seconds of scaled time after the last launch
    /// The tutorial step completed once a win has been handed out, dealt anew and saved.
    static constexpr const char* PRIZE_COLLECTED_STEP = "CollectCards";

    std::vector<WeaponUpgradeCard*> weaponCards;    ///< designer-set: at least one per weapon
    std::vector<const WeaponConfig*> weaponsConfig; ///< designer-set; sorted at the start
    LuckyWheelController* wheelController = nullptr;
    engine::Prefab<PrizeCardCollectableItem> collectableItemPrefab;
    WeaponLevelUpWindow* levelUpWindow = nullptr;

    /// The balance covers a single spin.
    bool IsSpinAvailable() const;
    /// Deals the wheel ten prizes from the unlocked weapons.
    void InitWheel();
    /// Hands out the sector's prize (bound to the wheel's prize event).
    void UpgradeWeapon(Sector& sector);
    /// The first card showing the weapon, or nullptr.
    WeaponUpgradeCard* GetCard(WeaponType type) const;
    /// Stores one record per card, in card order, as the whole saved weapons list.
    void SaveWeaponUpgrades();
    void ShowLevelUpWindow(WeaponCardData& weaponCardData);
    void HideLevelUpWindow();
    /// Launches `count` copies from the position to the collector; `action` runs as each arrives.
    void SpawnPrizeCardItem(glm::vec2 position, const std::string& sprite, engine::Transform* collector,
                            std::function<void()> action, int count);

    /// Started, not spinning, and no prize being handed out: a spin may be bought and will
    /// be seen through. The level-up window may still be open (see IsLevelUpWindowShown).
    bool IsIdle() const;
    /// The level-up window is open (it shows whenever the screen does).
    bool IsLevelUpWindowShown() const;
    const std::vector<std::unique_ptr<WeaponCardData>>& CardsData() const { return _weaponCardsData; }

    void OnStart() override;
    void OnEnable() override;
    void OnDisable() override;

  private:
    engine::Routine GivePrizes(Sector* sector);

    std::vector<std::unique_ptr<WeaponCardData>> _weaponCardsData;
    /// A drawn win: its copies count in the save until they reach their card.
    void PrizeDrawn(Sector& sector);
    int OwedCopies(WeaponType type) const;

    Sector* _handOutSector = nullptr; // the win being handed out, until the next deal
    struct Owed {
        WeaponType type;
        int copies;
    };
    std::vector<Owed> _owed;          // copies drawn that have not reached their card
    std::optional<Owed> _pendingDraw; // the draw of a spin still turning, not yet reported
    int _copiesLaunched = 0;          // of that win
    bool _started = false;
};

} // namespace game
