#pragma once
// A decoration of rays behind rewards: it spins a fixed angle every frame and pulses its
// scale back and forth in real time, so it keeps moving over a paused game.
#include "engine/core/Component.h"
#include "engine/tween/TweenHandle.h"

namespace game {

class Rays : public engine::Component {
  public:
    float rotationSpeed = 3.0f; ///< degrees per frame (360 per second at 120 frames per second)
    float scaleDuration = 1.5f; ///< seconds from small to large
    float minScale = 0.8f;
    float maxScale = 1.2f;

    /// Restarts the pulse from minScale.
    void OnEnable() override;
    void OnUpdate() override;
    void OnDisable() override;

  private:
    engine::TweenHandle _scaleTween;
};

} // namespace game
