#include "game/battle/EndMenu.h"

#include "engine/core/Engine.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/battle/BattleManager.h"
#include "game/train/PlayerWagons.h"
#include "game/train/Wagon.h"

#include <algorithm>

namespace game {

const char* EndMenu::OutcomeTitle() const {
    if (battleManager && battleManager->HasWon()) return WON_TITLE;
    const bool trainLeft =
        playerWagons && std::any_of(playerWagons->wagons.begin(), playerWagons->wagons.end(),
                                    [](const Wagon* wagon) { return wagon->Available(); });
    return trainLeft || !playerWagons ? LEFT_TITLE : DESTROYED_TITLE;
}

void EndMenu::Show(const BigValue& rewardCoins, std::function<void()> continueAction) {
    Object().SetActive(true);
    if (titleText) titleText->SetText(OutcomeTitle());
    if (backgroundImage) {
        engine::Image* image = backgroundImage;
        GetEngine()
            .Tweens()
            .FloatTo([image] { return image->Alpha(); }, [image](float alpha) { image->SetAlpha(alpha); },
                     BACKGROUND_ALPHA, FADE_DURATION)
            .SetRealTime()
            .SetTarget(image->Object());
    }
    if (coinsRewardText) coinsRewardText->SetText(rewardCoins.GetFormattedString(GetEngine().GetCulture()));
    if (continueButton) {
        continueButton->onClick.RemoveAllListeners();
        continueButton->onClick.AddListener(std::move(continueAction));
    }
}

} // namespace game
