#pragma once
// A short shake of the camera it sits on: a wagon hit or a boss death jolts the view for a
// fraction of a second. The shake is a pure picture: it moves the camera around the place it
// rests at and nothing else, draws no random numbers (a fixed sum of sines decides the path)
// and is off under the reduced-effects setting, so a run plays out the same with or without it.
#include "engine/core/Component.h"

#include <glm/vec3.hpp>

namespace engine {
class Engine;
}

namespace game {

class CameraShake : public engine::Component {
  public:
    static constexpr float WAGON_HIT = 1.0f;  ///< strength of a wagon's hit
    static constexpr float BOSS_DEATH = 2.5f; ///< strength of a boss's death

    /// Shakes the scene's main camera, if it carries a shake.
    static void ShakeMainCamera(engine::Engine& engine, float strength);

    float duration = 0.3f;   ///< seconds of the strongest shake; weaker ones die out sooner
    float amplitude = 0.18f; ///< world units at strength 1
    float frequency = 26.0f; ///< sways per second

    /// Starts (or strengthens) a shake; strength 1 is a wagon hit, more for a boss's death.
    /// Does nothing under reduced effects.
    void Shake(float strength);
    bool IsShaking() const { return _timeLeft > 0.0f; }
    /// The offset from the rest position this frame, world units.
    glm::vec3 Offset() const { return _offset; }

    void OnCreate() override;
    void OnLateUpdate() override;

  private:
    glm::vec3 _rest{0.0f}; // local position without the shake
    glm::vec3 _offset{0.0f};
    float _strength = 0.0f;
    float _timeLeft = 0.0f;
    float _phase = 0.0f;
};

} // namespace game
