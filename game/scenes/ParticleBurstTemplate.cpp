/*
 * Copies a designer's burst settings onto an emitter, either directly or inside a prefab whose
 * builder adds the emitter to a new object.
 */
#include "game/scenes/ParticleBurstTemplate.h"

#include "engine/core/GameObject.h"
#include "engine/render/ParticleEmitter.h"

namespace game {

namespace {
constexpr float END_SIZE = 0.3f; // of the size at birth
}

void ApplyParticleBurst(engine::ParticleEmitter& emitter, const content::ParticleBurstConfig& burst) {
    emitter.count = burst.count;
    emitter.speed = burst.speed;
    emitter.lifetime = burst.lifetime;
    emitter.size = burst.size;
    // A birth size of 2 ends at 0.6.
    emitter.endSize = burst.size * END_SIZE;
    emitter.spreadAngle = burst.spreadAngle;
    emitter.gravity = burst.gravity;
    emitter.color = burst.color;
    emitter.endColor = burst.endColor;
    emitter.additive = burst.additive;
}

engine::Prefab<engine::Transform> ParticleBurstTemplate(const std::string& name,
                                                        const content::ParticleBurstConfig& burst) {
    if (burst.count <= 0) return {};
    // The lambda holds its own copy of burst, because it runs after this function has returned.
    return {name, [burst](engine::GameObject& root) -> engine::Transform& {
                auto& emitter = root.AddComponent<engine::ParticleEmitter>();
                ApplyParticleBurst(emitter, burst);
                // Set here and not in ApplyParticleBurst, whose other emitters sit on objects that
                // must outlive the burst.
                emitter.stopAction = engine::ParticleStopAction::Destroy;
                return root.GetTransform();
            }};
}

} // namespace game
