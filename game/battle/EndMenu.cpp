#include "game/battle/EndMenu.h"

#include "engine/core/Engine.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace game {

void EndMenu::Show(const BigValue& rewardCoins, std::function<void()> continueAction) {
    Object().SetActive(true);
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
