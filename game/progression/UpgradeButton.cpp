/*
 * Fills one card slot of the offer and reports the tap on it. Setup can run again on the same slot
 * for a later offer, so it swaps the tap listener and resets what the last card may have left
 * behind. Cards that are not weapon cards show just their cover, holder, title and an empty value
 * text.
 */
#include "game/progression/UpgradeButton.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/hud/UiAnimationUtils.h"
#include "game/progression/StarBar.h"

#include <fmt/format.h>

namespace game {

std::string UpgradeButton::ValueText(const WeaponUpgrade& upgrade) {
    // General format: at most 7 significant digits and no trailing zeros (15, 12.5).
    const std::string percent = fmt::format("{:.7g}", static_cast<double>(upgrade.CurrentValue() * 100.0f));
    switch (upgrade.upgradeType) {
    case UpgradeType::TurretTier:
        return upgrade.description;
    case UpgradeType::Damage:
        return fmt::format("Damage +{}%", percent);
    case UpgradeType::FireSpeed:
        return fmt::format("Fire Rate +{}%", percent);
    case UpgradeType::AttackDistance:
        return fmt::format("Attack Range +{}%", percent);
    }
    return {};
}

void UpgradeButton::Setup(const std::shared_ptr<Upgrade>& upgrade, SelectAction selectUpgrade) {
    _upgrade = upgrade;
    // Remembered once, since a later Setup could catch the slot partly grown and take that smaller
    // scale as the full one.
    if (!_fullScale) _fullScale = GetTransform().LocalScale().x;
    // Runs on real time because the offer holds the game's time at 0, where a scaled animation
    // would stand still.
    UiAnimationUtils::FadeInScaleAnimation(GetTransform(), GROW_SECONDS, *_fullScale).SetRealTime();
    if (button) {
        // A slot reused by a later offer reports only its current card, once per tap; the
        // click sound's listener stays, so every offer's cards click.
        if (_selectListener != 0) button->onClick.RemoveListener(_selectListener);
        _selectListener = button->onClick.AddListener([upgrade, selectUpgrade] {
            if (selectUpgrade) selectUpgrade(upgrade);
        });
    }
    if (!upgrade) return;
    if (coverImage) coverImage->SetSprite(upgrade->coverSprite);
    const auto rarity = static_cast<size_t>(upgrade->rarity);
    // Rarity is the index, so tier cards need a fifth sprite; with a shorter list the holder keeps
    // its current one.
    if (upgradeHolder && rarity < rarityHolderSprites.size())
        upgradeHolder->SetSprite(rarityHolderSprites[rarity]);
    if (titleText) titleText->SetText(upgrade->title);
    if (starBar) starBar->Object().SetActive(true);
    // Hidden first and shown again below only for a card with an icon, so a reused slot does not
    // keep the previous card's.
    if (iconImage) iconImage->Object().SetActive(false);
    const auto* card = dynamic_cast<const WeaponUpgrade*>(upgrade.get());
    if (!card) {
        if (valueText) valueText->SetText("");
        return;
    }
    if (starBar) starBar->Set(card->stars);
    if (iconImage && !card->upgradeIcon.empty()) {
        iconImage->SetSprite(card->upgradeIcon);
        iconImage->Object().SetActive(true);
    }
    if (newTag) newTag->SetActive(card->isNew);
    if (valueText) valueText->SetText(ValueText(*card));
}

} // namespace game
