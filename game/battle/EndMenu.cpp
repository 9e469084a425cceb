/*
 * Fills the end screen and animates the reward into the balance. Show sets title, reward and
 * continue action, then FlyCoins sends coins to the balance, with FlyingCoins choosing their
 * number and BalanceShown the amount on display after each landing. The balance already contains
 * the reward, so the counting up is display only.
 */
#include "game/battle/EndMenu.h"

#include "engine/core/Engine.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/RectTransform.h"
#include "game/battle/BattleManager.h"
#include "game/core/GameResourcesManager.h"
#include "game/hud/UiAnimationUtils.h"
#include "game/train/PlayerWagons.h"
#include "game/train/Wagon.h"

#include <algorithm>
#include <cmath>

namespace game {

// A run that was not won counts as left while at least one wagon is available, and as destroyed
// otherwise. Without playerWagons the loss cannot be told apart and reads as left.
const char* EndMenu::OutcomeTitle() const {
    if (battleManager && battleManager->HasWon()) return WON_TITLE;
    const bool trainLeft =
        playerWagons && std::any_of(playerWagons->wagons.begin(), playerWagons->wagons.end(),
                                    [](const Wagon* wagon) { return wagon->Available(); });
    return trainLeft || !playerWagons ? LEFT_TITLE : DESTROYED_TITLE;
}

void EndMenu::Show(const BigValue& rewardCoins, std::function<void()> continueAction) {
    Object().SetActive(true);
    const bool won = battleManager && battleManager->HasWon();
    if (titleText) {
        titleText->SetText(OutcomeTitle());
        titleText->SetColor(won ? WON_COLOR : LOST_COLOR);
    }
    if (backgroundImage) {
        engine::Image* image = backgroundImage;
        // The animations here run in real time because BattleManager sets the time scale to 0
        // right after Show.
        GetEngine()
            .Tweens()
            .FloatTo([image] { return image->Alpha(); }, [image](float alpha) { image->SetAlpha(alpha); },
                     BACKGROUND_ALPHA, FADE_DURATION)
            .SetRealTime()
            .SetTarget(image->Object());
    }
    if (coinsRewardText) coinsRewardText->SetText(rewardCoins.GetFormattedString(GetEngine().GetCulture()));
    if (continueButton) {
        // Clearing first keeps a repeated Show from running several continue actions on one click.
        continueButton->onClick.RemoveAllListeners();
        continueButton->onClick.AddListener(std::move(continueAction));
    }
    if (levelNameText && levelName) levelNameText->SetText(levelName());
    if (winEffect) winEffect->SetActive(won);
    // The reward's coin springs up; on a win the title pops as well.
    if (coinsFrom) UiAnimationUtils::FadeInScaleAnimation(coinsFrom->GetTransform(), POP_SECONDS, 1.0f).SetRealTime();
    if (won && titleText)
        GetEngine()
            .Tweens()
            .Scale(titleText->GetTransform(), 1.15f, POP_SECONDS * 0.5f)
            .SetLoops(2, engine::LoopType::Yoyo)
            .SetRealTime();
    FlyCoins(rewardCoins);
}

int EndMenu::FlyingCoins(const BigValue& rewardCoins) {
    if (!(rewardCoins > BigValue::Zero())) return 0;
    const double coins = rewardCoins.ToDouble();
    // The comparison is made on the double, so a huge reward never reaches the cast to int. A
    // reward of 0.5 still sends one coin.
    return coins >= MAX_FLYING_COINS ? MAX_FLYING_COINS : std::max(1, static_cast<int>(coins));
}

// With 100 before, a reward of 10 and 3 coins, the counter shows 100, 103, 106 and 110. The last
// coin takes the exact sum, so rounding leaves nothing missing.
BigValue EndMenu::BalanceShown(const BigValue& before, const BigValue& reward, int landed, int flying) {
    if (flying <= 0 || landed >= flying) return before + reward;
    if (landed <= 0) return before;
    const double share = static_cast<double>(landed) / static_cast<double>(flying);
    const double whole = reward.ToDouble();
    // Whole coins while the reward is small enough to count exactly.
    if (whole < 1e15) return before + BigValue(std::floor(whole * share));
    return before + reward * BigValue(share);
}

void EndMenu::FlyCoins(const BigValue& rewardCoins) {
    if (!balanceText || !resources) return;
    const engine::Culture& culture = GetEngine().GetCulture();
    const BigValue after = resources->Coins(); // the run's coins are in it already
    const BigValue before = after - rewardCoins;
    // If an end point or the parent is absent, no coins fly and the full balance appears at once.
    const int flying = (coinsFrom && coinsTo && flyingCoinsParent) ? FlyingCoins(rewardCoins) : 0;
    balanceText->SetText(BalanceShown(before, rewardCoins, 0, flying).GetFormattedString(culture));
    engine::Scene& scene = GetEngine().GetScene();
    engine::Text* counter = balanceText;
    for (int i = 0; i < flying; ++i) {
        auto& coin = engine::RectTransform::Create(scene, "FlyingCoin", *flyingCoinsParent);
        coin.SetSizeDelta(coinsFrom->SizeDelta() * 0.6f);
        auto& image = coin.Object().AddComponent<engine::Image>();
        image.SetSprite("coin");
        image.SetRaycastTarget(false);
        coin.GetTransform().SetPosition(coinsFrom->GetTransform().Position());
        // Worked out now, so each coin carries its own text. Every coin starts COIN_INTERVAL after
        // the one before and flies equally long, so they land in the order the amounts rise.
        const BigValue shown = BalanceShown(before, rewardCoins, i + 1, flying);
        engine::GameObject* object = &coin.Object();
        GetEngine()
            .Tweens()
            .Move(coin.GetTransform(), coinsTo->GetTransform().Position(), COIN_FLIGHT_SECONDS)
            .SetEase(engine::Ease::InQuad)
            .SetDelay(COINS_DELAY + COIN_INTERVAL * static_cast<float>(i))
            .SetRealTime()
            .SetTarget(*object)
            .OnComplete([object, counter, text = shown.GetFormattedString(culture)] {
                counter->SetText(text);
                object->GetEngine().GetScene().Destroy(*object);
            });
    }
}

} // namespace game
