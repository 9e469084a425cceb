/*
 * Drives an image's fill towards a current/max ratio and writes both numbers to a label; the image
 * and the label each work without the other.
 */
#include "game/hud/ProgressBar.h"

#include "engine/core/Engine.h"
#include "engine/text/NumberFormat.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTweens.h"

#include <algorithm>

namespace game {

void ProgressBar::OnStart() {
    if (progressImage) progressImage->SetFillAmount(startFillAmount);
}

void ProgressBar::SetProgress(float currentValue, float maxValue, float duration) {
    _fillTween.Kill(); // stays where it got to
    if (progressImage) {
        // Zero is written directly, with no tween. Otherwise 30 of 120 animates to 0.25 and 150 of
        // 120 to 1; with a max of 0, a current of 5 gives 1 and -5 gives 0.
        if (currentValue != 0.0f) {
            // An infinite target would poison the tween's first step; clamp before animating.
            const float target = maxValue > 0.0f ? std::clamp(currentValue / maxValue, 0.0f, 1.0f)
                                                 : (currentValue > 0.0f ? 1.0f : 0.0f);
            _fillTween = engine::UiTweens::Fill(*progressImage, target, duration);
        } else {
            progressImage->SetFillAmount(0.0f);
        }
    }
    if (progressText) {
        const engine::Culture& culture = GetEngine().GetCulture();
        // The label takes the raw values, so it can read 150/120 over a full bar.
        progressText->SetText(engine::FormatGeneral(currentValue, 7, culture) + "/" +
                              engine::FormatGeneral(maxValue, 7, culture));
    }
}

} // namespace game
