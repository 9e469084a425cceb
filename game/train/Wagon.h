#pragma once
// One car of the train. Every frame it looks a short way straight ahead: while something
// lies within reach it reports that it cannot move and, when that is a block, grinds it
// down with its drill; the train's mover advances only while no active wagon is blocked.
// A destroyed wagon leaves an explosion behind and switches itself off.
//
// Blocks are the only solid things on the track, and only the terrain's generator places
// them. So while the wagon stands where it stood, no block has been placed since, and the
// block it grinds is still there as it was, the look-ahead would find that same block again:
// it is not cast (a wagon stands at a block in about half of all frames).
#include "content/TrainConfig.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/LayerMask.h"

#include <cstdint>
#include <glm/vec3.hpp>
#include "game/battle/DamageableObject.h"
#include "game/weapons/WeaponType.h"

namespace engine {
class Collider;
class MeshRenderer;
} // namespace engine

namespace game {

class Block;
class ChunkGenerator;
class CircularSaw;
class PlayerDrill;
class TurretAI;
struct WeaponConfig;

class Wagon : public DamageableObject {
  public:
    static constexpr float BOOST_DRILL_FACTOR = 50.0f; // drill damage multiplier while boosting
    static constexpr float FADE_IN_DURATION = 1.2f;    // seconds the wagon grows in on its first frame

    // Designer values and references, set by the wagon template.
    engine::Transform* turretHolder = nullptr; // the turret is made under it
    TurretAI* turret = nullptr;                // the mounted turret, made by SetupTurret
    CircularSaw* circularSaw = nullptr;        // the template's idle saw until a saw card replaces it
    engine::LayerMask rayLayer;                // what the look-ahead ray hits; must hold the blocks' layer
    float maxDistance = 1.8f;                  // length of the look-ahead ray, world units
    float drillDamage = 5.0f;                  // per second, to the block ahead
    PlayerDrill* drill = nullptr;
    engine::Prefab<engine::Transform> explosionEffect; // copied where the wagon is destroyed
    engine::MeshRenderer* blockRenderer = nullptr;     // the body; takes the tier's texture
    const ChunkGenerator* terrain = nullptr; // places every block; absent: the look-ahead is cast every frame

    bool hasBoost = false; // the drill boost runs

    /// False while something lies within reach ahead (result of the last look-ahead).
    bool CanMove() const { return _canMove; }
    bool Available() const;

    WeaponType TurretType() const { return _turretType; }
    void SetTurretType(WeaponType type) { _turretType = type; }
    int TurretTier() const { return _turretTier; }
    void SetTurretTier(int tier) { _turretTier = tier; }
    int WagonTier() const { return _wagonTier; }
    void SetWagonTier(int tier) { _wagonTier = tier; }

    /// The tier's hit points and texture, and back to full health.
    void SetWagonTier(const content::WagonParams& wagonParams, int tier);
    /// The drill's damage per second and model.
    void SetDrill(const engine::Prefab<engine::Transform>& drillPrefab, float damage);
    /// Mounts the kind's model of that tier under turretHolder, replacing the turret there,
    /// with the base damage of the kind's saved level and the run's factors.
    void SetupTurret(const WeaponConfig& weaponConfig, int tier);
    /// Gives the mounted turret the run's factors of its kind.
    void ApplyTurretUpgrades();
    /// Replaces the saw by the kind's model of that tier, where the first saw stood.
    void SetupCircularSaw(const WeaponConfig& weaponConfig, int tier);
    /// Gives the saw the run's factors of saws.
    void ApplyCircularSawUpgrades();
    /// The block the drill hit last; none when the last look-ahead hit nothing.
    Block* CurrentBlock() const { return _currentBlock; }

    void TakeDamage(float damage) override;
    void Die() override;

    void OnCreate() override;
    void OnStart() override;
    void OnUpdate() override;

  protected:
    void ApplyLethalDamage() override;

  private:
    // The block the last look-ahead found, and what it was found from.
    struct BlockAhead {
        engine::WeakRef<engine::Collider> collider;
        Block* block = nullptr;
        glm::vec3 from{0.0f};
        engine::LayerMask layers;
        float distance = 0.0f;
        uint64_t placed = 0; // the terrain's stamp
        uint64_t moved = 0;  // the block's transform stamp
    };
    /// The block ahead when the look-ahead from there would find it again (see the top).
    Block* SameBlockAhead(glm::vec3 from) const;

    BlockAhead _ahead;
    WeaponType _turretType = WeaponType::None;
    bool _canMove = false;
    Block* _currentBlock = nullptr;
    int _turretTier = -1;
    int _wagonTier = 0;
};

} // namespace game
