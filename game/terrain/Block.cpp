#include "game/terrain/Block.h"

#include "engine/core/Engine.h"
#include "game/terrain/RunCoins.h"

#include <array>

namespace game {

namespace {
// Percent of hit points left at or below which each crack overlay shows; the heaviest that
// applies wins.
constexpr std::array<float, 5> CRACK_THRESHOLDS{83.0f, 66.0f, 49.0f, 32.0f, 15.0f};
} // namespace

void Block::Setup(const content::LevelBlock& levelBlock, bool enableHealthBar) {
    _levelBlock = levelBlock;
    enemyDestroy = false;
    startHp = levelBlock.hp;
    Init();
    SetBaseTexture(levelBlock.texture);
    SetEnableHealthBar(enableHealthBar);
}

void Block::SetStatFactors(float hpFactor) {
    const bool enableHealthBar = EnableHealthBar();
    startHp *= hpFactor;
    Init();
    SetEnableHealthBar(enableHealthBar);
}

void Block::Init() {
    DamageableObject::Init();
    // TODO: _renderer = the block's MeshRenderer once the render model exists.
    SetDestroyTexture("");
}

void Block::TakeDamage(float damage) {
    DamageableObject::TakeDamage(damage);
}

void Block::ApplyNonLethalDamage() {
    const float percent = Hp() / startHp * 100.0f;
    for (size_t stage = 0; stage < CRACK_THRESHOLDS.size(); ++stage)
        if (percent <= CRACK_THRESHOLDS[stage] && stage < destroyTextures.size())
            SetDestroyTexture(destroyTextures[stage]);
}

void Block::ApplyLethalDamage() {
    DamageableObject::ApplyLethalDamage();
    Die();
}

void Block::Die() {
    const glm::vec3 position = GetTransform().Position();
    const glm::vec3 up(0.0f, 1.0f, 0.0f);
    if (destroyParticles)
        GetEngine().GetScene().Instantiate(destroyParticles, position + up * PARTICLES_HEIGHT);
    if (!enemyDestroy && runCoins)
        runCoins->AddCoins(_levelBlock.coinsForDestroy, position + up * COINS_HEIGHT);
    PlayHitSound();
    Object().SetActive(false);
}

void Block::SetBaseTexture(const std::string& texture) {
    _baseTexture = texture;
    // TODO: the renderer's own material "_BaseTexture" once the render model exists.
}

void Block::SetDestroyTexture(const std::string& texture) {
    _destroyTexture = texture;
    // TODO: the renderer's own material "_DestroyTexture" once the render model exists.
}

void Block::PlayHitSound() {
    // TODO: SoundManager::PlaySound(SoundType::Hit, nullptr, false) once the sound manager exists.
}

} // namespace game
