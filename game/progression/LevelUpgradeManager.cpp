/*
 * Runs the card offers of a battle run. A level-up gathers candidate cards from the weapon configs
 * and the run's records, shuffles them, keeps a few and stops the game's time; the window's
 * callback brings the chosen card to SelectUpgrade, which updates the kind's record and the train
 * and lets time run again. The records in unlockedWeapons are the shared state: they decide which
 * cards are due next, and the run multipliers are summed from them. Cards are shared objects owned
 * jointly with the configs, so stars and rarity written for an offer stay on them.
 */
#include "game/progression/LevelUpgradeManager.h"

#include "engine/core/Engine.h"
#include "engine/ui/Text.h"
#include "game/battle/BattleManager.h"
#include "game/core/G.h"
#include "game/audio/SoundManager.h"
#include "game/core/ListUtils.h"
#include "game/progression/UpgradesWindow.h"
#include "game/train/PlayerWagons.h"
#include "game/weapons/WeaponAI.h"
#include "game/weapons/WeaponConfig.h"

#include <algorithm>

namespace game {

namespace {

bool Holds(const std::vector<WeaponType>& kinds, WeaponType kind) {
    return std::find(kinds.begin(), kinds.end(), kind) != kinds.end();
}

/// The kind's first card, marked as a new weapon.
std::shared_ptr<Upgrade> FirstTierCard(const WeaponConfig& config) {
    // A kind without tier cards yields null, which both callers skip, so it cannot be offered as
    // new.
    if (config.tierUpgrades.empty()) return nullptr;
    const std::shared_ptr<WeaponUpgrade>& card = config.tierUpgrades.front();
    card->stars = 0;
    card->rarity = UpgradeRarity::TierUpgrade;
    return card;
}

/// Once the run has ended no offer opens: the end menu is on its way.
bool RunHasEnded() {
    // With no G instance or no battle manager the run counts as still going, so offers can open.
    const BattleManager* battle = G::I ? G::I->battleManager : nullptr;
    return battle && battle->HasEnded();
}

/// The end menu holds the game still until the scene reloads: a card taken under it does not
/// set the run going again. A card shown when the run ended (in the frame of its last hit)
/// does let the game's time run on, or the end's delay would never pass.
bool EndMenuHoldsTheGame() {
    const BattleManager* battle = G::I ? G::I->battleManager : nullptr;
    return battle && battle->EndMenuShown();
}

} // namespace

LevelUpgradeManager::~LevelUpgradeManager() {
    if (Instance == this) Instance = nullptr;
}

void LevelUpgradeManager::OnCreate() {
    Instance = this;
}

void LevelUpgradeManager::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

// Replaces the total instead of adding to it, and redraws the text in the same step so that the
// two stay in line; AddGems passes the old total plus the gain.
void LevelUpgradeManager::SetUpgradeGems(const BigValue& gems) {
    _upgradeGems = gems;
    if (gemsCountText) gemsCountText->SetText(_upgradeGems.GetFormattedString(GetEngine().GetCulture()));
}

// Over an even draw of 0 to 99 the chances are 40, 30, 20 and 10 percent. The bounds are
// exclusive: 69 is Rare, 70 is Epic.
UpgradeRarity LevelUpgradeManager::RarityOf(int roll) {
    if (roll < 40) return UpgradeRarity::Common;
    if (roll < 70) return UpgradeRarity::Rare;
    if (roll < 90) return UpgradeRarity::Epic;
    return UpgradeRarity::Legendary;
}

void LevelUpgradeManager::ShowUpgradeCards(int level) {
    if (RunHasEnded()) return;
    SoundManager::PlaySound(SoundType::LevelUp, nullptr, false);
    std::vector<std::shared_ptr<Upgrade>> cards = GetAvailableUpgrade(OFFER_SIZE, level);
    // Must come before the time is stopped: with no card to choose, SelectUpgrade would not be
    // called to start it again. This happens at level 2, for example, when no wagon is free.
    if (cards.empty()) return;
    if (upgradesWindow) {
        // The window keeps this callback until a card is tapped, so it holds the manager weakly
        // and does nothing once the manager is gone.
        engine::WeakRef<LevelUpgradeManager> self(this);
        upgradesWindow->Setup(cards, [self](const std::shared_ptr<Upgrade>& card) {
            if (LevelUpgradeManager* manager = self.Get()) manager->SelectUpgrade(card);
        });
    }
    GetEngine().GetTime().SetTimeScale(0.0f);
}

std::vector<std::shared_ptr<Upgrade>> LevelUpgradeManager::GetAvailableUpgrade(int count, int level) {
    std::vector<std::shared_ptr<Upgrade>> candidates;
    auto append = [&candidates](std::vector<std::shared_ptr<Upgrade>> more) {
        candidates.insert(candidates.end(), more.begin(), more.end());
    };
    // A new turret is offered only while the train has a free wagon; upgrades for turrets already
    // mounted do not depend on one.
    if (player && player->FreeWagonsCount() > 0) append(GetAvailableTurrets());
    if (level >= FIRST_FULL_OFFER_LEVEL) {
        append(GetAvailableWeapons());
        append(GetUpgradesForWeapons());
    }
    engine::Random& random = GetEngine().GetRandom();
    // Shuffling before the cut mixes the three sources; otherwise the cards appended first, the
    // new turrets, would crowd out the rest.
    ListUtils::Shuffle(candidates, random);
    // One draw per offer, shared by all its stat cards.
    const UpgradeRarity rarity = RarityOf(random.Range(0, 100));
    if (static_cast<int>(candidates.size()) >= count) {
        candidates.resize(static_cast<size_t>(count));
        for (const std::shared_ptr<Upgrade>& card : candidates) {
            auto* weaponCard = dynamic_cast<WeaponUpgrade*>(card.get());
            if (!weaponCard) continue;
            weaponCard->rarity = weaponCard->IsTierCard() ? UpgradeRarity::TierUpgrade : rarity;
        }
    }
    return candidates;
}

std::vector<std::shared_ptr<Upgrade>> LevelUpgradeManager::GetAvailableTurrets() {
    std::vector<std::shared_ptr<Upgrade>> cards;
    // Compared with the turrets on the train now, not with the run's records as
    // GetAvailableWeapons does.
    const std::vector<WeaponType> mounted = player ? player->GetCurrentTurrets() : std::vector<WeaponType>{};
    for (const WeaponConfig* config : turretConfigs) {
        if (!config || Holds(mounted, config->type) || !config->IsWorldUnlocked()) continue;
        if (std::shared_ptr<Upgrade> card = FirstTierCard(*config)) cards.push_back(std::move(card));
    }
    return cards;
}

std::vector<std::shared_ptr<Upgrade>> LevelUpgradeManager::GetAvailableWeapons() {
    std::vector<std::shared_ptr<Upgrade>> cards;
    for (const WeaponConfig* config : otherWeaponConfigs) {
        // A record means the weapon was already taken this run; its further cards come from
        // GetUpgradesForWeapons.
        if (!config || FindUnlocked(config->type) || !config->IsWorldUnlocked()) continue;
        if (std::shared_ptr<Upgrade> card = FirstTierCard(*config)) cards.push_back(std::move(card));
    }
    return cards;
}

std::vector<std::shared_ptr<Upgrade>> LevelUpgradeManager::GetUpgradesForWeapons() {
    std::vector<std::shared_ptr<Upgrade>> cards;
    // Turrets count as present only while mounted, whereas other weapons count from the moment
    // they have a record.
    std::vector<WeaponType> present = player ? player->GetCurrentTurrets() : std::vector<WeaponType>{};
    for (const UnlockedWeapons& u : unlockedWeapons)
        if (!IsTurret(u.weaponType)) present.push_back(u.weaponType);
    for (const UnlockedWeapons& u : unlockedWeapons) {
        if (!Holds(present, u.weaponType)) continue; // its wagons are gone
        const WeaponConfig* config =
            IsTurret(u.weaponType) ? GetTurretByType(u.weaponType) : GetWeaponByType(u.weaponType);
        if (!config || u.IsMaxLevel()) continue;
        // A due tier card is the kind's sole candidate. With tier 0 and 3 stars, 3 / 3 equals tier
        // + 1, so tierUpgrades[1] is offered; with 1 or 2 stars the division gives 0 and the stat
        // cards follow instead. At the last tier the same count makes IsMaxLevel true, and the
        // kind was skipped above.
        if (u.HasNewTier()) {
            const size_t next = static_cast<size_t>(u.tier + 1);
            if (next >= config->tierUpgrades.size()) continue;
            const std::shared_ptr<WeaponUpgrade>& card = config->tierUpgrades[next];
            // The stars show the cards taken so far, without the one on offer.
            card->stars = u.GetStars();
            cards.push_back(card);
            continue;
        }
        for (const std::shared_ptr<WeaponUpgrade>& card : config->statsUpgrades) {
            card->stars = u.GetStars();
            cards.push_back(card);
        }
    }
    return cards;
}

void LevelUpgradeManager::SelectUpgrade(const std::shared_ptr<Upgrade>& newUpgrade) {
    if (const auto card = std::dynamic_pointer_cast<WeaponUpgrade>(newUpgrade)) {
        const WeaponType kind = card->weaponType;
        const WeaponConfig* config = IsTurret(kind) ? GetTurretByType(kind) : GetWeaponByType(kind);
        UnlockedWeapons* u = Unlocked(kind);
        // Copies the rarity into the entry, so a later offer that rewrites the shared card does
        // not change a gain already earned.
        const UnlockedUpgrade chosen(card, static_cast<int>(card->rarity));
        if (!card->IsTierCard()) {
            if (u) {
                // Recorded before the train is told, because GetTurretUpgradeValue sums the
                // recorded cards and would otherwise miss this one.
                u->AddNewUpgrade(chosen);
                if (player) player->ApplyUpgrades(kind);
            }
        } else if (config && !config->tiers.empty()) {
            if (!u) {
                // The last tier is an index: three tiers give maxTier 2. A new record starts at -1
                // so that the increment below lands on tier 0, the same path an existing kind
                // takes to its next tier.
                unlockedWeapons.emplace_back(kind, static_cast<int>(config->tiers.size()) - 1);
                u = &unlockedWeapons.back();
                u->tier = -1;
            }
            ++u->tier;
            if (player) {
                if (IsTurret(kind))
                    player->UpgradeTurret(*config, u->tier);
                else
                    player->UpgradeOtherWeapon(*config, u->tier);
            }
            // The tier card counts as a star too, which is what makes three cards complete a tier.
            u->AddNewUpgrade(chosen);
        }
    }
    // From here on the steps run even for a card that changed nothing, so the offer still closes.
    SoundManager::PlaySound(SoundType::ChooseUpgrade, nullptr, false);
    if (!EndMenuHoldsTheGame()) GetEngine().GetTime().SetTimeScale(1.0f);
    if (upgradesWindow) upgradesWindow->Hide();
}

float LevelUpgradeManager::GetTurretUpgradeValue(WeaponType turretType, UpgradeType upgradeType) const {
    const UnlockedWeapons* u = FindUnlocked(turretType);
    if (!u) return 1.0f;
    float value = 1.0f;
    for (const UnlockedUpgrade& entry : u->upgrades) {
        const auto* card = dynamic_cast<const WeaponUpgrade*>(entry.upgrade.get());
        // Gains add up and do not compound: Damage cards worth 0.1 and 0.2 give 1.3, not 1.32.
        // Tier cards carry their own type and so add nothing to a stat.
        if (card && card->upgradeType == upgradeType) value += entry.GetValue();
    }
    return value;
}

const WeaponConfig* LevelUpgradeManager::GetTurretByType(WeaponType type) const {
    for (const WeaponConfig* config : turretConfigs)
        if (config && config->type == type) return config;
    return nullptr;
}

const WeaponConfig* LevelUpgradeManager::GetWeaponByType(WeaponType type) const {
    for (const WeaponConfig* config : otherWeaponConfigs)
        if (config && config->type == type) return config;
    return nullptr;
}

// The pointer leads into the vector and is invalid once a new kind is added to unlockedWeapons;
// use it at once and do not store it.
const UnlockedWeapons* LevelUpgradeManager::FindUnlocked(WeaponType type) const {
    for (const UnlockedWeapons& u : unlockedWeapons)
        if (u.weaponType == type) return &u;
    return nullptr;
}

UnlockedWeapons* LevelUpgradeManager::Unlocked(WeaponType type) {
    for (UnlockedWeapons& u : unlockedWeapons)
        if (u.weaponType == type) return &u;
    return nullptr;
}

void ApplyWeaponRunFactors(WeaponAI& weapon, WeaponType kind) {
    const LevelUpgradeManager* upgrades = LevelUpgradeManager::Instance;
    if (!upgrades) {
        weapon.SetFactors(1.0f, 1.0f, 1.0f);
        return;
    }
    // The factors are worked out at the moment of the call, so a card chosen later reaches the
    // weapon only through another call. A kind without a record gets 1 for each.
    weapon.SetFactors(upgrades->GetTurretUpgradeValue(kind, UpgradeType::Damage),
                      upgrades->GetTurretUpgradeValue(kind, UpgradeType::FireSpeed),
                      upgrades->GetTurretUpgradeValue(kind, UpgradeType::AttackDistance));
}

} // namespace game
