#pragma once
// One cubic block of the track, configured from a block definition of the current world. It
// cracks as it loses hit points, bursts and pays its coins when it breaks, and switches
// itself off so the chunk generator can reuse it.
#include "content/LevelBlocksConfig.h"
#include "engine/core/Scene.h"
#include "engine/render/ParticleEmitter.h"
#include "game/battle/DamageableObject.h"

#include <string>
#include <vector>

namespace engine {
class MeshRenderer;
}

namespace game {

class RunCoins;

class Block : public DamageableObject {
  public:
    static constexpr const char* BASE_TEXTURE = "_BaseTexture";
    static constexpr const char* DESTROY_TEXTURE = "_DestroyTexture";
    static constexpr float PARTICLES_HEIGHT = 1.0f; // burst above the block's centre
    static constexpr float COINS_HEIGHT = 1.3f;     // floating coin text above the block's centre

    // Designer values, set by the block template.
    engine::Prefab<engine::ParticleEmitter> destroyParticles; // its copies destroy themselves when done
    std::vector<std::string> destroyTextures;                 // crack overlays, light (0) to heavy (4)
    RunCoins* runCoins = nullptr;                             // may be absent: nothing is paid

    /// Set by enemies pushing against the block: it then pays nothing when it breaks.
    bool enemyDestroy = false;

    /// Configures the block for a new life: definition, coin flag, hit points, dead flag,
    /// collider, overlay and base texture.
    void Setup(const content::LevelBlock& levelBlock, bool enableHealthBar);
    /// Scales the full hit points and restarts the block at them, keeping the health-bar setting.
    void SetStatFactors(float hpFactor);
    const content::LevelBlock& LevelBlock() const { return _levelBlock; }

    void TakeDamage(float damage) override;
    void Die() override;

  protected:
    void Init() override;
    void ApplyNonLethalDamage() override;
    void ApplyLethalDamage() override;

  private:
    void SetMaterialTexture(const char* property, const std::string& texture);
    void PlayHitSound();

    engine::MeshRenderer* _renderer = nullptr;
    content::LevelBlock _levelBlock;
};

} // namespace game
