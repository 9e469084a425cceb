#pragma once
// A bar with an animated fill (experience, health, card levels) and an optional
// "current/max" label.
#include "engine/core/Component.h"
#include "engine/tween/TweenHandle.h"

namespace engine {
class Image;
class Text;
} // namespace engine

namespace game {

class ProgressBar : public engine::Component {
  public:
    engine::Image* progressImage = nullptr; ///< designer-set; fill 0 = empty, 1 = full
    engine::Text* progressText = nullptr;   ///< designer-set, may be absent
    float startFillAmount = 1.0f;

    void OnStart() override;

    /// Animates the fill from where it is to current / max over duration seconds of game time,
    /// replacing the animation of the last call; a current of 0 empties the bar at once. The
    /// label shows "current/max". A max of 0 shows a full bar for any current above 0.
    void SetProgress(float currentValue, float maxValue, float duration);

  private:
    engine::TweenHandle _fillTween;
};

} // namespace game
