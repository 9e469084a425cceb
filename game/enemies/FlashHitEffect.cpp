#include "game/enemies/FlashHitEffect.h"

#include "engine/core/Engine.h"
#include "engine/render/Material.h"
#include "game/core/SaveLoadSystem.h"
#include "game/enemies/Enemy.h"

#include <algorithm>

namespace game {

void FlashHitEffect::OnUpdate() {
    _blinkTimer -= GetEngine().GetTime().DeltaTime();
    // A duration of 0 has no fade: the colour stays at rest.
    const bool resting = !(blinkDuration > 0.0f && _blinkTimer > 0.0f);
    if (resting && _restShown) {
        // Nothing changes from here until the next flash: no update needs to look.
        if (_blinkTimer < 0.0f) Sleep();
        return;
    }
    _restShown = resting && renderer;
    const float k = resting ? 0.0f : std::clamp(_blinkTimer / blinkDuration, 0.0f, 1.0f);
    const float intensity = SaveLoadSystem::CurrentSettings().reducedEffects
                                ? blinkIntensity * REDUCED_INTENSITY_SHARE
                                : blinkIntensity;
    const float m = intensity * k + 1.0f;
    if (renderer) Enemy::ModelMaterial(*renderer).color = flashColor * m;
}

} // namespace game
