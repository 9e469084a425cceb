/*
 * Keeps the coin balance, shows it and has it stored. Both setters run Show before raising the
 * event, so listeners already read the new amount. A damaged saved text becomes zero plus a reason
 * for the caller.
 */
#include "game/core/GameResourcesManager.h"

#include "engine/core/Engine.h"
#include "engine/ui/Text.h"
#include "game/core/G.h"
#include "game/core/SaveLoadSystem.h"
#include "game/hud/UiAnimationUtils.h"

#include <optional>

namespace game {

void GameResourcesManager::Show(const BigValue& value) {
    _coins = value;
    if (coinsCountText) {
        coinsCountText->SetText(value.GetFormattedString(GetEngine().GetCulture()));
        UiAnimationUtils::PopupAnimation(coinsCountText->GetTransform(), 1.0f, POPUP_SCALE_FACTOR,
                                         POPUP_SECONDS);
    }
}

void GameResourcesManager::ShowStoredCoins(const BigValue& value) {
    Show(value);
    OnCoinsChanged.Invoke();
}

void GameResourcesManager::SetCoins(const BigValue& value) {
    Show(value);
    if (G::I && G::I->saveSystem)
        G::I->saveSystem->SaveMetaCoins(value);
    else
        GetEngine().GetLog().Warning("GameResourcesManager: no save system, the coin balance is not stored");
    OnCoinsChanged.Invoke();
}

BigValue GameResourcesManager::ReadStoredCoins(const std::string& text, std::string& reason) {
    // Zero can also be a good balance, so only an empty reason tells the caller that the text was
    // sound.
    reason.clear();
    const std::optional<BigValue> coins = BigValue::Parse(text);
    if (!coins) {
        reason = "metaCoinsString \"" + text + "\" is not a number";
        return BigValue::Zero();
    }
    // Parse accepts "NaN", and NaN < 0 is false, so the sign test alone would let it through.
    if (coins->IsNaN() || coins->IsInfinity() || *coins < BigValue::Zero()) {
        reason = "metaCoinsString \"" + text + "\" is not a balance the game can hold";
        return BigValue::Zero();
    }
    return *coins;
}

} // namespace game
