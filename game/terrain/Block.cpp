#include "game/terrain/Block.h"

#include "engine/core/Engine.h"
#include "engine/render/MeshRenderer.h"
#include "game/audio/SoundManager.h"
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
    SetMaterialTexture(BASE_TEXTURE, levelBlock.texture);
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
    _renderer = GetComponent<engine::MeshRenderer>();
    SetMaterialTexture(DESTROY_TEXTURE, "");
}

void Block::TakeDamage(float damage) {
    DamageableObject::TakeDamage(damage);
}

void Block::ApplyNonLethalDamage() {
    const float percent = Hp() / startHp * 100.0f;
    // The heaviest crack that applies; a drill grinds every frame, so the overlay is only
    // touched when it changes.
    const std::string* crack = nullptr;
    for (size_t stage = 0; stage < CRACK_THRESHOLDS.size(); ++stage)
        if (percent <= CRACK_THRESHOLDS[stage] && stage < destroyTextures.size())
            crack = &destroyTextures[stage];
    if (crack && _renderer && _renderer->GetMaterial().GetTexture(DESTROY_TEXTURE) != *crack)
        SetMaterialTexture(DESTROY_TEXTURE, *crack);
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
        runCoins->AddCoins(BigValue(_levelBlock.coinsForDestroy), position + up * COINS_HEIGHT);
    PlayHitSound();
    Object().SetActive(false);
}

void Block::SetMaterialTexture(const char* property, const std::string& texture) {
    // Each block works on its own copy of the material, so one block's cracks stay its own.
    if (_renderer) _renderer->GetMaterial().SetTexture(property, texture);
}

void Block::PlayHitSound() {
    SoundManager::PlaySound(SoundType::Hit, nullptr, false);
}

} // namespace game
