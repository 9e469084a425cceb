#pragma once
// One shot of a weapon: a physics body with a trigger collider that flies on its own once its
// weapon has launched it. It flies straight ahead (Single), homes on the nearest enemy (Dual)
// or is lobbed once in an arc that lands on its target one second later (Catapult).
//
// On touching an enemy it deals its damage and then, as configured, bounces to another
// enemy within reach (ricochet), flies on through (penetration) or explodes; with an
// explosion radius the contact deals nothing and the explosion damages every enemy around.
// It also explodes when its lifetime runs out or when it falls below the ground. It
// explodes once: contacts after that are ignored.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/LayerMask.h"
#include "game/audio/SoundType.h"
#include "game/weapons/WeaponType.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <vector>

namespace engine {
class Collider;
class RigidBody;
} // namespace engine

namespace game {

class DamageableObject;

class Projectile : public engine::Component {
  public:
    static constexpr float RETARGET_DISTANCE = 10.0f; // how far homing and ricochets look for the next enemy
    static constexpr float GROUND_EXPLODE_HEIGHT = -0.2f;
    static constexpr float LEVEL_FLIGHT_HEIGHT = 0.5f;  // below it a projectile flies level
    static constexpr float CATAPULT_FLIGHT_TIME = 1.0f; // seconds from launch to landing

    TurretType type = TurretType::Single;
    float speed = 1.0f;     // world units per second (straight and homing)
    float turnSpeed = 1.0f; // radians per second (homing)
    bool catapult = false;  // lobbed: arms the one-time arc launch
    float lifeTime = 1.0f;  // seconds; restarted by every launch and every penetration
    float explosionRadius = 0.0f;
    bool collisionExplode = true;
    engine::Prefab<engine::Transform> explosionParticles; // may be empty
    engine::LayerMask enemyLayer;                         // searched by the area damage
    SoundType launchSound = SoundType::None;
    SoundType explosionSound = SoundType::None;

    /// Sets the projectile off towards target (may be none) along direction, which it turns
    /// to face. Called by its weapon before its first frame, and by itself on a ricochet.
    void Launch(DamageableObject* target, glm::vec3 direction, float damage, int ricochetCount,
                int penetrationCount);
    /// The launch velocity that lands on target from origin after time seconds under the
    /// world's gravity.
    glm::vec3 CalculateCatapult(glm::vec3 target, glm::vec3 origin, float time) const;
    /// The same for a gravity of gravityY (its sign is ignored).
    static glm::vec3 CalculateCatapult(glm::vec3 target, glm::vec3 origin, float time, float gravityY);

    DamageableObject* Target() const { return _target.Get(); }
    float LifeTimer() const { return _lifeTimer; }
    int RicochetCount() const { return _ricochetCount; }
    int PenetrationCount() const { return _penetrationCount; }
    bool Exploded() const { return _exploded; }

    void OnCreate() override;
    void OnStart() override;
    void OnUpdate() override;
    void OnPhysicsStep() override;
    void OnTriggerEnter(engine::Collider& other) override;

  private:
    void Home();
    bool TryRicochet(DamageableObject& last);
    void Explode();

    engine::WeakRef<DamageableObject> _target;
    float _damage = 0.0f;
    int _ricochetCount = 0;
    int _penetrationCount = 0;
    float _lifeTimer = 0.0f;
    bool _lockOn = false;
    bool _exploded = false;
    engine::RigidBody* _rb = nullptr;
    glm::quat _levelRotation{0.0f, 0.0f, 0.0f, 0.0f}; // the last rotation found to have no pitch (none yet)
    std::vector<engine::Collider*> _found; // the area damage's scratch list
};

} // namespace game
