/*
 * Connects the saved weapon progress with the cards, the lucky wheel and the level-up window.
 * OnStart builds the data of each weapon and binds it to the card of the same index. A drawn prize
 * is noted as owed and saved at once; once it is selected, GivePrizes launches its copies one by
 * one, and each arrival moves a copy from owed to the weapon's count. A level gained on the way
 * stops the game's time until the window is closed. Saves count owed copies as arrived, so an
 * interrupted hand-out does not lower the saved progress.
 */
#include "game/meta/WeaponUpgradesMenu.h"

#include "engine/core/Engine.h"
#include "engine/save/PrefsStore.h"
#include "game/audio/SoundManager.h"
#include "game/core/G.h"
#include "game/core/GameResourcesManager.h"
#include "game/core/ListUtils.h"
#include "game/core/SaveLoadSystem.h"
#include "game/meta/LuckyWheelController.h"
#include "game/meta/PrizeCardCollectableItem.h"
#include "game/meta/Sector.h"
#include "game/meta/WeaponCardData.h"
#include "game/meta/WeaponLevelUpWindow.h"
#include "game/meta/WeaponUpgradeCard.h"
#include "game/tutorial/TutorialManager.h"
#include "game/weapons/WeaponConfig.h"

#include <algorithm>
#include <limits>

