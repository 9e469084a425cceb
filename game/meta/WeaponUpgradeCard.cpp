/*
 * Draws one weapon's progress and keeps it current. Setup binds the data, and each OnChanged from
 * it then leads to Refresh, which pops the card and hands level and copies to UpdateProgress.
 */
#include "game/meta/WeaponUpgradeCard.h"

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/hud/ProgressBar.h"
#include "game/hud/UiAnimationUtils.h"
#include "game/meta/WeaponCardData.h"
#include "game/weapons/WeaponConfig.h"

#include <fmt/format.h>

namespace game {

WeaponType WeaponUpgradeCard::Type() const {
    return _data ? _data->Config->type : WeaponType::None;
}

void WeaponUpgradeCard::Setup(WeaponCardData& data) {
    _data = &data;
    if (iconImage) iconImage->SetSprite(data.Config->icon);
    // Each Setup adds a listener holding this card, so it is meant to run once per card.
    data.OnChanged.AddListener([this] { Refresh(); });
    // The lock is read only here, so Locked and WorldLevel must be final before Setup.
    if (lockCover) lockCover->SetActive(data.Locked);
    if (levelProgress) levelProgress->Object().SetActive(!data.Locked);
    // A weapon of a later world has no level yet: its card shows the world only.
    if (levelText) levelText->Object().SetActive(!data.Locked);
    if (worldLevelText) worldLevelText->SetText(fmt::format("World {}", data.WorldLevel + 1));
    Refresh();
}

void WeaponUpgradeCard::Refresh() {
    UiAnimationUtils::PopupAnimation(GetTransform(), 1.0f, POP_FACTOR, POP_SECONDS);
    if (_data) UpdateProgress(_data->Level, _data->Count, _data->RequiredCount);
}

void WeaponUpgradeCard::UpdateProgress(int level, int currentPoints, int requiredPoints) {
    // Level 0 reads "Lv.1"; the 64-bit sum keeps a level of INT_MAX from overflowing.
    if (levelText) levelText->SetText(fmt::format("Lv.{}", static_cast<int64_t>(level) + 1));
    if (levelProgress)
        levelProgress->SetProgress(static_cast<float>(currentPoints), static_cast<float>(requiredPoints),
                                   PROGRESS_SECONDS);
}

} // namespace game
