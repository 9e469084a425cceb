#pragma once
// The glow of a hit: Enable() makes the renderer's material (1 + blinkIntensity) times as
// bright, fading linearly back to flashColor over blinkDuration seconds. At rest the colour
// is flashColor itself; a colour above 1 brightens every part the material covers. With the
// reduced effects setting a flash is far gentler.
#include "engine/core/Component.h"

#include <glm/vec4.hpp>

namespace engine {
class MeshRenderer;
}

namespace game {

class FlashHitEffect : public engine::Component {
  public:
    /// The share of blinkIntensity a flash keeps when the player asked for reduced effects.
    static constexpr float REDUCED_INTENSITY_SHARE = 0.2f;

    // Designer values, set by the enemy model.
    engine::MeshRenderer* renderer = nullptr; // whose material colour is driven
    float blinkIntensity = 5.0f;              // extra brightness at the start of a flash
    float blinkDuration = 0.25f;              // seconds for the flash to fade out
    glm::vec4 flashColor{1.0f};               // the material's colour at rest

    /// Restarts the flash at full brightness.
    void Enable() {
        _blinkTimer = blinkDuration;
        _restShown = false;
        Wake();
    }
    /// Seconds of flash left; below zero while idle (where it stays once the colour at rest
    /// is shown: the flash sleeps until the next one).
    float BlinkTimer() const { return _blinkTimer; }

    void OnUpdate() override;

  private:
    float _blinkTimer = 0.0f;
    // The material shows the colour at rest already: an idle enemy writes nothing each frame.
    bool _restShown = false;
};

} // namespace game
