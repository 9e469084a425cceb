#include "game/battle/DamageableObject.h"

#include "engine/core/GameObject.h"

#include <algorithm>

namespace game {

glm::vec3 DamageableObject::OriginPoint() const {
    // TODO: the centre of _collider's bounds once colliders exist.
    return GetTransform().Position();
}

void DamageableObject::SetHp(float value) {
    _hp = std::max(value, 0.0f);
    if (healthBar) healthBar->SetProgress(_hp, startHp, HEALTH_BAR_DURATION);
    onHpChanged.Invoke(_hp, startHp);
    if (healthBar) healthBar->SetShown(_enableHealthBar && _hp < startHp);
}

void DamageableObject::Init() {
    _enableHealthBar = true;
    SetHp(startHp);
    // TODO: _collider = this object's collider, enabled, once colliders exist.
    _isDead = false;
}

void DamageableObject::TakeDamage(float damage) {
    if (_isDead) return;
    SetHp(_hp - damage);
    if (_hp <= 0.0f)
        ApplyLethalDamage();
    else
        ApplyNonLethalDamage();
}

void DamageableObject::ApplyLethalDamage() {
    _hp = 0.0f;
    // TODO: disable _collider once colliders exist.
    _isDead = true;
    onDeathEvent.Invoke(*this);
}

} // namespace game
