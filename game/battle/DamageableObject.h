#pragma once
// Base of everything in a run that has hit points: blocks, wagons and enemies. Damage is
// dealt only through TakeDamage, which splits every hit into a lethal and a non-lethal step
// that subclasses specialise. Overrides of TakeDamage and ApplyLethalDamage call the base
// first; an ApplyLethalDamage override then calls Die(), so death listeners see the object
// already dead but not yet removed.
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "game/battle/SideType.h"

#include <glm/vec3.hpp>

namespace engine {
class Collider;
}

namespace game {

class ProgressBar;

class DamageableObject : public engine::Component {
  public:
    static constexpr float HEALTH_BAR_DURATION = 0.3f; // seconds the bar takes to follow a change

    // Designer values, set by the scene.
    ProgressBar* healthBar = nullptr; // may be absent; shown by switching its object on
    float startHp = 1.0f;             // full hit points; subclasses scale it before Init
    SideType sideType = SideType::Player;

    /// Raised once per death, after the object is dead and before its Die().
    engine::Event<DamageableObject&> onDeathEvent;
    /// Raised on every assignment of hit points with (current, full).
    engine::Event<float, float> onHpChanged;

    float Hp() const { return _hp; }
    float GetHp() const { return _hp; }
    bool IsDead() const { return _isDead; }
    bool EnableHealthBar() const { return _enableHealthBar; }
    /// World-space centre of the object's collider, where weapons and enemies aim.
    glm::vec3 OriginPoint() const;

    virtual void TakeDamage(float damage);
    virtual void Die() = 0;

  protected:
    /// Makes the object alive with full hit points; called whenever it is (re)configured.
    virtual void Init();
    virtual void ApplyLethalDamage();
    virtual void ApplyNonLethalDamage() {}

    void SetIsDead(bool dead) { _isDead = dead; }
    void SetEnableHealthBar(bool enable) { _enableHealthBar = enable; }

  private:
    void SetHp(float value);

    float _hp = 1.0f; // never below 0
    bool _isDead = false;
    bool _enableHealthBar = false;
    engine::Collider* _collider = nullptr;
};

} // namespace game
