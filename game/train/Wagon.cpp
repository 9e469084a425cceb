/*
 * Each frame the wagon looks ahead, records whether the way is free and damages the block it
 * finds. The mover reads that result through CanMove, which stays false until the first look-ahead
 * has run. A found block is remembered with the conditions it was found under, so the ray is cast
 * again only when one of them changes. Weapons are mounted as child objects: the old one is
 * destroyed, the new one gets its base damage and then the run factors.
 */
#include "game/train/Wagon.h"

#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "game/audio/SoundManager.h"
#include "game/hud/UiAnimationUtils.h"
#include "game/terrain/Block.h"
#include "game/progression/LevelUpgradeManager.h"
#include "game/terrain/ChunkGenerator.h"
#include "game/train/PlayerDrill.h"
#include "game/weapons/CircularSaw.h"
#include "game/weapons/TurretAI.h"
#include "game/weapons/WeaponConfig.h"

namespace game {

namespace {
// The ray follows this fixed world axis, so turning the wagon does not turn its look-ahead.
const glm::vec3 WORLD_FORWARD(0.0f, 0.0f, 1.0f);
} // namespace

bool Wagon::Available() const {
    return Object().ActiveInHierarchy() && !IsDead();
}

void Wagon::OnCreate() {
    Init();
    _turretTier = -1;
    _turretType = WeaponType::None;
}

void Wagon::OnStart() {
    // Grows in from nothing to its own scale.
    UiAnimationUtils::FadeInScaleAnimation(GetTransform(), FADE_IN_DURATION, -1.0f);
}

void Wagon::SetWagonTier(const content::WagonParams& wagonParams, int tier) {
    _wagonTier = tier;
    // The new hit points must be in place before Init below, which brings the wagon back to full
    // health from them.
    startHp = wagonParams.hp;
    if (blockRenderer) blockRenderer->GetMaterial().SetMainTexture(wagonParams.wagonTexture);
    Init();
}

void Wagon::SetDrill(const engine::Prefab<engine::Transform>& drillPrefab, float damage) {
    drillDamage = damage;
    if (drill) drill->SetDrill(drillPrefab);
}

void Wagon::SetupTurret(const WeaponConfig& weaponConfig, int tier) {
    // Checked before anything is removed, so a bad tier or an absent holder leaves the mounted
    // turret as it was.
    if (tier < 0 || tier >= static_cast<int>(weaponConfig.tiers.size()) || !turretHolder) return;
    if (turret) {
        turret->Object().Destroy();
        turret = nullptr;
    }
    _turretTier = tier;
    _turretType = weaponConfig.type;
    WeaponAI& weapon =
        GetEngine().GetScene().Instantiate(weaponConfig.tiers[static_cast<size_t>(tier)], turretHolder);
    // Null when the template is some other weapon; the base damage still reaches it through
    // weapon, but the run factors need turret.
    turret = dynamic_cast<TurretAI*>(&weapon);
    weapon.SetInitialDamage(weaponConfig.GetLevelDamage(weaponConfig.GetCurrentLevel()));
    ApplyTurretUpgrades();
}

void Wagon::ApplyTurretUpgrades() {
    if (turret) ApplyWeaponRunFactors(*turret, _turretType);
}

void Wagon::SetupCircularSaw(const WeaponConfig& weaponConfig, int tier) {
    if (tier < 0 || tier >= static_cast<int>(weaponConfig.tiers.size())) return;
    // Every saw tier stands exactly where the first saw stood. Both are children of the wagon,
    // so the local place is the same point, also while the wagon is still growing in.
    const glm::vec3 place = circularSaw ? circularSaw->GetTransform().LocalPosition() : glm::vec3(0.0f);
    if (circularSaw) {
        circularSaw->Object().Destroy();
        circularSaw = nullptr;
    }
    WeaponAI& weapon =
        GetEngine().GetScene().Instantiate(weaponConfig.tiers[static_cast<size_t>(tier)], &GetTransform());
    weapon.GetTransform().SetLocalPosition(place);
    // glm takes w first, so this is the identity: the saw is aligned with the world axes whatever
    // the wagon's rotation.
    weapon.GetTransform().SetRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    circularSaw = dynamic_cast<CircularSaw*>(&weapon);
    weapon.SetInitialDamage(weaponConfig.GetLevelDamage(weaponConfig.GetCurrentLevel()));
    ApplyCircularSawUpgrades();
}

void Wagon::ApplyCircularSawUpgrades() {
    if (circularSaw) ApplyWeaponRunFactors(*circularSaw, WeaponType::CircularSaw);
}

Block* Wagon::SameBlockAhead(glm::vec3 from) const {
    if (!terrain || !_ahead.block) return nullptr;
    // The weak reference gives null once the collider is gone, so this must be tested before the
    // stored block pointer is used.
    const engine::Collider* collider = _ahead.collider.Get();
    // The position is compared exactly on purpose: even the smallest step could bring something
    // nearer into reach, so it forces a new cast.
    if (!collider || from != _ahead.from || terrain->PlacedStamp() != _ahead.placed ||
        !(rayLayer == _ahead.layers) || maxDistance != _ahead.distance)
        return nullptr;
    const engine::GameObject& object = collider->Object();
    // These are the ways the same block could stop being hit without a new one being placed:
    // switched off, turned into a trigger, moved to another layer or shifted.
    if (!collider->Enabled() || collider->IsTrigger() || !object.ActiveInHierarchy() ||
        !rayLayer.Contains(object.Layer()) || collider->GetTransform().ChangeStamp() != _ahead.moved)
        return nullptr;
    return _ahead.block;
}

void Wagon::OnUpdate() {
    const float deltaTime = GetEngine().GetTime().DeltaTime();
    const glm::vec3 from = GetTransform().Position();
    Block* block = SameBlockAhead(from);
    if (!block) {
        // Forgotten first, so the early returns below leave no stale block behind.
        _ahead.block = nullptr;
        // Triggers (chests, checkpoints) are markers on the track, not obstacles.
        const auto hit = GetEngine().Physics().Raycast(from, WORLD_FORWARD, maxDistance, rayLayer, false);
        if (!hit) {
            _currentBlock = nullptr;
            _canMove = true;
            return;
        }
        _canMove = false;
        // Anything else in reach holds the wagon up without being cut.
        block = hit->collider->Object().GetComponent<Block>();
        if (!block) return;
        // Without a terrain there is no stamp to compare, so nothing is remembered.
        if (terrain)
            _ahead = {hit->collider, block, from, rayLayer, maxDistance, terrain->PlacedStamp(),
                      hit->collider->GetTransform().ChangeStamp()};
    }
    _canMove = false;
    _currentBlock = block;
    const float factor = hasBoost ? BOOST_DRILL_FACTOR : 1.0f;
    // Scaled by frame time: 5 damage per second over a 0.02 second frame takes 0.1, and 5 with the
    // boost factor of 50.
    block->TakeDamage(drillDamage * factor * deltaTime);
}

void Wagon::TakeDamage(float damage) {
    DamageableObject::TakeDamage(damage);
    // Every hit sounds, also one on a wagon that is already destroyed.
    SoundManager::PlaySound(SoundType::Hit, nullptr, false);
}

void Wagon::ApplyLethalDamage() {
    // The base step runs while the object is still active; Die switches it off afterwards.
    DamageableObject::ApplyLethalDamage();
    Die();
}

void Wagon::Die() {
    // The explosion is made at the wagon's place but not under it, so it stays visible when the
    // wagon is switched off.
    engine::Transform& transform = GetTransform();
    if (explosionEffect)
        GetEngine().GetScene().Instantiate(explosionEffect, transform.Position(), transform.Rotation());
    // The turret and the saw are children, so they go with it.
    Object().SetActive(false);
}

} // namespace game
