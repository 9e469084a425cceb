#pragma once
// Particle bursts of the designer data on the engine's emitter: a template of a burst that
// plays once where it is copied and then destroys itself, and the settings for emitters that
// live on other objects (a muzzle flash, a projectile's trail).
#include "content/ParticleBurstConfig.h"
#include "engine/core/Scene.h"

#include <string>

namespace engine {
class ParticleEmitter;
}

namespace game {

void ApplyParticleBurst(engine::ParticleEmitter& emitter, const content::ParticleBurstConfig& burst);

/// Empty for a burst of no particles, so that nothing is copied for it.
engine::Prefab<engine::Transform> ParticleBurstTemplate(const std::string& name,
                                                        const content::ParticleBurstConfig& burst);

} // namespace game
