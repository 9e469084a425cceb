#pragma once
// One hostile unit of the fight. It walks straight at a wagon of the train, stands and
// strikes it once it is within reach, grinds down every block it touches, flashes and shows
// the damage of each hit, and bursts when it dies.
//
// The target search runs for its whole life as a routine (a sphere query twice a second,
// never per frame; only a target within striking distance is kept). The attack cooldown is
// a routine that sleeps out one cooldown and ends: one starts with the enemy and one after
// each attack, so that no enemy wakes every frame just to find it may still strike.
// The frame step only measures the distance to the current target. The blow itself lands
// when the "Attack" clip of the animator reaches its "CompleteAttack" event.
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/LayerMask.h"
#include "game/battle/DamageableObject.h"

#include <string>
#include <vector>

namespace engine {
class Animator;
class Collider;
class Material;
class MeshRenderer;
} // namespace engine

namespace game {

class FlashHitEffect;

class Enemy : public DamageableObject {
  public:
    static constexpr const char* ENEMY_TAG = "Enemy";
    static constexpr const char* RUNNING = "Running";                // animator bool, set while it walks
    static constexpr const char* ATTACK = "Attack";                  // animator trigger and its clip
    static constexpr const char* COMPLETE_ATTACK = "CompleteAttack"; // event of the attack clip
    static constexpr const char* DAMAGE_BLOCK_AHEAD = "DamageBlockAhead";
    static constexpr float DETECTION_INTERVAL = 0.5f;           // seconds between target searches
    static constexpr float CONTACT_DAMAGE_PER_SECOND = 1000.0f; // to a touched block
    static constexpr float BLOCK_AHEAD_DAMAGE_PER_SECOND = 30.0f;
    static constexpr float MESSAGE_HEIGHT = 2.0f;    // damage number above the enemy
    static constexpr float MESSAGE_LIFE_TIME = 0.7f; // seconds
    static constexpr float FADE_IN_DURATION = 0.2f;  // seconds to grow in on the first frame
    static constexpr float POPUP_FACTOR = 1.25f;
    static constexpr float POPUP_DURATION = 0.15f; // seconds

    // Designer values, set by the enemy model.
    float speed = 3.0f;                            // world units per second
    float damage = 10.0f;                          // per completed attack; scaled by the stat factor
    float attackRate = 1.0f;                       // attacks per second
    int expReward = 5;                             // experience dropped at death
    engine::LayerMask blockLayer;                  // what the ray of DamageBlockAhead hits
    float blockDetectionDistance = 1.8f;           // length of that ray, world units
    engine::LayerMask targetLayer;                 // where targets are searched
    float detectionRadius = 20.0f;                 // radius of the target search, world units
    float attackRadius = 1.5f;                     // at or below this distance it strikes instead of walking
    engine::MeshRenderer* meshRenderer = nullptr;  // its material takes the kind's texture
    engine::Prefab<engine::Transform> deathEffect; // copied where the enemy dies
    engine::Prefab<engine::Transform> destroyParticles; // copied one unit above that
    FlashHitEffect* flashHitEffect = nullptr;

    /// Raised when the object goes away, dead or not, so that lists holding it can let go.
    engine::Event<Enemy&> onDestroyed;

    /// Stores the target (may be null) and sets the animator's "Running".
    void SetTarget(DamageableObject* newTarget);
    /// The current target; null when none or when its object is gone.
    DamageableObject* Target() const { return _target.Get(); }
    void SetTexture(const std::string& texture);
    /// Multiplies damage and full hit points, then restarts at full hit points.
    void SetStatFactors(float statsFactor);
    /// The base step, then the flash and the damage number, also when already dead.
    void TakeDamage(float amount) override;
    /// The blow of an attack: the hit sound and the damage to the target, if any.
    void CompleteAttack();
    /// Grinds the block straight ahead a little; for the model's animation events.
    void DamageBlockAhead();
    void Die() override;
    bool CanAttack() const { return _canAttack; }
    float StartScale() const { return _startScale; }

    /// The material all of a model's parts share: changes to it reach the whole body. It is
    /// the renderer's shared material (each enemy copy has its own), else its own copy.
    static engine::Material& ModelMaterial(engine::MeshRenderer& renderer);

    void OnCreate() override;
    void OnStart() override;
    void OnUpdate() override;
    void OnContactStay(engine::Collider& other) override;
    void OnDestroy() override;

  protected:
    void ApplyNonLethalDamage() override;
    void ApplyLethalDamage() override;

  private:
    void Move(const DamageableObject* target, glm::vec3 from, glm::vec3 targetPosition);
    void PerformAttack();
    void AcquireTarget();
    engine::Routine TargetDetectionLoop();
    /// Waits out one cooldown from now, then allows the next attack.
    engine::Routine AttackCooldown();
    void StartCooldown();
    /// Sets the animator's "Running", unless it is set already.
    void SetRunning();

    engine::WeakRef<DamageableObject> _target;
    engine::Animator* _animator = nullptr;
    const bool* _running = nullptr; // the animator's "Running" once set, read without a lookup by name
    bool _canAttack = false;
    float _startScale = 1.0f;
    std::vector<engine::Collider*> _found; // the target search's results, kept to reuse its memory
    // The last direction it turned to and the rotation that gave: while it walks on the same
    // way (and nothing else turned it), the rotation is not worked out again.
    glm::vec3 _lookDirection{0.0f};
    glm::quat _look{1.0f, 0.0f, 0.0f, 0.0f};
};

} // namespace game