namespace game {

bool WeaponUpgradesMenu::IsSpinAvailable() const {
    if (!wheelController || !G::I || !G::I->resources) return false;
    return G::I->resources->Coins() >= wheelController->SpinCost();
}

void WeaponUpgradesMenu::OnStart() {
    _weaponCardsData.clear();
    std::erase(weaponsConfig, nullptr);
    // Cards are bound by index, so this order decides which card shows which weapon. The stable
    // sort keeps the designer's order within a world, and the nulls must be gone first because the
    // comparison dereferences both sides.
    std::stable_sort(weaponsConfig.begin(), weaponsConfig.end(),
                     [](const WeaponConfig* a, const WeaponConfig* b) {
                         return a->unlockWorldIndex < b->unlockWorldIndex;
                     });
    const std::vector<WeaponData>* saved =
        G::I && G::I->saveSystem ? &G::I->saveSystem->playerData.weaponsData : nullptr;
    for (size_t i = 0; i < weaponsConfig.size(); ++i) {
        const WeaponConfig& config = *weaponsConfig[i];
        auto data = std::make_unique<WeaponCardData>(config);
        if (saved) {
            const auto found = std::find_if(saved->begin(), saved->end(),
                                            [&](const WeaponData& w) { return w.weaponType == config.type; });
            if (found != saved->end()) {
                data->Level = found->level;
                data->Count = found->count;
            }
        }
        data->AddCount(0); // no listener yet: a stored surplus becomes levels without windows
        // Both fields are set before the card's Setup below, which reads them once.
        data->Locked = !config.IsWorldUnlocked();
        data->WorldLevel = config.unlockWorldIndex;
        _weaponCardsData.push_back(std::move(data));
        // Runs over all entries so far on each pass; clearing first leaves each with a single
        // listener.
        for (const auto& entry : _weaponCardsData) {
            entry->OnLevelUp.RemoveAllListeners();
            entry->OnLevelUp.AddListener([this](WeaponCardData& levelled) { ShowLevelUpWindow(levelled); });
        }
        if (i < weaponCards.size() && weaponCards[i]) weaponCards[i]->Setup(*_weaponCardsData.back());
    }
    if (wheelController) {
        wheelController->onPrizeSelected.AddListener([this](Sector& sector) { UpgradeWeapon(sector); });
        wheelController->onPrizeDrawn.AddListener([this](Sector& sector) { PrizeDrawn(sector); });
    }
    // Stores the levels made from a surplus: a saved level 2 with 32 copies becomes level 4 with
    // 2.
    SaveWeaponUpgrades();
    InitWheel();
    _started = true;
}

void WeaponUpgradesMenu::InitWheel() {
    std::vector<WeaponCardData*> unlocked;
    for (const auto& data : _weaponCardsData)
        if (!data->Locked) unlocked.push_back(data.get());
    // Every configured weapon list holds one of world 0; without any the wheel keeps its deal.
    if (unlocked.empty() || !wheelController) return;
    std::vector<std::shared_ptr<LuckyWheelPrize>> prizes;
    for (int i = 0; i < PRIZES_PER_DEAL; ++i) {
        // Each prize comes from a fresh shuffle, so a weapon can appear several times, and a
        // single unlocked weapon fills the whole deal.
        ListUtils::Shuffle(unlocked, GetEngine().GetRandom());
        auto prize = std::make_shared<LuckyWheelPrize>();
        prize->dropChance = PRIZE_DROP_CHANCE;
        prize->weaponType = unlocked.front()->Config->type;
        prize->prizeSprite = unlocked.front()->Config->icon;
        prizes.push_back(std::move(prize));
    }
    wheelController->SetPrizes(std::move(prizes));
}

void WeaponUpgradesMenu::PrizeDrawn(Sector& sector) {
    const std::shared_ptr<LuckyWheelPrize> prize = sector.Prize;
    if (!prize) return;
    // A spin that starts over draws anew: the earlier draw is no longer owed.
    if (_pendingDraw)
        for (Owed& owed : _owed)
            if (owed.type == _pendingDraw->type)
                owed.copies = std::max(0, owed.copies - _pendingDraw->copies);
    // Remembered so that another draw before UpgradeWeapon can take it back: 10 copies drawn, then
    // 3 of the same weapon, leave 10 - 10 + 3 = 3 owed.
    _pendingDraw = Owed{prize->weaponType, prize->amount};
    bool found = false;
    for (Owed& owed : _owed)
        if (owed.type == prize->weaponType) {
            owed.copies += prize->amount;
            found = true;
        }
    if (!found) _owed.push_back(*_pendingDraw);
    // Saved at the draw, before any copy flies, so the win does not depend on the hand-out
    // finishing.
    SaveWeaponUpgrades();
}

// PrizeDrawn keeps one entry per type, so the first match is the whole amount owed.
int WeaponUpgradesMenu::OwedCopies(WeaponType type) const {
    for (const Owed& owed : _owed)
        if (owed.type == type) return owed.copies;
    return 0;
}

void WeaponUpgradesMenu::UpgradeWeapon(Sector& sector) {
    // The draw is final now. Left set, it would make the next draw take copies still in flight off
    // the owed amount.
    _pendingDraw.reset();
    _handOutSector = &sector;
    _copiesLaunched = 0;
    StartRoutine(GivePrizes(&sector));
}

void WeaponUpgradesMenu::OnEnable() {
    if (!_started) return;
    // OnDisable let time run again, so returning to an open window has to stop it once more.
    if (IsLevelUpWindowShown()) GetEngine().GetTime().SetTimeScale(0.0f);
    // Going inactive stopped the hand-out; the copies already launched wait where they were.
    if (_handOutSector) StartRoutine(GivePrizes(_handOutSector));
}

void WeaponUpgradesMenu::OnDisable() {
    // With the menu hidden the window cannot be clicked, so time must not stay stopped.
    if (!Object().IsDestroyPending() && IsLevelUpWindowShown()) GetEngine().GetTime().SetTimeScale(1.0f);
}

// Can be started again after a stop, because _copiesLaunched lives in the menu and not in the
// routine. Stopped after 4 of 10 copies, the next run waits PRIZE_DELAY again and launches the
// other 6.
engine::Routine WeaponUpgradesMenu::GivePrizes(Sector* sector) {
    co_await engine::WaitSeconds(PRIZE_DELAY);
    const std::shared_ptr<LuckyWheelPrize> prize = sector->Prize;
    if (prize) {
        WeaponCardData* target = nullptr;
        for (const auto& data : _weaponCardsData)
            if (data->Config->type == prize->weaponType) target = data.get();
        // Without a card the copies are launched with no collector; without a target an arrival
        // only lowers the owed amount.
        WeaponUpgradeCard* card = GetCard(prize->weaponType);
        const glm::vec3 from = sector->GetTransform().Position();
        while (_copiesLaunched < prize->amount) {
            ++_copiesLaunched;
            SpawnPrizeCardItem(
                {from.x, from.y}, prize->prizeSprite, card ? &card->GetTransform() : nullptr,
                [this, target, type = prize->weaponType] {
                    // Lowered before AddCount, whose events run at once: a save made from one of
                    // them would otherwise count this copy twice.
                    for (Owed& owed : _owed)
                        if (owed.type == type && owed.copies > 0) --owed.copies;
                    if (target) target->AddCount(1);
                    SoundManager::PlaySound(SoundType::Pop, nullptr, false);
                },
                1);
            // Spreads the launches over about a second: 10 copies leave 0.1 seconds apart. An
            // amount of 0 never enters the loop, so nothing is divided by it.
            co_await engine::WaitSeconds(1.0f / static_cast<float>(prize->amount));
        }
    }
    co_await engine::WaitSeconds(DEAL_DELAY);
    engine::PrefsBatch batch(GetEngine().Prefs()); // the cards and the tutorial's step, one commit
    // From here OnEnable no longer restarts this hand-out, and IsIdle can be true again.
    _handOutSector = nullptr;
    InitWheel();
    SaveWeaponUpgrades();
    // The win is on its card and saved: a tutorial step watching the copies arrive is over.
    TutorialManager::CompleteStep(PRIZE_COLLECTED_STEP);
}

// A card before its Setup reports None, so it is not found for a real weapon type.
WeaponUpgradeCard* WeaponUpgradesMenu::GetCard(WeaponType type) const {
    for (WeaponUpgradeCard* card : weaponCards)
        if (card && card->Type() == type) return card;
    return nullptr;
}

void WeaponUpgradesMenu::SaveWeaponUpgrades() {
    if (!G::I || !G::I->saveSystem) return;
    std::vector<WeaponData> list;
    for (const auto& data : _weaponCardsData) {
        // The copies still owed count as arrived, turned into levels as the card turns them.
        const int copies = data->Count + OwedCopies(data->Config->type);
        // A count of 12 with 10 owed makes 22 copies, saved as one more level and a count of 7.
        // The card's own data stays as it is.
        const int levels = data->RequiredCount > 0 ? copies / data->RequiredCount : 0;
        // Compared by subtraction because the sum itself could overflow; the level stops at the
        // largest int.
        const int level = data->Level > std::numeric_limits<int>::max() - levels
                              ? std::numeric_limits<int>::max()
                              : data->Level + levels;
        list.push_back(WeaponData{data->Config->type, level,
                                  data->RequiredCount > 0 ? copies % data->RequiredCount : copies});
    }
    G::I->saveSystem->SaveWeaponUpgrades(std::move(list));
}

void WeaponUpgradesMenu::ShowLevelUpWindow(WeaponCardData& weaponCardData) {
    GetEngine().GetTime().SetTimeScale(0.0f);
    if (!levelUpWindow) return;
    const WeaponConfig& config = *weaponCardData.Config;
    // Level is already raised when the event comes, so Level - 1 gives the damage before. Copies
    // are added one at a time here, so an arrival gains at most one level.
    levelUpWindow->Show(config.icon, config.title, weaponCardData.Level,
                        config.GetLevelDamage(weaponCardData.Level - 1),
                        config.GetLevelDamage(weaponCardData.Level), [this] { HideLevelUpWindow(); });
}

void WeaponUpgradesMenu::HideLevelUpWindow() {
    // Undoes the stop made by ShowLevelUpWindow; this is the close action the window runs on a
    // click.
    GetEngine().GetTime().SetTimeScale(1.0f);
    if (levelUpWindow) levelUpWindow->Hide();
}

void WeaponUpgradesMenu::SpawnPrizeCardItem(glm::vec2 position, const std::string& sprite,
                                            engine::Transform* collector, std::function<void()> action,
                                            int count) {
    if (!collectableItemPrefab) return;
    for (int i = 0; i < count; ++i) {
        PrizeCardCollectableItem& item =
            GetEngine().GetScene().Instantiate(collectableItemPrefab, glm::vec3(position, 0.0f),
                                               glm::quat(1.0f, 0.0f, 0.0f, 0.0f), &GetTransform());
        item.SetSprite(sprite);
        item.Launch(collector, false);
        // Each item gets the action, so it runs per collected copy and not once per call.
        item.onCollected.AddListener(action);
    }
}

bool WeaponUpgradesMenu::IsIdle() const {
    return _started && wheelController && !wheelController->IsSpinning() && !_handOutSector;
}

// Asks for the window's own active flag, which stays set while the menu around it is hidden;
// OnEnable relies on that.
bool WeaponUpgradesMenu::IsLevelUpWindowShown() const {
    return levelUpWindow && levelUpWindow->Object().ActiveSelf();
}

} // namespace game
