#include "game/weapons/ProjectileTrail.h"

#include "engine/core/Engine.h"
#include "engine/render/ParticleEmitter.h"

namespace game {

void ProjectileTrail::OnUpdate() {
    if (!emitter || interval <= 0.0f) return;
    _elapsed += GetEngine().GetTime().DeltaTime();
    // One emit per frame at most: a long frame leaves a gap, not a clump.
    if (_elapsed < interval) return;
    _elapsed = 0.0f;
    emitter->Emit(particlesPerEmit);
}

} // namespace game
