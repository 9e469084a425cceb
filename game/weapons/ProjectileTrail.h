#pragma once
// Leaves a few particles behind a flying projectile (smoke of a missile, sparks of plasma)
// at a steady rate of game time.
#include "engine/core/Component.h"

namespace engine {
class ParticleEmitter;
}

namespace game {

class ProjectileTrail : public engine::Component {
  public:
    engine::ParticleEmitter* emitter = nullptr;
    int particlesPerEmit = 1;
    float interval = 0.03f; // seconds between emits

    void OnUpdate() override;

  private:
    float _elapsed = 0.0f;
};

} // namespace game
