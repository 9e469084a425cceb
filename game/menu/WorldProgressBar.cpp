/*
 * Turns a level position into marker states and a short filler animation, both worked out afresh
 * from the two indices at each call.
 */
#include "game/menu/WorldProgressBar.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Image.h"
#include "game/hud/CheckpointUI.h"

#include <algorithm>

namespace game {

void WorldProgressBar::SetProgress(int currentIndex, int lastIndex) {
    for (size_t i = 0; i < checkpoints.size(); ++i) {
        CheckpointUI* checkpoint = checkpoints[i];
        if (!checkpoint) continue;
        const int index = static_cast<int>(i);
        // Markers past the last level are hidden but still given a state. With currentIndex 2 and
        // lastIndex 4, markers 0 and 1 are filled, 2 is selected, 3 and 4 are empty, and the
        // filler heads for 0.5.
        checkpoint->Object().SetActive(index <= lastIndex);
        if (index > currentIndex)
            checkpoint->Empty();
        else if (index == currentIndex)
            checkpoint->Select();
        else
            checkpoint->Fill();
    }
    if (!filler) return;
    // A world of a single level has no way to go: its bar stays empty rather than dividing
    // by zero.
    const float target =
        lastIndex > 0
            ? std::clamp(static_cast<float>(currentIndex) / static_cast<float>(lastIndex), 0.0f, 1.0f)
            : 0.0f;
    engine::Image* image = filler;
    GetEngine()
        .Tweens()
        .FloatTo([image] { return image->FillAmount(); },
                 [image](float amount) { image->SetFillAmount(amount); }, target, FILL_SECONDS)
        .SetTarget(filler->Object())
        .SetRealTime();
}

} // namespace game
